#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/scene/renderer.hpp"
#include "platform/sdl/font_set.hpp"
#include "platform/sdl/picture_decoder.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace slots {

// Draws the scene tree with SDL_Renderer into a 1920x1080 canvas texture, for a renderer that a
// GPU serves (without one the game draws with its own CanvasRenderer): rounded and bordered
// panels are rasterised once (anti-aliased) into cached textures, flat rectangles are plain fills
// and square gradients bands of them, images are textured quads, text goes through SDL_ttf with
// the DejaVu fonts. Text and shape textures are cached and dropped when a few seconds of frames
// have not used them. Every quad has one colour, so SDL's software renderer can blit it instead of
// filling triangles. Pictures asked for ahead are decoded on a thread of their own.
class SdlRenderer final : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir, std::filesystem::path assetsDir);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) override;
    void drawImage(const Affine& world, const Rect& local, std::string_view texture, Color tint,
                   float opacity, const NineSlice* slice) override;
    void drawText(const Affine& world, Vec2 origin, std::string_view text, const TextStyle& style,
                  float opacity) override;
    [[nodiscard]] Vec2 measureText(std::string_view text, const TextStyle& style) override;
    [[nodiscard]] std::optional<Vec2> textureSize(std::string_view texture) override;
    void pushClip(const Rect& design) override;
    void popClip() override;

    // Starts decoding a picture on the decoding thread, so that the frame that first draws it finds
    // it ready; a picture already loaded or asked for is left alone.
    void preload(std::string_view texture);

    // Called once a frame after drawing: makes textures of the pictures decoded ahead since the last
    // frame and forgets text textures no frame has used for a while.
    void endFrame();
    [[nodiscard]] std::size_t cachedTexts() const { return texts_.size(); }

  private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::uint64_t lastUsed = 0;
        // Rows [opaqueTop, opaqueBottom) of columns [opaqueLeft, opaqueRight) are fully covered and
        // solid: that rectangle is copied without blending, which costs a fraction of a blended copy
        // in the software renderer. A rounded panel leaves only its corner rows to blend, a picture
        // with a soft edge all round only its frame.
        int opaqueTop = 0;
        int opaqueBottom = 0;
        int opaqueLeft = 0;
        int opaqueRight = 0;
        // Likewise a fully transparent rectangle around the centre (a frame's window): a 9-slice
        // centre inside it is not drawn at all.
        int clearTop = 0;
        int clearBottom = 0;
        int clearLeft = 0;
        int clearRight = 0;
    };
    using Image = TextTexture;
    using TextKey = std::tuple<std::string, int, bool, bool>;
    // Size in pixels, fill colour, gradient colour (or 0), radius, border width and colour.
    using ShapeKey = std::tuple<int, int, std::uint32_t, std::uint32_t, int, int, std::uint32_t>;

    const TextTexture* text(std::string_view s, const TextStyle& style);
    const Image* image(std::string_view name);
    const TextTexture* shape(const ShapeKey& key);
    void drawQuad(const TextTexture* texture, const Affine& world, const Rect& local, Color color,
                  float opacity);
    bool copyRotated(SDL_Texture* texture, const Vec2 (&corners)[4], SDL_Color c);
    void copyBands(const TextTexture& texture, const std::array<float, 4>& dst, SDL_Color c);
    void setLookup(std::string_view s, const TextStyle& style);
    [[nodiscard]] std::filesystem::path imageFile(std::string_view name) const;
    const Image* addImage(DecodedPicture picture);
    // An upright vertical gradient without corners or border, drawn as bands of plain rows.
    void drawGradientRows(const Affine& world, const Rect& local, const Fill& fill, float opacity);
    void drawSlices(const Image& img, const Affine& world, const Rect& local, const NineSlice& slice,
                    SDL_Color c);
    void applyClip();

    SDL_Renderer* renderer_;
    FontSet fonts_;
    std::filesystem::path assetsDir_;
    std::map<TextKey, TextTexture> texts_;
    TextKey lookup_;  // reused for every text lookup, so a cached text costs no allocation
    std::map<ShapeKey, TextTexture> shapes_;
    std::map<std::string, Image, std::less<>> images_;
    std::set<std::string, std::less<>> missing_;
    PictureDecoder decoder_;
    std::vector<Rect> clips_;
    std::uint64_t frame_ = 0;
};

}  // namespace slots
