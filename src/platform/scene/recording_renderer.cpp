/*
 * Turns each drawing call into one record appended to calls_, with the local rectangle mapped to
 * its design-space box, so the records stand in drawing order. Text is sized by a fixed formula
 * from its character count and font size, so recorded text boxes depend on no font.
 */
#include "platform/scene/recording_renderer.hpp"

#include <algorithm>

namespace slots {

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t codepoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void RecordingRenderer::drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) {
    // Of the fill, the main colour alone is kept; gradient, corners and border are not recorded.
    calls_.push_back({Kind::Rect, transformedBounds(world, local), fill.color, opacity, {}, {}});
}

void RecordingRenderer::drawImage(const Affine& world, const Rect& local, std::string_view texture,
                                  Color tint, float opacity, const NineSlice*) {
    calls_.push_back({Kind::Image, transformedBounds(world, local), tint, opacity, std::string(texture), {}});
}

void RecordingRenderer::drawText(const Affine& world, Vec2 origin, std::string_view text,
                                 const TextStyle& style, float opacity) {
    const Vec2 size = measureText(text, style);
    calls_.push_back({Kind::Text, transformedBounds(world, {origin.x, origin.y, size.x, size.y}), style.color,
                      opacity, std::string(text), style});
}

Vec2 RecordingRenderer::measureText(std::string_view text, const TextStyle& style) {
    // Four characters at size 20 measure 40 by 24.
    return {static_cast<float>(codepoints(text)) * style.size * 0.5f, style.size * 1.2f};
}

std::optional<Vec2> RecordingRenderer::textureSize(std::string_view texture) {
    // An empty name counts as missing; any other name gets the same size.
    if (texture.empty()) return std::nullopt;
    return Vec2{64, 64};
}

// Records the rectangle as passed, not intersected with outer clips.
void RecordingRenderer::pushClip(const Rect& design) {
    calls_.push_back({Kind::PushClip, design, {}, 1, {}, {}});
}

void RecordingRenderer::popClip() {
    calls_.push_back({Kind::PopClip, {}, {}, 1, {}, {}});
}

std::vector<RecordingRenderer::Call> RecordingRenderer::callsOf(Kind kind) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.kind == kind; });
    return out;
}

}  // namespace slots
