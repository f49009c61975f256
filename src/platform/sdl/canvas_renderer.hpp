#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/scene/renderer.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/font_set.hpp"
#include "platform/sdl/picture_decoder.hpp"

typedef union pixman_image pixman_image_t;
typedef struct pixman_box32 pixman_box32_t;
typedef struct pixman_region32 pixman_region32_t;

namespace slots {

// The game's own software renderer, for machines where no GPU serves SDL: it draws the scene into
// a canvas in memory with pixman's compositing (vectorised blending, bilinear scaling, smooth turned
// edges), and only where the picture changed. Each frame the tree's draw calls are kept as a list of
// operations; the parts of the canvas whose operations differ from the last frame's are cleared and
// drawn again from every operation over them, so a spinning reel costs the reel window and a popup
// resting over the machine costs nothing. A pixel's colour depends only on the operations over it,
// never on how much was redrawn around it, so the canvas is the same as if each frame had been
// drawn whole. Opaque operations hide what lies under them, which is not drawn at all.
//
// Pictures are kept premultiplied as pixman takes them; a picture drawn at another size on several
// frames in a row is kept at that size too, and copied from there unscaled (the copy holds exactly
// the pixels scaling would give, so where it is used does not show).
class CanvasRenderer final : public Renderer {
  public:
    CanvasRenderer(int width, int height, std::filesystem::path fontDir, std::filesystem::path assetsDir);
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) override;
    void drawImage(const Affine& world, const Rect& local, std::string_view texture, Color tint,
                   float opacity, const NineSlice* slice) override;
    void drawText(const Affine& world, Vec2 origin, std::string_view text, const TextStyle& style,
                  float opacity) override;
    [[nodiscard]] Vec2 measureText(std::string_view text, const TextStyle& style) override;
    [[nodiscard]] std::optional<Vec2> textureSize(std::string_view texture) override;
    void pushClip(const Rect& design) override;
    void popClip() override;
    // A group is drawn into a picture of its own at rest, kept while its content stays the same,
    // and that picture is what the canvas shows, stretched and faded: a popup growing in costs
    // one scaled copy a frame instead of each of its panels, 9-slice cells and texts sampled anew.
    bool beginGroup(const Affine& shown, float opacity) override;
    void endGroup() override;

    // Starts decoding a picture on the decoding thread (see SdlRenderer::preload); a picture let
    // go is decoded again this way before the screen that asks for it comes back.
    void preload(std::string_view texture);
    // The bytes of decoded pictures kept while no frame draws them: past it the ones drawn least
    // lately are let go, never one the last frame drew.
    void setPicturesBudget(std::size_t bytes) { picturesBudget_ = bytes; }
    [[nodiscard]] std::size_t pictureBytes() const { return pictureBytes_; }
    [[nodiscard]] bool holdsPicture(std::string_view texture) const { return images_.contains(texture); }
    // The bytes of everything the canvas makes for itself (copies, group pictures, shapes, texts):
    // past it the ones drawn least lately go, never one the last frame drew.
    void setCachesBudget(std::size_t bytes) { cachesBudget_ = bytes; }
    [[nodiscard]] std::size_t cacheBytes() const;

    // A frame: the tree draws between the two calls; endFrame brings the canvas up to date, makes
    // the pictures decoded ahead ready and forgets what no frame has used for a while.
    void beginFrame();
    void endFrame();
    // The next frame draws the whole canvas again.
    void redrawAll() { redrawAll_ = true; }

    // Draws from the next frame on into `target` (xRGB words of the canvas's size and pitch), such
    // as a window's own surface, instead of the canvas's own memory; null goes back to that. With
    // `keep` the picture drawn so far is copied there; otherwise the next frame draws it all again
    // (what was drawn may be gone with a surface that was let go).
    void drawInto(std::uint32_t* target, bool keep);
    // Called in endFrame just before the frame writes its first pixel into the canvas, once the
    // scene's operations are gathered and compared: a window whose display reads the canvas's
    // memory waits there until it has read the last frame.
    void setBeforeWriting(std::function<void()> fn) { beforeWriting_ = std::move(fn); }

