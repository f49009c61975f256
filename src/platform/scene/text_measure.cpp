#include "platform/scene/text_measure.hpp"

#include <algorithm>

#include "platform/scene/rich_text.hpp"

namespace slots {

namespace {

Renderer* measurer = nullptr;

// DejaVu Sans averages a little over half an em per character; bold a little wider.
constexpr float kAdvance = 0.56f;
constexpr float kBoldAdvance = 0.62f;

std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

float runWidth(const TextRun& run) {
    if (measurer != nullptr) return measurer->measureText(run.text, run.style).x;
    return static_cast<float>(characters(run.text)) * run.style.size * (run.style.bold ? kBoldAdvance : kAdvance);
}

}  // namespace

void setTextMeasurer(Renderer* renderer) {
    measurer = renderer;
}

float measureLineWidth(std::string_view markup, const TextStyle& base) {
    float width = 0;
    float widest = 0;
    for (const TextRun& run : parseRichText(markup, base)) {
        if (run.newLine) {
            widest = std::max(widest, width);
            width = 0;
        }
        width += runWidth(run);
    }
    return std::max(widest, width);
}

}  // namespace slots
