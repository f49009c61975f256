#pragma once

#include <optional>
#include <string_view>

#include "platform/scene/geometry.hpp"

namespace slots {

// How a rectangle or panel is filled: a colour, optionally a vertical gradient to a second colour,
// optionally rounded corners and a border.
struct Fill {
    Color color;
    std::optional<Color> gradientTo;  // bottom colour; the top is `color`
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 0};
};

// Insets, in texture pixels, of the corners that a 9-slice image keeps unscaled.
struct NineSlice {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct TextStyle {
    float size = 36;
    Color color;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// What the node tree draws through. Every call gets the world transform of the node and a rectangle
// in the node's local space, so the backend can draw rotated and scaled content; `opacity` is the
// node's world opacity, to be multiplied into every colour.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) = 0;
    virtual void drawImage(const Affine& world, const Rect& local, std::string_view texture, Color tint,
                           float opacity, const NineSlice* slice) = 0;
    // One run of text in one style with its top-left corner at `origin` (local space).
    virtual void drawText(const Affine& world, Vec2 origin, std::string_view text, const TextStyle& style,
                          float opacity) = 0;
    // Width and line height of one run in design units.
    [[nodiscard]] virtual Vec2 measureText(std::string_view text, const TextStyle& style) = 0;
    // Pixel size of a texture, nullopt when it does not exist.
    [[nodiscard]] virtual std::optional<Vec2> textureSize(std::string_view texture) = 0;

    // Clips what follows to a rectangle in design coordinates (intersected with any clip already
    // pushed) until the matching popClip.
    virtual void pushClip(const Rect& design) = 0;
    virtual void popClip() = 0;

    // A group: what is drawn until the matching endGroup is made into one picture, which is shown
    // through `shown` (from where the group's content is drawn to where the picture shows) at
    // `opacity`, as one picture fades rather than each part on its own. False when the renderer
    // draws no groups: the content is then to be drawn as usual, with no endGroup.
    virtual bool beginGroup(const Affine& shown, float opacity) {
        (void)shown;
        (void)opacity;
        return false;
    }
    virtual void endGroup() {}
};

}  // namespace slots