    // The canvas: xRGB words (alpha unused), `pitch` bytes a row.
    [[nodiscard]] const std::uint32_t* pixels() const { return drawn_; }
    [[nodiscard]] std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // The parts of the canvas the last frame drew, without overlaps.
    [[nodiscard]] const std::vector<PixelBox>& changed() const { return changed_; }
    // The share of the canvas drawn again, over every frame so far.
    [[nodiscard]] double redrawnShare() const {
        return frame_ == 0 ? 0.0
                           : static_cast<double>(redrawnPixels_) /
                                 (static_cast<double>(frame_) * static_cast<double>(width_) * height_);
    }

  private:
    using TextKey = std::tuple<std::string, int, bool, bool>;
    // Size in pixels, top colour, bottom colour, radius, border width and colour.
    using ShapeKey = std::tuple<int, int, std::uint32_t, std::uint32_t, int, int, std::uint32_t>;
    // Source id and what was made of it (a tint, a size, a 9-slice), packed.
    using DerivedKey = std::tuple<std::uint64_t, int, std::uint64_t, std::uint64_t>;
    struct Derived;

    CanvasSource* image(std::string_view name);
    CanvasSource* addImage(DecodedPicture picture);
    CanvasSource* text(std::string_view s, const TextStyle& style);
    void setLookup(std::string_view s, const TextStyle& style);
    CanvasSource* shape(const ShapeKey& key);
    CanvasSource* tinted(const CanvasSource& source, std::uint32_t rgb);
    CanvasSource* sliced(const CanvasSource& source, const NineSlice& slice, int w, int h);
    const CanvasSource* scaledCopy(const CanvasSource& source, const DrawOp& op);
    // Drops the copies of the same part of a source at other sizes that no frame drew lately.
    void dropOtherSizes(const DerivedKey& key);
    const Derived* turnedCopy(const CanvasSource& source, const DrawOp& op);
    struct Group;
    struct GroupPicture;
    // The picture of a group's operations (canvas pixels within `box`), made or found.
    const CanvasSource* groupPicture(std::span<const DrawOp> inside, const PixelBox& box);
    // Queues a group's operations one by one, each shown through the group's transform.
    void drawThrough(const Affine& shown, std::uint8_t alpha, std::span<const DrawOp> inside);
    // A new source with an id of its own (ids are never reused); null when it has no pixels.
    std::unique_ptr<CanvasSource> numbered(std::unique_ptr<CanvasSource> source);

    // Queues an operation, with its bounds clipped; dropped when it covers nothing.
    void add(DrawOp op);
    void addQuad(DrawOp::Kind kind, const CanvasSource& source, const Affine& world, const Rect& local,
                 std::uint32_t colour, std::uint8_t alpha);
    void addSlices(const CanvasSource& source, const Affine& world, const Rect& local, const NineSlice& slice,
                   std::uint8_t alpha);
    // Draws the part `area` of one operation into `target` (the canvas, or a picture being made),
    // within the target's clip.
    void composite(const DrawOp& op, pixman_image_t* target, const PixelBox& area);
    pixman_image_t* solid(Color c, std::uint8_t alpha);
    // Samples `view` (placed at ix, iy) over `within` and hands the result to `put`.
    void growScratch(std::size_t words);
    template <typename Put>
    void sampled(pixman_image_t* view, bool mask, int ix, int iy, const PixelBox& within, const Put& put);
    // A colour picture stretched upright by `op` over `within` of `target`, sampled by the game's own
    // sampler a row at a time and blended straight onto the target (`replace`: copied), within the
    // clip the operation is drawn in.
    void drawStretched(const DrawOp& op, pixman_image_t* view, int ix, int iy, const PixelBox& within,
                       pixman_image_t* target, bool replace);
    void evict();
    void keepCachesInBudget();
    void letOwnPixelsGo();
    void letPicturesGo();
    // Whether a picture is being decoded ahead and not finished: its draws wait for the frame's end.
    [[nodiscard]] bool stillDecoding(std::string_view name);
    // A draw of `local` that waits for the frame's end, with every pixel it may touch.
    struct Pending;
    Pending& waiting(const Affine& world, const Rect& local);
    // At the frame's end: the waiting draws an opaque operation above hides are left out (their
    // pictures and shapes are made in the hidden frames' spare time); the others are made and drawn.
    void settlePending();
    void useHiddenTime();
    // The changed boxes found as a region of the canvas.
    void gather(pixman_region32_t* area) const;
    // Draws operations [first, last) of the frame within `area` of `target`, over the background
    // or, where given, over the layer beneath.
    void drawOps(std::size_t first, std::size_t last, pixman_region32_t* area, pixman_image_t* target,
                 pixman_image_t* beneath);
    // How many of the frame's first operations lie beneath a dim (0: none).
    [[nodiscard]] std::size_t layerBeneath() const;

