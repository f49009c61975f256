#pragma once

#include <string>
#include <vector>

#include "platform/scene/renderer.hpp"

namespace slots {

// A renderer that draws nothing and keeps what it was asked to draw, in order, for tests. Text is
// measured as if every character were half as wide as the font size.
class RecordingRenderer : public Renderer {
  public:
    enum class Kind { Rect, Image, Text, PushClip, PopClip };
    struct Call {
        Kind kind = Kind::Rect;
        Rect bounds;  // design-space box around what was drawn (the clip for PushClip)
        Color color;  // fill colour, tint or text colour, before opacity
        float opacity = 1;
        std::string text;  // the text run or the texture name
        TextStyle style;
    };

    void drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) override;
    void drawImage(const Affine& world, const Rect& local, std::string_view texture, Color tint,
                   float opacity, const NineSlice* slice) override;
    void drawText(const Affine& world, Vec2 origin, std::string_view text, const TextStyle& style,
                  float opacity) override;
    [[nodiscard]] Vec2 measureText(std::string_view text, const TextStyle& style) override;
    [[nodiscard]] std::optional<Vec2> textureSize(std::string_view texture) override;
    void pushClip(const Rect& design) override;
    void popClip() override;

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    [[nodiscard]] std::vector<Call> callsOf(Kind kind) const;
    void clear() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
};

}  // namespace slots
