#include "platform/scene/text.hpp"

#include <algorithm>

#include "platform/scene/rich_text.hpp"

namespace slots {

Text::Text(std::string name, std::string text, TextStyle style)
    : Node(std::move(name)), text_(std::move(text)), style_(style) {}

void Text::draw(Renderer& renderer, const DrawState& state) const {
    if (text_.empty()) return;
    struct Placed {
        const TextRun* run;
        Vec2 size;
    };
    struct Line {
        std::vector<Placed> runs;
        float width = 0;
        float height = 0;
    };
    const std::vector<TextRun> runs = parseRichText(text_, style_);
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        if (run.newLine) lines.emplace_back();
        const Vec2 size = renderer.measureText(run.text.empty() ? " " : run.text, run.style);
        Line& line = lines.back();
        if (!run.text.empty()) {
            line.runs.push_back({&run, size});
            line.width += size.x;
        }
        line.height = std::max(line.height, size.y);
    }
    float total = 0;
    for (const Line& l : lines) total += l.height;

    const Rect box = localBounds();
    float y = box.y + (box.h - total) * 0.5f;
    for (const Line& line : lines) {
        float x = box.x;
        if (align_ == TextAlign::Center) x = box.x + (box.w - line.width) * 0.5f;
        if (align_ == TextAlign::Right) x = box.x + box.w - line.width;
        for (const Placed& p : line.runs) {
            // Runs of different sizes on one line share a baseline-ish bottom edge.
            renderer.drawText(state.transform, {x, y + line.height - p.size.y}, p.run->text, p.run->style,
                              state.opacity);
            x += p.size.x;
        }
        y += line.height;
    }
}

}  // namespace slots