    int width_;
    int height_;
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::uint32_t* drawn_;  // where the canvas is drawn: pixels_, or the memory drawInto gave
    pixman_image_t* canvas_ = nullptr;
    FontSet fonts_;
    std::filesystem::path assetsDir_;
    PictureDecoder decoder_{true};
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;

    std::map<std::string, std::unique_ptr<CanvasSource>, std::less<>> images_;
    std::set<std::string, std::less<>> missing_;
    std::size_t pictureBytes_ = 0;
    std::size_t picturesBudget_;
    std::vector<Pending> pending_;
    std::vector<std::string> hiddenPictures_;
    std::vector<ShapeKey> hiddenShapes_;
    std::map<std::string, PictureSize, std::less<>> pendingSizes_;
    std::chrono::steady_clock::time_point frameBegan_;
    double shapeNanosPerPixel_ = 4.0;  // what making a shape has cost, lately
    std::map<TextKey, std::unique_ptr<CanvasSource>> texts_;
    TextKey lookup_;  // reused for every text lookup, so a cached text costs no allocation
    std::map<ShapeKey, std::unique_ptr<CanvasSource>> shapes_;
    std::map<DerivedKey, std::unique_ptr<Derived>> derived_;
    std::size_t derivedBytes_ = 0;
    std::size_t shapeBytes_ = 0;
    std::size_t textBytes_ = 0;
    std::size_t cachesBudget_;
    std::size_t cachesLooked_ = 0;  // what the caches held after the last look past the budget

    std::vector<Rect> clips_;
    PixelBox clip_;
    std::vector<DrawOp> ops_;
    std::vector<DrawOp> lastOps_;
    ChangeFinder finder_;
    std::vector<PixelBox> found_;
    std::vector<PixelBox> changed_;
    mutable std::vector<pixman_box32_t> boxes_;
    mutable std::vector<std::uint8_t> tiles_;
    // An operation to draw, with what of it shows.
    struct Visible;
    std::vector<Visible> visible_;
    std::vector<PixelBox> strips_;
    std::vector<std::uint32_t> coverage_;
    std::vector<std::uint32_t> scratch_;
    // The target and the region in it the operation being drawn is clipped to, where it is not
    // drawn whole.
    pixman_image_t* clippedTarget_ = nullptr;
    pixman_region32_t* clippedTo_ = nullptr;
    // The layer beneath a dim: its pixels and the operations they show.
    std::unique_ptr<std::uint32_t[]> layerPixels_;
    pixman_image_t* layer_ = nullptr;
    std::vector<DrawOp> layerOps_;
    bool layerFresh_ = false;
    bool redrawAll_ = true;
    std::function<void()> beforeWriting_;
    std::uint64_t redrawnPixels_ = 0;
    std::map<std::uint32_t, pixman_image_t*> solids_;
    // Groups being recorded, innermost last, and the pictures made of groups.
    std::vector<Group> groups_;
    std::vector<std::unique_ptr<GroupPicture>> groupPictures_;
    std::vector<PixelBox> groupFound_;
    // The extent of each group drawn this frame and the last, in the order they ended.
    std::vector<PixelBox> groupBoxes_;
    std::vector<PixelBox> lastGroupBoxes_;
};

}  // namespace slots
