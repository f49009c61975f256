#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/heap_trim.hpp"
#include "platform/core/log.hpp"
#include "platform/sdl/canvas_renderer.hpp"
#include "platform/sdl/row_blend.hpp"
#include "platform/sdl/shape_raster.hpp"
#include "platform/sdl/turned_sampler.hpp"

namespace slots {

// A picture, a run of text, a shape or a fill mask, as pixman composites it.
struct CanvasSource {
    pixman_image_t* image = nullptr;
    std::uint64_t id = 0;
    int w = 0;
    int h = 0;
    bool mask = false;  // one byte of coverage a pixel, drawn in a colour; otherwise premultiplied ARGB
    PixelRect opaque;   // every pixel in it has full alpha
    PixelRect clear;    // every pixel in it is fully transparent
    bool group = false;  // a group's picture: shown at a new size each frame, never kept at one
    std::uint64_t lastUsed = 0;
    SurfacePtr surface;                     // a decoded picture's pixels, or
    std::unique_ptr<std::uint32_t[]> bits;  // pixels made here
    // The same pixels, transformed as each turned operation drawing them needs.
    mutable pixman_image_t* turned = nullptr;
    // A group's picture turned: how far from its centre its farthest pixel that is not fully
    // transparent lies, in its own pixels, as found for the picture numbered `reachOf`.
    mutable float reach = 0;
    mutable std::uint64_t reachOf = 0;

    CanvasSource() = default;
    CanvasSource(const CanvasSource&) = delete;
    CanvasSource& operator=(const CanvasSource&) = delete;
    ~CanvasSource() {
        if (turned != nullptr) pixman_image_unref(turned);
        if (image != nullptr) pixman_image_unref(image);
    }
    [[nodiscard]] bool fullyOpaque() const {
        return !mask && opaque.top == 0 && opaque.left == 0 && opaque.bottom == h && opaque.right == w;
    }
    [[nodiscard]] std::size_t bytes() const {
        return static_cast<std::size_t>(h) * static_cast<std::size_t>(mask ? (w + 3) & ~3 : w * 4);
    }
};

// A copy made of a source: tinted, laid out from a 9-slice, or kept at the size it is drawn.
// A size is only worth a copy once it has been drawn on two frames; until then `copy` is empty.
struct CanvasRenderer::Derived {
    std::unique_ptr<CanvasSource> copy;
    // A turned operation kept as drawn: the strips of its bounds that it covers, each with the
    // pixels (or coverage) sampling gives there, and the operation, at full opacity.
    std::vector<std::pair<PixelBox, std::unique_ptr<CanvasSource>>> strips;
    DrawOp turn;
    std::uint64_t firstAsked = 0;
    std::uint64_t lastUsed = 0;
    [[nodiscard]] std::size_t bytes() const {
        std::size_t n = copy ? copy->bytes() : 0;
        for (const auto& [box, strip] : strips) n += strip->bytes();
        return n;
    }
};

// A group being recorded: how its picture shows, and what the frame held when it began.
struct CanvasRenderer::Group {
    Affine shown;
    std::uint8_t alpha = 255;
    std::vector<DrawOp> outerOps;
    std::vector<Rect> outerClips;
    PixelBox outerClip;
};

// A group drawn into a picture: the operations it was drawn from (in canvas pixels) and the
// picture of the part `box` of the canvas they cover.
struct CanvasRenderer::GroupPicture {
    std::vector<DrawOp> ops;
    PixelBox box;
    std::uint64_t hash = 0;
    std::unique_ptr<CanvasSource> picture;
    std::uint64_t lastUsed = 0;
};

struct CanvasRenderer::Pending {
    std::size_t at = 0;  // where its operations go among the frame's
    PixelBox bounds;
    PixelBox clip;
    Affine world;
    Rect local;
    bool picture = false;
    // A picture: its name, tint, opacity and 9-slice.
    std::string name;
    Color tint;
    float opacity = 1;
    std::optional<NineSlice> slice;
    // A shape: what to make, and the alpha it is drawn with.
    ShapeKey key;
    std::uint8_t alpha = 255;
};

struct CanvasRenderer::Visible {
    std::size_t op;
    bool whole;  // all of its bounds; otherwise `region`
    pixman_region32_t region;
};

namespace {

constexpr std::uint64_t kKeepFrames = 300;        // texts and shapes: five seconds at 60 frames a second
constexpr std::uint64_t kKeepCopiesFrames = 120;  // copies made of sources
constexpr std::size_t kTextsKept = 4000;
constexpr std::size_t kCopiesBudget = 48u << 20;  // bytes of copies kept at their drawn size
constexpr std::size_t kLargestCopy = 9u << 20;
// A copy this large of a picture growing or shrinking lets its other sizes go (small ones, such as
// the reels' symbols drawn at two sizes, stay).
constexpr std::size_t kLargeCopy = 1u << 20;
// Decoded pictures no frame draws: a scene's full set and the popups' over it fit, the last
// scene's are let go once the next one is shown.
constexpr std::size_t kPicturesBudget = 32u << 20;
// What the canvas makes for itself, together: copies at drawn sizes, tinted, 9-slice and turned
// copies, group pictures, shapes and texts. Past it the least lately drawn go first, never one the
// last frame drew.
constexpr std::size_t kCachesBudget = 24u << 20;
// A frame whose new pictures or shapes lie hidden (a scene built under the fade's black) spends up
// to this much of itself making them, so that the frame the scene shows in has them ready.
constexpr auto kHiddenWork = std::chrono::milliseconds(8);
// Pictures up to this many pixels (a reel symbol) a hidden frame decodes itself, beside the thread.
constexpr long kDecodedHere = 256 * 256;
constexpr Color kBackground{12, 10, 24, 255};
constexpr std::size_t kMostAreas = 48;  // changed rectangles in a frame before they are gathered in tiles
constexpr int kTile = 64;
constexpr int kStrip = 8;  // rows of a turned quad drawn at once
// Opaque operations at least this large hide what is under them.
constexpr long kCoverArea = 64 * 64;
// Group pictures kept (two popups handing over, a wheel turning in one, a last picture).
constexpr std::size_t kGroupsKept = 4;
// The most a stretched or turned draw samples at once, in bytes of its picture.
constexpr std::size_t kScratchBytes = 512u << 10;

bool isUpright(const Affine& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

std::uint8_t alphaOf(std::uint8_t a, float opacity) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(a * opacity), 0L, 255L));
}

std::uint32_t rgbOf(Color c) {
    return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

int roundPx(float v) {
    return static_cast<int>(std::lround(v));
}

// Maps destination pixels, counted from the corner `at` of the area drawn, to source coordinates:
// pixman samples at the transformed pixel centres.
pixman_transform_t transformOf(double a, double b, double c, double d, double tx, double ty) {
    pixman_f_transform_t f;
    pixman_f_transform_init_identity(&f);
    f.m[0][0] = a;
    f.m[0][1] = c;
    f.m[0][2] = tx;
    f.m[1][0] = b;
    f.m[1][1] = d;
    f.m[1][2] = ty;
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
}

// An upright operation's stretch: canvas pixels counted from the corner of its drawn rectangle
// back to pixels of the part it stretches.
pixman_transform_t stretchOf(const DrawOp& op) {
    return transformOf(op.src.w / op.dst.width(), 0, 0, op.src.h / op.dst.height(), 0, 0);
}

// What an upright operation stretches: the part `op.src` of the source on its own, so that the
// blending at its edges never reaches into the next cell of a 9-slice. Released by the caller.
pixman_image_t* stretchedPart(const CanvasSource& source, const DrawOp& op) {
    // A view of its own (never the source's image, which others draw untransformed).
    const int stride = pixman_image_get_stride(source.image);
    const int bytesPerPixel = source.mask ? 1 : 4;
    auto* first = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(source.image)) +
                  static_cast<std::ptrdiff_t>(op.src.y) * stride +
                  static_cast<std::ptrdiff_t>(op.src.x) * bytesPerPixel;
    pixman_image_t* part =
        pixman_image_create_bits(pixman_image_get_format(source.image), static_cast<int>(op.src.w),
                                 static_cast<int>(op.src.h), reinterpret_cast<std::uint32_t*>(first), stride);
    // Destination pixel x samples the part at (x - dst.x0 + 0.5) * src.w / dst.w, edges padded, so
    // the picture keeps a crisp border.
    const pixman_transform_t t = stretchOf(op);
    pixman_image_set_transform(part, &t);
    pixman_image_set_filter(part, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(part, PIXMAN_REPEAT_PAD);
    return part;
}

bool stretched(const DrawOp& op) {
    return op.src.w != static_cast<float>(op.dst.width()) ||
           op.src.h != static_cast<float>(op.dst.height()) || op.src.x != std::floor(op.src.x) ||
           op.src.y != std::floor(op.src.y);
}

// A turned operation: canvas pixels counted from the corner of its bounds back to source pixels.
pixman_transform_t turnOf(const DrawOp& op) {
    const Affine& m = op.toCanvas;
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double x0 = op.bounds.x0 - static_cast<double>(m.tx), y0 = op.bounds.y0 - static_cast<double>(m.ty);
    return transformOf(ia, ib, ic, id, ia * x0 + ic * y0, ib * x0 + id * y0);
}

void setTurn(pixman_image_t* image, const DrawOp& op) {
    const pixman_transform_t t = turnOf(op);
    pixman_image_set_transform(image, &t);
}

// A turned colour picture sampled over `box` of the canvas into `out`, `stride` words a row: the
// pixels pixman's bilinear filter gives, several times faster (a wheel spinning samples 600,000 a
// frame).
void sampleTurnedBox(const CanvasSource& source, const DrawOp& op, const PixelBox& box, std::uint32_t* out,
                     std::size_t stride) {
    const pixman_transform_t t = turnOf(op);
    const PixelView view{pixman_image_get_data(source.image), source.w, source.h,
                         static_cast<std::size_t>(pixman_image_get_stride(source.image)) / 4};
    for (int y = box.y0; y < box.y1; ++y) {
        pixman_vector_t v{{pixman_int_to_fixed(box.x0 - op.bounds.x0) + pixman_fixed_1 / 2,
                           pixman_int_to_fixed(y - op.bounds.y0) + pixman_fixed_1 / 2, pixman_fixed_1}};
        if (!pixman_transform_point_3d(&t, &v)) return;
        sampleTurnedRow(view, v.vector[0], v.vector[1], t.matrix[0][0], t.matrix[1][0], box.width(),
                        out + static_cast<std::size_t>(y - box.y0) * stride);
    }
}

// The pixels an upright operation at full opacity is sure to cover with opaque ones: its source's
// opaque part carried over to the canvas, a little inside where the stretching blends edges.
PixelBox opaqueCover(const DrawOp& op) {
    if (!op.upright || op.alpha != 255) return {};
    if (op.kind == DrawOp::Kind::Fill) return op.bounds;
    if (op.kind != DrawOp::Kind::Picture || op.what == nullptr) return {};
    const PixelRect& o = op.what->opaque;
    const float ox0 = std::max(static_cast<float>(o.left), op.src.x);
    const float ox1 = std::min(static_cast<float>(o.right), op.src.x + op.src.w);
    const float oy0 = std::max(static_cast<float>(o.top), op.src.y);
    const float oy1 = std::min(static_cast<float>(o.bottom), op.src.y + op.src.h);
    if (ox1 <= ox0 || oy1 <= oy0) return {};
    PixelBox box;
    if (!stretched(op)) {
        box = {op.dst.x0 + static_cast<int>(ox0 - op.src.x), op.dst.y0 + static_cast<int>(oy0 - op.src.y),
               op.dst.x0 + static_cast<int>(ox1 - op.src.x), op.dst.y0 + static_cast<int>(oy1 - op.src.y)};
    } else {
        // Pixel x blends the two texels around src.x + (x - dst.x0 + 0.5) * k; both must be opaque.
        const double kx = op.src.w / op.dst.width(), ky = op.src.h / op.dst.height();
        const auto first = [](double lo, double start, double k, int at) {
            return at + static_cast<int>(std::ceil((lo + 0.5 - start) / k - 0.5)) + 1;
        };
        const auto end = [](double hi, double start, double k, int at) {
            return at + static_cast<int>(std::floor((hi - 1.5 - start) / k - 0.5));
        };
        box = {first(ox0, op.src.x, kx, op.dst.x0), first(oy0, op.src.y, ky, op.dst.y0),
               end(ox1, op.src.x, kx, op.dst.x0), end(oy1, op.src.y, ky, op.dst.y0)};
    }
    return box.intersect(op.bounds);
}

// How far from a group picture's centre its content reaches (see CanvasSource::reach): a wheel's
// picture is a disc in a square, and a fifth of the square is left transparent.
float contentReach(const CanvasSource& s) {
    if (s.reachOf == s.id) return s.reach;
    const float cx = static_cast<float>(s.w) * 0.5f, cy = static_cast<float>(s.h) * 0.5f;
    float far = -1;
    for (int y = 0; y < s.h; ++y) {
        const std::uint32_t* row = s.bits.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w);
        int first = 0, last = s.w - 1;
        while (first < s.w && row[first] == 0) ++first;
        if (first == s.w) continue;
        while (row[last] == 0) --last;
        // The farthest pixel of a row is one of its two ends.
        const float dy = static_cast<float>(y) + 0.5f - cy;
        for (const int x : {first, last}) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            far = std::max(far, dx * dx + dy * dy);
        }
    }
    s.reach = far < 0 ? 0 : std::sqrt(far);
    s.reachOf = s.id;
    return s.reach;
}

// The disc of the canvas a turned group picture can touch: its content's reach mapped to the
// canvas, with the reach of bilinear sampling (under a texel and a half) and a pixel to spare.
struct Disc {
    float cx = 0;
    float cy = 0;
    float r = 0;
};

std::optional<Disc> turnedDisc(const DrawOp& op) {
    if (op.upright || op.what == nullptr || !op.what->group || op.what->bits == nullptr) return std::nullopt;
    const CanvasSource& s = *op.what;
    const Affine& m = op.toCanvas;
    // The map's largest stretch in any direction.
    const float t = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d, det = m.a * m.d - m.b * m.c;
    const float stretch = std::sqrt(0.5f * (t + std::sqrt(std::max(0.0f, t * t - 4 * det * det))));
    const Vec2 c = m.apply({static_cast<float>(s.w) * 0.5f, static_cast<float>(s.h) * 0.5f});
    return Disc{c.x, c.y, (contentReach(s) + 1.5f) * stretch + 1.0f};
}

PixelBox boxAround(const Disc& d) {
    return {static_cast<int>(std::floor(d.cx - d.r)), static_cast<int>(std::floor(d.cy - d.r)),
            static_cast<int>(std::ceil(d.cx + d.r)) + 1, static_cast<int>(std::ceil(d.cy + d.r)) + 1};
}

// A picture to draw into, cleared to transparent unless whoever makes it writes every pixel.
std::unique_ptr<CanvasSource> makeSource(int w, int h, bool mask, bool cleared = true) {
    auto s = std::make_unique<CanvasSource>();
    s->w = w;
    s->h = h;
    s->mask = mask;
    const std::size_t stride = static_cast<std::size_t>(mask ? (w + 3) & ~3 : w * 4);
    const std::size_t words = stride / 4 * static_cast<std::size_t>(h);
    s->bits.reset(cleared ? new std::uint32_t[words]() : new std::uint32_t[words]);
    s->image = pixman_image_create_bits(mask ? PIXMAN_a8 : PIXMAN_a8r8g8b8, w, h, s->bits.get(),
                                        static_cast<int>(stride));
    return s;
}

}  // namespace

CanvasRenderer::CanvasRenderer(int width, int height, std::filesystem::path fontDir,
                               std::filesystem::path assetsDir)
    : width_(width),
      height_(height),
      pixels_(new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]()),
      drawn_(pixels_.get()),
      fonts_(std::move(fontDir)),
      assetsDir_(std::move(assetsDir)),
      picturesBudget_(kPicturesBudget),
      cachesBudget_(kCachesBudget),
      clip_{0, 0, width, height} {
    canvas_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, pixels_.get(), width * 4);
    // The layer beneath dims is made and its pages touched now, once: made on a popup's first
    // frame, its 8 MiB (32 at 3840x2160) of fresh pages cost that frame 3-6 ms, on every popup
    // after a quiet spell when it was let go in between.
    layerPixels_.reset(
        new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]());
    layer_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, layerPixels_.get(), width * 4);
}

CanvasRenderer::~CanvasRenderer() {
    for (auto& [key, image] : solids_) pixman_image_unref(image);
    if (layer_ != nullptr) pixman_image_unref(layer_);
    pixman_image_unref(canvas_);
}

void CanvasRenderer::drawInto(std::uint32_t* target, bool keep) {
    if (target == nullptr && pixels_ == nullptr) {
        pixels_.reset(new std::uint32_t[static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)]());
    }
    std::uint32_t* to = target != nullptr ? target : pixels_.get();
    if (!keep) {
        redrawAll_ = true;
    } else if (to != drawn_ && !redrawAll_) {
        std::memcpy(to, drawn_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    }
    if (to == drawn_) return;
    pixman_image_unref(canvas_);
    canvas_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, to, width_ * 4);
    drawn_ = to;
    letOwnPixelsGo();
}

void CanvasRenderer::letOwnPixelsGo() {
    // While the canvas draws into a window's surface its own memory serves nothing (8 MiB at
    // 1920x1080); it is made again, cleared, when the canvas comes back to it.
    if (drawn_ != pixels_.get()) pixels_.reset();
}

pixman_image_t* CanvasRenderer::solid(Color c, std::uint8_t alpha) {
    // Premultiplied, in 16 bits a channel whose high byte is the 8-bit value pixman will use.
    const auto mul = [alpha](std::uint8_t v) {
        const std::uint32_t t = static_cast<std::uint32_t>(v) * alpha + 0x80;
        return static_cast<std::uint16_t>(((t + (t >> 8)) >> 8) * 257);
    };
    const std::uint32_t key = (static_cast<std::uint32_t>(alpha) << 24) | rgbOf(c);
    if (const auto it = solids_.find(key); it != solids_.end()) return it->second;
    if (solids_.size() > 512) {
        for (auto& [k, image] : solids_) pixman_image_unref(image);
        solids_.clear();
    }
    const pixman_color_t colour{mul(c.r), mul(c.g), mul(c.b), static_cast<std::uint16_t>(alpha * 257)};
    return solids_[key] = pixman_image_create_solid_fill(&colour);
}

// ---- recording ---------------------------------------------------------------------------------

void CanvasRenderer::beginFrame() {
    groups_.clear();
    lastGroupBoxes_.swap(groupBoxes_);
    groupBoxes_.clear();
    frameBegan_ = std::chrono::steady_clock::now();
    ops_.clear();
    pending_.clear();
    clips_.clear();
    clip_ = {0, 0, width_, height_};
}

void CanvasRenderer::add(DrawOp op) {
    PixelBox extent = op.dst;
    if (!op.upright) {
        // A pixel beyond the edge for the smoothing.
        const PixelBox b = pixelsAround(transformedBounds(op.toCanvas, op.src));
        extent = {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
    }
    op.clip = clip_;
    op.bounds = extent.intersect(clip_);
    if (op.bounds.empty()) return;
    ops_.push_back(op);
}

void CanvasRenderer::addQuad(DrawOp::Kind kind, const CanvasSource& source, const Affine& world,
                             const Rect& local, std::uint32_t colour, std::uint8_t alpha) {
    DrawOp op;
    op.kind = kind;
    op.alpha = alpha;
    op.colour = colour;
    op.source = source.id;
    op.what = &source;
    op.src = {0, 0, static_cast<float>(source.w), static_cast<float>(source.h)};
    if (isUpright(world)) {
        const Vec2 p0 = world.apply({local.x, local.y}),
                   p1 = world.apply({local.x + local.w, local.y + local.h});
        op.dst = {roundPx(p0.x), roundPx(p0.y), roundPx(p1.x), roundPx(p1.y)};
        if (op.dst.empty()) return;
    } else {
        op.upright = false;
        op.toCanvas =
            world * Affine::translation({local.x, local.y}) *
            Affine::scaling({local.w / static_cast<float>(source.w), local.h / static_cast<float>(source.h)});
        const float det = op.toCanvas.a * op.toCanvas.d - op.toCanvas.b * op.toCanvas.c;
        if (std::abs(det) < 1e-6f) return;
    }
    add(op);
}

void CanvasRenderer::drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) {
    if (local.w <= 0 || local.h <= 0) return;
    const bool bordered = fill.borderWidth > 0 && fill.borderColor.a > 0;
    const bool plain = fill.cornerRadius <= 0 && !fill.gradientTo && !bordered;
    const bool upright = isUpright(world);
    if (plain) {
        const std::uint8_t alpha = alphaOf(fill.color.a, opacity);
        if (alpha == 0) return;
        if (!upright) {
            // A turned fill: its coverage of each pixel is worked out where it is drawn.
            DrawOp op;
            op.kind = DrawOp::Kind::Fill;
            op.upright = false;
            op.alpha = alpha;
            op.colour = rgbOf(fill.color);
            op.src = {0, 0, local.w, local.h};
            op.toCanvas = world * Affine::translation({local.x, local.y});
            if (std::abs(op.toCanvas.a * op.toCanvas.d - op.toCanvas.b * op.toCanvas.c) >= 1e-6f) add(op);
            return;
        }
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.alpha = alpha;
        op.colour = rgbOf(fill.color);
        const Vec2 p0 = world.apply({local.x, local.y}),
                   p1 = world.apply({local.x + local.w, local.y + local.h});
        op.dst = {roundPx(p0.x), roundPx(p0.y), roundPx(p1.x), roundPx(p1.y)};
        if (!op.dst.empty()) add(op);
        return;
    }
    if (!bordered && fill.color.a == 0 && (!fill.gradientTo || fill.gradientTo->a == 0)) return;
    if (upright && !bordered && fill.cornerRadius <= 0) {
        forEachGradientBand(world, local, fill.color, fill.gradientTo.value_or(fill.color),
                            [&](int x0, int y0, int x1, int y1, Color c) {
                                DrawOp op;
                                op.kind = DrawOp::Kind::Fill;
                                op.alpha = alphaOf(c.a, opacity);
                                op.colour = rgbOf(c);
                                op.dst = {x0, y0, x1, y1};
                                if (op.alpha > 0) add(op);
                            });
        return;
    }
    // Rasterised at its own size: at rest that is pixel for pixel on the canvas, and while a popup
    // scales the same shape is stretched instead of being made again every frame.
    const int w = std::clamp(roundPx(local.w), 1, 2048);
    const int h = std::clamp(roundPx(local.h), 1, 2048);
    const ShapeKey key{w,
                       h,
                       packColor(fill.color),
                       fill.gradientTo ? packColor(*fill.gradientTo) : packColor(fill.color),
                       roundPx(fill.cornerRadius),
                       roundPx(fill.borderWidth),
                       fill.borderWidth > 0 ? packColor(fill.borderColor) : 0u};
    const std::uint8_t alpha = alphaOf(255, opacity);
    if (alpha == 0) return;
    if (!shapes_.contains(key) && groups_.empty()) {
        // Made at the frame's end, and only once it shows. Inside a group it is made now: the
        // group's picture is made of what is drawn in it when the group ends.
        Pending& p = waiting(world, local);
        p.key = key;
        p.alpha = alpha;
        return;
    }
    if (CanvasSource* s = shape(key)) addQuad(DrawOp::Kind::Picture, *s, world, local, 0xFFFFFF, alpha);
}

CanvasRenderer::Pending& CanvasRenderer::waiting(const Affine& world, const Rect& local) {
    Pending& p = pending_.emplace_back();
    p.at = ops_.size();
    // A pixel beyond the edge, as a turned operation's smoothing reaches.
    const PixelBox b = pixelsAround(transformedBounds(world, local));
    p.bounds = PixelBox{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}.intersect(clip_);
    p.clip = clip_;
    p.world = world;
    p.local = local;
    return p;
}

bool CanvasRenderer::stillDecoding(std::string_view name) {
    if (images_.contains(name) || missing_.contains(name) || !safeAssetName(name)) return false;
    // A picture nobody asked for ahead is asked for now: the thread starts on it while the frame
    // goes on, and a frame that hides it does not wait for it.
    if (!decoder_.requested(name)) decoder_.request(std::string(name), pictureFile(assetsDir_, name));
    return !decoder_.waitFor(name, std::chrono::steady_clock::time_point{});
}

void CanvasRenderer::drawImage(const Affine& world, const Rect& local, std::string_view name, Color tint,
                               float opacity, const NineSlice* slice) {
    if (local.w > 0 && local.h > 0 && alphaOf(tint.a, opacity) > 0 && groups_.empty() && stillDecoding(name)) {
        // Waited for at the frame's end, and only if it shows (inside a group, now, as a shape).
        Pending& p = waiting(world, local);
        p.picture = true;
        p.name = name;
        p.tint = tint;
        p.opacity = opacity;
        if (slice != nullptr) p.slice = *slice;
        return;
    }
    CanvasSource* img = image(name);
    if (img == nullptr || local.w <= 0 || local.h <= 0) return;
    img->lastUsed = frame_;
    const std::uint8_t alpha = alphaOf(tint.a, opacity);
    if (alpha == 0) return;
    const std::uint32_t rgb = rgbOf(tint);
    CanvasSource* source = rgb == 0xFFFFFF ? img : tinted(*img, rgb);
    if (source == nullptr) return;
    if (slice == nullptr) {
        addQuad(DrawOp::Kind::Picture, *source, world, local, rgb, alpha);
        return;
    }
    if (isUpright(world)) {
        addSlices(*source, world, local, *slice, alpha);
        return;
    }
    // Turned, the cells are laid out once at the picture's own size and the whole is turned.
    const int w = std::clamp(roundPx(local.w), 1, 2048), h = std::clamp(roundPx(local.h), 1, 2048);
    if (CanvasSource* laidOut = sliced(*source, *slice, w, h)) {
        addQuad(DrawOp::Kind::Picture, *laidOut, world, local, rgb, alpha);
    }
}

void CanvasRenderer::addSlices(const CanvasSource& img, const Affine& world, const Rect& local,
                               const NineSlice& slice, std::uint8_t alpha) {
    // Nine upright cells, their edges rounded once so neighbours meet exactly.
    const float l = std::min(slice.left, local.w * 0.5f), r = std::min(slice.right, local.w * 0.5f);
    const float t = std::min(slice.top, local.h * 0.5f), b = std::min(slice.bottom, local.h * 0.5f);
    const Vec2 p0 = world.apply({local.x, local.y}), p1 = world.apply({local.x + l, local.y + t});
    const Vec2 p2 = world.apply({local.x + local.w - r, local.y + local.h - b});
    const Vec2 p3 = world.apply({local.x + local.w, local.y + local.h});
    const int xs[4] = {roundPx(p0.x), roundPx(p1.x), roundPx(p2.x), roundPx(p3.x)};
    const int ys[4] = {roundPx(p0.y), roundPx(p1.y), roundPx(p2.y), roundPx(p3.y)};
    const auto inset = [](float v, int size) { return std::clamp(roundPx(v), 0, size); };
    const int us[4] = {0, inset(slice.left, img.w), img.w - inset(slice.right, img.w), img.w};
    const int vs[4] = {0, inset(slice.top, img.h), img.h - inset(slice.bottom, img.h), img.h};
    // A centre inside the picture's see-through window is not drawn at all.
    const bool clearCentre = img.clear.right > img.clear.left && img.clear.bottom > img.clear.top &&
                             us[1] >= img.clear.left && us[2] <= img.clear.right && vs[1] >= img.clear.top &&
                             vs[2] <= img.clear.bottom;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && clearCentre) continue;
            DrawOp op;
            op.kind = DrawOp::Kind::Picture;
            op.alpha = alpha;
            op.source = img.id;
            op.what = &img;
            op.src = {static_cast<float>(us[col]), static_cast<float>(vs[row]),
                      static_cast<float>(us[col + 1] - us[col]), static_cast<float>(vs[row + 1] - vs[row])};
            op.dst = {xs[col], ys[row], xs[col + 1], ys[row + 1]};
            if (op.src.w <= 0 || op.src.h <= 0 || op.dst.empty()) continue;
            add(op);
        }
    }
}

void CanvasRenderer::drawText(const Affine& world, Vec2 origin, std::string_view s, const TextStyle& style,
                              float opacity) {
    const std::uint8_t alpha = alphaOf(style.color.a, opacity);
    if (alpha == 0) return;
    CanvasSource* t = text(s, style);
    if (t == nullptr) return;
    addQuad(DrawOp::Kind::Mask, *t, world,
            {origin.x, origin.y, static_cast<float>(t->w), static_cast<float>(t->h)}, rgbOf(style.color),
            alpha);
}

void CanvasRenderer::setLookup(std::string_view s, const TextStyle& style) {
    std::get<0>(lookup_).assign(s);
    std::get<1>(lookup_) = roundPx(style.size);
    std::get<2>(lookup_) = style.bold;
    std::get<3>(lookup_) = style.italic;
}

Vec2 CanvasRenderer::measureText(std::string_view s, const TextStyle& style) {
    // Texts are measured every frame they are laid out; the mask drawn last frame knows its size.
    setLookup(s, style);
    if (const auto it = texts_.find(lookup_); it != texts_.end()) {
        return {static_cast<float>(it->second->w), static_cast<float>(it->second->h)};
    }
    return fonts_.measure(std::get<0>(lookup_), style);
}

std::optional<Vec2> CanvasRenderer::textureSize(std::string_view name) {
    if (stillDecoding(name)) {
        // Its size is in the file's header: a layout need not wait for the pixels.
        auto it = pendingSizes_.find(name);
        if (it == pendingSizes_.end()) {
            const auto size = pngSize(pictureFile(assetsDir_, name));
            if (!size) return std::nullopt;
            it = pendingSizes_.emplace(std::string(name), *size).first;
        }
        return Vec2{static_cast<float>(it->second.w), static_cast<float>(it->second.h)};
    }
    CanvasSource* img = image(name);
    if (img == nullptr) return std::nullopt;
    img->lastUsed = frame_;
    return Vec2{static_cast<float>(img->w), static_cast<float>(img->h)};
}

void CanvasRenderer::pushClip(const Rect& design) {
    clips_.push_back(clips_.empty() ? design : clips_.back().intersect(design));
    const Rect& r = clips_.back();
    clip_ = r.w <= 0 || r.h <= 0
                ? PixelBox{}
                : PixelBox{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                           static_cast<int>(std::floor(r.x)) + std::max(1, static_cast<int>(std::ceil(r.w))),
                           static_cast<int>(std::floor(r.y)) + std::max(1, static_cast<int>(std::ceil(r.h)))};
    clip_ = clip_.intersect({0, 0, width_, height_});
}

void CanvasRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    if (clips_.empty()) {
        clip_ = {0, 0, width_, height_};
        return;
    }
    const Rect top = clips_.back();
    clips_.pop_back();
    pushClip(top);
}

bool CanvasRenderer::beginGroup(const Affine& shown, float opacity) {
    if (std::abs(shown.a * shown.d - shown.b * shown.c) < 1e-6f) return false;
    Group& g = groups_.emplace_back();
    g.shown = shown;
    g.alpha = alphaOf(255, opacity);
    g.outerOps.swap(ops_);
    g.outerClips.swap(clips_);
    g.outerClip = clip_;
    // The content is drawn at rest into a picture of the whole canvas's extent, unclipped by
    // what clips the group where it shows.
    clip_ = {0, 0, width_, height_};
    return true;
}

void CanvasRenderer::endGroup() {
    if (groups_.empty()) return;
    Group g = std::move(groups_.back());
    groups_.pop_back();
    std::vector<DrawOp> inside;
    inside.swap(ops_);
    ops_.swap(g.outerOps);
    clips_.swap(g.outerClips);
    clip_ = g.outerClip;
    if (inside.empty() || g.alpha == 0) return;
    PixelBox box = inside.front().bounds;
    for (const DrawOp& op : inside) {
        box = {std::min(box.x0, op.bounds.x0), std::min(box.y0, op.bounds.y0), std::max(box.x1, op.bounds.x1),
               std::max(box.y1, op.bounds.y1)};
    }
    // A group is drawn as one picture once its extent stays put from one frame to the next; on its
    // first frame, or while something in it moves out (a burst of coins), its operations are
    // drawn as they are, each through the group's transform, as a group's picture then would
    // be made anew each frame.
    const std::size_t ordinal = groupBoxes_.size();
    groupBoxes_.push_back(box);
    // A turning group is always one picture: its parts, cut from their pictures, cannot each be
    // turned on their own.
    const bool turned = !isUpright(g.shown);
    const bool settled = ordinal < lastGroupBoxes_.size() && lastGroupBoxes_[ordinal] == box;
    const CanvasSource* picture = settled || turned ? groupPicture(inside, box) : nullptr;
    if (picture == nullptr) {
        if (!turned) drawThrough(g.shown, g.alpha, inside);
        return;
    }
    DrawOp op;
    op.kind = DrawOp::Kind::Picture;
    op.alpha = g.alpha;
    op.source = picture->id;
    op.what = picture;
    op.src = {0, 0, static_cast<float>(picture->w), static_cast<float>(picture->h)};
    if (turned) {
        op.upright = false;
        op.toCanvas = g.shown * Affine::translation({static_cast<float>(box.x0), static_cast<float>(box.y0)});
        const std::size_t before = ops_.size();
        add(op);
        // Only the disc its content turns in is drawn, and changes, from frame to frame.
        if (const auto disc = turnedDisc(op); disc && ops_.size() > before) {
            DrawOp& added = ops_.back();
            added.bounds = added.bounds.intersect(boxAround(*disc));
            if (added.bounds.empty()) ops_.pop_back();
        }
        return;
    }
    const Vec2 p0 = g.shown.apply({static_cast<float>(box.x0), static_cast<float>(box.y0)});
    const Vec2 p1 = g.shown.apply({static_cast<float>(box.x1), static_cast<float>(box.y1)});
    op.dst = {roundPx(p0.x), roundPx(p0.y), roundPx(p1.x), roundPx(p1.y)};
    if (!op.dst.empty()) add(op);
}

void CanvasRenderer::drawThrough(const Affine& shown, std::uint8_t alpha, std::span<const DrawOp> inside) {
    // Every edge maps the same way whichever operation it bounds, so 9-slice cells still meet.
    const auto mapX = [&](int x) { return roundPx(shown.a * static_cast<float>(x) + shown.tx); };
    const auto mapY = [&](int y) { return roundPx(shown.d * static_cast<float>(y) + shown.ty); };
    const auto map = [&](const PixelBox& b) { return PixelBox{mapX(b.x0), mapY(b.y0), mapX(b.x1), mapY(b.y1)}; };
    const PixelBox outer = clip_;
    for (DrawOp op : inside) {
        op.alpha = static_cast<std::uint8_t>((op.alpha * alpha + 127) / 255);
        if (op.alpha == 0) continue;
        if (op.upright) {
            op.dst = map(op.dst);
            if (op.dst.empty()) continue;
        } else {
            op.toCanvas = shown * op.toCanvas;
        }
        clip_ = map(op.clip).intersect(outer);
        add(op);
    }
    clip_ = outer;
}

const CanvasSource* CanvasRenderer::groupPicture(std::span<const DrawOp> inside, const PixelBox& box) {
    std::uint64_t hash = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(box.x0)) << 32) ^
                         static_cast<std::uint32_t>(box.y1) ^ (static_cast<std::uint64_t>(inside.size()) << 48);
    for (const DrawOp& op : inside) hash = (hash ^ op.hash()) * 0x100000001B3ull;
    const auto same = [&](const GroupPicture& g) {
        if (g.hash != hash || g.box != box || g.ops.size() != inside.size()) return false;
        for (std::size_t i = 0; i < inside.size(); ++i) {
            if (!g.ops[i].sameDrawing(inside[i])) return false;
        }
        return true;
    };
    for (const auto& g : groupPictures_) {
        if (same(*g)) {
            g->lastUsed = frame_;
            return g->picture.get();
        }
    }
    // Made anew: the picture of the same group on the last frame, whose content changed, is
    // drawn again where it changed; otherwise a picture of the same size no longer shown is
    // cleared and drawn whole, or a new one.
    GroupPicture* made = nullptr;
    bool whole = true;
    for (const auto& g : groupPictures_) {
        if (g->lastUsed >= frame_ || g->box.width() != box.width() || g->box.height() != box.height()) continue;
        if (made == nullptr || g->lastUsed > made->lastUsed) made = g.get();
    }
    if (made != nullptr && made->box == box && made->lastUsed + 1 == frame_) {
        whole = false;
        groupFound_.clear();
        finder_.find(made->ops, inside, groupFound_);
    } else if (made != nullptr) {
        std::memset(made->picture->bits.get(), 0, made->picture->bytes());
    } else {
        if (groupPictures_.size() >= kGroupsKept) {
            const auto oldest = std::min_element(groupPictures_.begin(), groupPictures_.end(),
                                                 [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; });
            if ((*oldest)->lastUsed >= frame_) return nullptr;
            groupPictures_.erase(oldest);
        }
        auto g = std::make_unique<GroupPicture>();
        g->picture = makeSource(box.width(), box.height(), false);
        g->picture->group = true;
        made = groupPictures_.emplace_back(std::move(g)).get();
    }
    made->picture->id = nextId_++;
    made->picture->lastUsed = frame_;
    made->ops.assign(inside.begin(), inside.end());
    made->box = box;
    made->hash = hash;
    made->lastUsed = frame_;
    const auto shift = [&box](PixelBox b) {
        return PixelBox{b.x0 - box.x0, b.y0 - box.y0, b.x1 - box.x0, b.y1 - box.y0};
    };
    // Painted back to front into the transparent picture, each operation moved by the box's corner.
    const auto paint = [&](const PixelBox& area) {
        for (DrawOp op : inside) {
            if (op.bounds.intersect(area).empty()) continue;
            op.dst = shift(op.dst);
            op.bounds = shift(op.bounds);
            op.clip = shift(op.clip);
            op.toCanvas.tx -= static_cast<float>(box.x0);
            op.toCanvas.ty -= static_cast<float>(box.y0);
            composite(op, made->picture->image, shift(area));
        }
    };
    if (whole) {
        paint(box);
        return made->picture.get();
    }
    pixman_region32_t area;
    std::vector<pixman_box32_t>& rects = boxes_;
    rects.clear();
    for (const PixelBox& b : groupFound_) {
        const PixelBox c = b.intersect(box);
        if (!c.empty()) rects.push_back({c.x0, c.y0, c.x1, c.y1});
    }
    pixman_region32_init_rects(&area, rects.data(), static_cast<int>(rects.size()));
    int count = 0;
    const pixman_box32_t* parts = pixman_region32_rectangles(&area, &count);
    for (int i = 0; i < count; ++i) {
        const PixelBox part{parts[i].x1, parts[i].y1, parts[i].x2, parts[i].y2};
        const PixelBox at = shift(part);
        pixman_image_composite32(PIXMAN_OP_CLEAR, solid(kBackground, 255), nullptr, made->picture->image, 0, 0, 0,
                                 0, at.x0, at.y0, at.width(), at.height());
        paint(part);
    }
    pixman_region32_fini(&area);
    return made->picture.get();
}

// ---- sources ------------------------------------------------------------------------------------

std::unique_ptr<CanvasSource> CanvasRenderer::numbered(std::unique_ptr<CanvasSource> source) {
    if (source == nullptr || source->image == nullptr) return nullptr;
    source->id = nextId_++;
    source->lastUsed = frame_;
    return source;
}

void CanvasRenderer::preload(std::string_view name) {
    if (images_.contains(name) || missing_.contains(name) || !safeAssetName(name)) return;
    decoder_.request(std::string(name), pictureFile(assetsDir_, name));
}

CanvasSource* CanvasRenderer::image(std::string_view name) {
    if (const auto it = images_.find(name); it != images_.end()) return it->second.get();
    if (missing_.contains(name)) return nullptr;
    if (!safeAssetName(name)) return addImage({std::string(name), nullptr, {}, {}});
    return addImage(decoder_.requested(name)
                        ? decoder_.take(name)
                        : decodePicture(std::string(name), pictureFile(assetsDir_, name), true));
}

CanvasSource* CanvasRenderer::addImage(DecodedPicture picture) {
    if (picture.surface == nullptr) {
        // Logged once: a missing picture must not flood the log every frame.
        log::warn("sdl: no image \"" + picture.name + "\" (" +
                  pictureFile(assetsDir_, picture.name).string() + ")");
        missing_.emplace(std::move(picture.name));
        return nullptr;
    }
    auto s = std::make_unique<CanvasSource>();
    SDL_Surface& surface = *picture.surface;
    s->w = surface.w;
    s->h = surface.h;
    s->opaque = picture.opaque;
    s->clear = picture.clear;
    s->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, surface.w, surface.h,
                                        static_cast<std::uint32_t*>(surface.pixels), surface.pitch);
    s->surface = std::move(picture.surface);
    auto kept = numbered(std::move(s));
    if (kept == nullptr) return nullptr;
    pictureBytes_ += kept->bytes();
    pendingSizes_.erase(picture.name);
    return images_.emplace(std::move(picture.name), std::move(kept)).first->second.get();
}

CanvasSource* CanvasRenderer::text(std::string_view s, const TextStyle& style) {
    if (s.empty()) return nullptr;
    setLookup(s, style);
    if (const auto it = texts_.find(lookup_); it != texts_.end()) {
        it->second->lastUsed = frame_;
        return it->second.get();
    }
    const SurfacePtr glyphs = fonts_.render(std::get<0>(lookup_), style);
    if (glyphs == nullptr || glyphs->w <= 0 || glyphs->h <= 0) return nullptr;
    // Only the glyphs' coverage is kept: a quarter of the colour picture.
    auto mask = makeSource(glyphs->w, glyphs->h, true);
    const std::size_t stride = static_cast<std::size_t>((glyphs->w + 3) & ~3);
    auto* out = reinterpret_cast<std::uint8_t*>(mask->bits.get());
    const PixelRows rows = pixelRows(*glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        const std::uint32_t* in = rows.row(y);
        for (int x = 0; x < glyphs->w; ++x) out[static_cast<std::size_t>(y) * stride + x] = in[x] >> 24;
    }
    auto kept = numbered(std::move(mask));
    if (kept == nullptr) return nullptr;
    textBytes_ += kept->bytes();
    return texts_.emplace(lookup_, std::move(kept)).first->second.get();
}

CanvasSource* CanvasRenderer::shape(const ShapeKey& key) {
    if (const auto it = shapes_.find(key); it != shapes_.end()) {
        it->second->lastUsed = frame_;
        return it->second.get();
    }
    const auto [w, h, top, bottom, radius, border, borderColor] = key;
    auto s = makeSource(w, h, false, false);  // the shape sets every pixel
    s->opaque = rasterizeShape(
        {w, h, unpackColor(top), unpackColor(bottom), radius, border, unpackColor(borderColor)},
        s->bits.get(), static_cast<std::size_t>(w) * 4, true);
    auto kept = numbered(std::move(s));
    if (kept == nullptr) return nullptr;
    shapeBytes_ += kept->bytes();
    return shapes_.emplace(key, std::move(kept)).first->second.get();
}

CanvasSource* CanvasRenderer::tinted(const CanvasSource& source, std::uint32_t rgb) {
    const DerivedKey key{source.id, 1, rgb, 0};
    auto& entry = derived_[key];
    if (entry == nullptr) entry = std::make_unique<Derived>();
    entry->lastUsed = frame_;
    if (entry->copy == nullptr) {
        // Each channel multiplied by the tint's: the solid mask's colour, channel by channel.
        auto copy = makeSource(source.w, source.h, false);
        const auto wide = [](std::uint32_t v) { return static_cast<std::uint16_t>((v & 0xFF) * 257); };
        const pixman_color_t c{wide(rgb >> 16), wide(rgb >> 8), wide(rgb), 0xFFFF};
        pixman_image_t* tint = pixman_image_create_solid_fill(&c);
        pixman_image_set_component_alpha(tint, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, source.image, tint, copy->image, 0, 0, 0, 0, 0, 0, source.w,
                                 source.h);
        pixman_image_unref(tint);
        copy->opaque = source.opaque;
        copy->clear = source.clear;
        derivedBytes_ += copy->bytes();
        entry->copy = numbered(std::move(copy));
    }
    return entry->copy.get();
}

CanvasSource* CanvasRenderer::sliced(const CanvasSource& source, const NineSlice& slice, int w, int h) {
    const auto inset = [](float v) { return static_cast<std::uint64_t>(std::clamp(roundPx(v), 0, 0xFFFF)); };
    const DerivedKey key{source.id, 2,
                         (inset(slice.left) << 48) | (inset(slice.top) << 32) | (inset(slice.right) << 16) |
                             inset(slice.bottom),
                         (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint64_t>(h)};
    auto& entry = derived_[key];
    if (entry == nullptr) entry = std::make_unique<Derived>();
    entry->lastUsed = frame_;
    if (entry->copy == nullptr) {
        auto copy = makeSource(w, h, false);
        // The upright cells, drawn at the origin into the copy.
        std::vector<DrawOp> frameOps;
        frameOps.swap(ops_);
        const PixelBox frameClip = clip_;
        clip_ = {0, 0, w, h};
        addSlices(source, Affine{}, {0, 0, static_cast<float>(w), static_cast<float>(h)}, slice, 255);
        for (const DrawOp& op : ops_) composite(op, copy->image, op.dst);
        ops_.swap(frameOps);
        clip_ = frameClip;
        derivedBytes_ += copy->bytes();
        entry->copy = numbered(std::move(copy));
    }
    return entry->copy.get();
}

const CanvasSource* CanvasRenderer::scaledCopy(const CanvasSource& source, const DrawOp& op) {
    const int w = op.dst.width(), h = op.dst.height();
    const std::size_t bytes =
        static_cast<std::size_t>(h) * static_cast<std::size_t>(source.mask ? (w + 3) & ~3 : w * 4);
    if (bytes > kLargestCopy) return nullptr;
    const auto px = [](float v) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(roundPx(v)));
    };
    const DerivedKey key{source.id, 3,
                         (px(op.src.x) << 48) | (px(op.src.y) << 32) | (px(op.src.w) << 16) | px(op.src.h),
                         (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint64_t>(h)};
    auto& entry = derived_[key];
    if (entry == nullptr) {
        entry = std::make_unique<Derived>();
        entry->firstAsked = frame_;
    }
    entry->lastUsed = frame_;
    if (entry->copy == nullptr && entry->firstAsked < frame_ && derivedBytes_ + bytes <= kCopiesBudget) {
        if (bytes >= kLargeCopy) dropOtherSizes(key);
        // The same stretch into a picture of the drawn size: the very pixels drawing it scaled gives.
        auto copy = makeSource(w, h, source.mask);
        pixman_image_t* part = stretchedPart(source, op);
        pixman_image_composite32(PIXMAN_OP_SRC, part, nullptr, copy->image, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(part);
        derivedBytes_ += copy->bytes();
        entry->copy = numbered(std::move(copy));
    }
    return entry->copy.get();
}

void CanvasRenderer::dropOtherSizes(const DerivedKey& key) {
    // A picture growing or shrinking is drawn at each size for a frame or two: the sizes it has
    // left behind are not kept (3-4 MiB each for the bonus wheel), only the ones the last two
    // frames drew.
    const auto [id, kind, part, size] = key;
    auto it = derived_.lower_bound(DerivedKey{id, kind, part, 0});
    while (it != derived_.end() && std::get<0>(it->first) == id && std::get<1>(it->first) == kind &&
           std::get<2>(it->first) == part) {
        if (it->first != key && it->second->lastUsed + 1 < frame_) {
            derivedBytes_ -= it->second->bytes();
            it = derived_.erase(it);
        } else {
            ++it;
        }
    }
}

// The strips of a turned operation's bounds that the quad covers, each only as wide as the quad
// is there and a pixel wider each side for the smooth edge (a pay line crossing the reels covers a
// tenth of its bounds). A small one is one strip.
void turnedStrips(const DrawOp& op, std::vector<PixelBox>& out) {
    out.clear();
    const PixelBox& b = op.bounds;
    if (b.height() <= 3 * kStrip) {
        out.push_back(b);
        return;
    }
    const Vec2 corners[4] = {op.toCanvas.apply({op.src.x, op.src.y}),
                             op.toCanvas.apply({op.src.x + op.src.w, op.src.y}),
                             op.toCanvas.apply({op.src.x + op.src.w, op.src.y + op.src.h}),
                             op.toCanvas.apply({op.src.x, op.src.y + op.src.h})};
    for (int top = b.y0; top < b.y1; top += kStrip) {
        const int bottom = std::min(top + kStrip, b.y1);
        const float lo = static_cast<float>(top) - 1, hi = static_cast<float>(bottom) + 1;
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = corners[i], c = corners[(i + 1) % 4];
            if (a.y >= lo && a.y <= hi) {
                minX = std::min(minX, a.x);
                maxX = std::max(maxX, a.x);
            }
            for (const float edge : {lo, hi}) {
                if ((a.y < edge) != (c.y < edge)) {
                    const float at = a.x + (c.x - a.x) * (edge - a.y) / (c.y - a.y);
                    minX = std::min(minX, at);
                    maxX = std::max(maxX, at);
                }
            }
        }
        if (maxX < minX) continue;
        const PixelBox strip{std::max(b.x0, static_cast<int>(std::floor(minX)) - 2), top,
                             std::min(b.x1, static_cast<int>(std::ceil(maxX)) + 2), bottom};
        if (!strip.empty()) out.push_back(strip);
    }
}

// The strips of a turned group picture's disc (see turnedDisc) within its bounds, each as wide as
// the disc is across its rows.
void discStrips(const DrawOp& op, const Disc& disc, std::vector<PixelBox>& out) {
    out.clear();
    const PixelBox& b = op.bounds;
    for (int top = b.y0; top < b.y1; top += kStrip) {
        const int bottom = std::min(top + kStrip, b.y1);
        // The strip's row nearest the centre is its widest.
        const float nearest = std::clamp(disc.cy, static_cast<float>(top) + 0.5f, static_cast<float>(bottom) - 0.5f);
        const float dy = nearest - disc.cy;
        if (std::abs(dy) >= disc.r) continue;
        const float half = std::sqrt(disc.r * disc.r - dy * dy);
        const PixelBox strip{std::max(b.x0, static_cast<int>(std::floor(disc.cx - half)) - 1), top,
                             std::min(b.x1, static_cast<int>(std::ceil(disc.cx + half)) + 1), bottom};
        if (!strip.empty()) out.push_back(strip);
    }
}

// The strips a turned operation is drawn in: a group picture's disc, or else its quad.
void drawnStrips(const DrawOp& op, std::vector<PixelBox>& out) {
    if (const auto disc = turnedDisc(op)) {
        discStrips(op, *disc, out);
    } else {
        turnedStrips(op, out);
    }
}

// How much of each pixel of `box` a turned fill covers, as a byte a pixel: the product of its
// distances inside the edges along its two sides, in canvas pixels, each taken as the coverage of
// a straight edge.
__attribute__((optimize("no-trapping-math"))) void turnedCoverage(const DrawOp& op, const PixelBox& box,
                                                                  std::uint8_t* out, std::size_t stride) {
    const Affine& m = op.toCanvas;
    const float det = m.a * m.d - m.b * m.c;
    const float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const float su = std::hypot(m.a, m.b), sv = std::hypot(m.c, m.d);
    const float w = op.src.w, h = op.src.h, tx = m.tx, ty = m.ty;
    const int x0 = box.x0, count = box.x1 - box.x0;
    // Each pixel from its own coordinates, never stepped from the box's corner: a pixel comes out
    // the same whatever part of the fill is drawn. The row's loop has no branch and no store the
    // compiler must fear aliases its inputs, so it runs several pixels an instruction.
    for (int y = box.y0; y < box.y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - ty;
        const float uy = ic * py, vy = id * py;
        std::uint8_t* __restrict row = out + static_cast<std::size_t>(y - box.y0) * stride;
        for (int i = 0; i < count; ++i) {
            const float px = static_cast<float>(x0 + i) + 0.5f - tx;
            const float u = ia * px + uy, v = ib * px + vy;
            const float eu = w - u < u ? w - u : u, ev = h - v < v ? h - v : v;
            float du = eu * su + 0.5f, dv = ev * sv + 0.5f;
            du = du > 0.0f ? du : 0.0f;
            du = du < 1.0f ? du : 1.0f;
            dv = dv > 0.0f ? dv : 0.0f;
            dv = dv < 1.0f ? dv : 1.0f;
            row[i] = static_cast<std::uint8_t>(static_cast<int>(du * dv * 255.0f + 0.5f));
        }
    }
}

const CanvasRenderer::Derived* CanvasRenderer::turnedCopy(const CanvasSource& source, const DrawOp& op) {
    DrawOp key = op;
    key.alpha = 255;  // the opacity is applied when the copy is drawn
    const DerivedKey at{source.id, 4, key.hash(), 0};
    auto& entry = derived_[at];
    if (entry == nullptr || !entry->turn.sameDrawing(key)) {
        if (entry != nullptr) derivedBytes_ -= entry->bytes();
        entry = std::make_unique<Derived>();
        entry->firstAsked = frame_;
        entry->turn = key;
    }
    entry->lastUsed = frame_;
    if (entry->strips.empty() && entry->firstAsked < frame_) {
        drawnStrips(op, strips_);
        std::size_t bytes = 0;
        for (const PixelBox& b : strips_) {
            bytes += static_cast<std::size_t>(b.height()) *
                     static_cast<std::size_t>(source.mask ? (b.width() + 3) & ~3 : b.width() * 4);
        }
        if (bytes > kLargestCopy || derivedBytes_ + bytes > kCopiesBudget) return nullptr;
        pixman_image_t* view = pixman_image_create_bits(pixman_image_get_format(source.image), source.w,
                                                        source.h, pixman_image_get_data(source.image),
                                                        pixman_image_get_stride(source.image));
        pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        setTurn(view, op);
        for (const PixelBox& b : strips_) {
            auto strip = makeSource(b.width(), b.height(), source.mask, source.mask);
            if (!source.mask) {
                sampleTurnedBox(source, op, b, strip->bits.get(), static_cast<std::size_t>(b.width()));
            } else {
                pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, strip->image, b.x0 - op.bounds.x0,
                                         b.y0 - op.bounds.y0, 0, 0, 0, 0, b.width(), b.height());
            }
            entry->strips.emplace_back(b, std::move(strip));
        }
        pixman_image_unref(view);
        derivedBytes_ += bytes;
    }
    return entry->strips.empty() ? nullptr : entry.get();
}

// ---- drawing ------------------------------------------------------------------------------------

void CanvasRenderer::composite(const DrawOp& op, pixman_image_t* target, const PixelBox& area) {
    const PixelBox& d = op.upright ? op.dst : op.bounds;
    const PixelBox part = area.intersect(d);
    if (part.empty()) return;
    if (op.kind == DrawOp::Kind::Fill && op.upright) {
        pixman_image_composite32(op.alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER,
                                 solid(unpackColor(op.colour << 8 | 0xFF), op.alpha), nullptr, target, 0, 0,
                                 0, 0, part.x0, part.y0, part.width(), part.height());
        return;
    }
    if (op.kind == DrawOp::Kind::Fill) {
        turnedStrips(op, strips_);
        for (const PixelBox& strip : strips_) {
            const PixelBox box = strip.intersect(part);
            if (box.empty()) continue;
            const int stride = (box.width() + 3) & ~3;
            coverage_.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(box.height()) / 4 +
                             1);
            turnedCoverage(op, box, reinterpret_cast<std::uint8_t*>(coverage_.data()),
                           static_cast<std::size_t>(stride));
            pixman_image_t* mask =
                pixman_image_create_bits(PIXMAN_a8, box.width(), box.height(), coverage_.data(), stride);
            pixman_image_composite32(PIXMAN_OP_OVER, solid(unpackColor(op.colour << 8 | 0xFF), op.alpha),
                                     mask, target, 0, 0, 0, 0, box.x0, box.y0, box.width(), box.height());
            pixman_image_unref(mask);
        }
        return;
    }
    const CanvasSource& source = *op.what;
    const Color colour = unpackColor(op.colour << 8 | 0xFF);
    pixman_image_t* alpha = op.alpha == 255 ? nullptr : solid(Color{0, 0, 0, 255}, op.alpha);
    const bool replace = op.upright && op.alpha == 255 && source.fullyOpaque();
    // `image` placed with its origin at (ix, iy) of the canvas, the part of it within `within`:
    // sources are read from the same place whatever part of an operation is drawn.
    const auto put = [&](pixman_image_t* image, int ix, int iy, const PixelBox& within) {
        if (within.empty()) return;
        if (op.kind == DrawOp::Kind::Mask) {
            pixman_image_composite32(PIXMAN_OP_OVER, solid(colour, op.alpha), image, target, 0, 0,
                                     within.x0 - ix, within.y0 - iy, within.x0, within.y0, within.width(),
                                     within.height());
        } else {
            pixman_image_composite32(replace ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, image, alpha, target,
                                     within.x0 - ix, within.y0 - iy, 0, 0, within.x0, within.y0,
                                     within.width(), within.height());
        }
    };
    if (!op.upright) {
        if (const Derived* copy = turnedCopy(source, op)) {
            for (const auto& [box, strip] : copy->strips)
                put(strip->image, box.x0, box.y0, box.intersect(part));
            return;
        }
        if (!source.mask) {
            drawnStrips(op, strips_);
            for (const PixelBox& box : strips_) {
                const PixelBox within = box.intersect(part);
                if (within.empty()) continue;
                const int w = within.width(), h = within.height();
                growScratch(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                sampleTurnedBox(source, op, within, scratch_.data(), static_cast<std::size_t>(w));
                pixman_image_t* sampledPart =
                    pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, scratch_.data(), w * 4);
                put(sampledPart, within.x0, within.y0, within);
                pixman_image_unref(sampledPart);
            }
            return;
        }
        if (source.turned == nullptr) {
            source.turned = pixman_image_create_bits(pixman_image_get_format(source.image), source.w,
                                                     source.h, pixman_image_get_data(source.image),
                                                     pixman_image_get_stride(source.image));
            pixman_image_set_filter(source.turned, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        }
        setTurn(source.turned, op);
        turnedStrips(op, strips_);
        for (const PixelBox& box : strips_) {
            const PixelBox within = box.intersect(part);
            if (!within.empty()) sampled(source.turned, source.mask, op.bounds.x0, op.bounds.y0, within, put);
        }
        return;
    }
    if (!stretched(op)) {
        put(source.image, d.x0 - static_cast<int>(op.src.x), d.y0 - static_cast<int>(op.src.y), part);
        return;
    }
    if (const CanvasSource* copy = source.group ? nullptr : scaledCopy(source, op)) {
        put(copy->image, d.x0, d.y0, part);
        return;
    }
    // The source's own image is shared, so it is never transformed itself.
    pixman_image_t* view = stretchedPart(source, op);
    const pixman_format_code_t format = pixman_image_get_format(target);
    if (source.mask || (format != PIXMAN_a8r8g8b8 && format != PIXMAN_x8r8g8b8)) {
        sampled(view, source.mask, d.x0, d.y0, part, put);
    } else {
        drawStretched(op, view, d.x0, d.y0, part, target, replace);
    }
    pixman_image_unref(view);
}

void CanvasRenderer::growScratch(std::size_t words) {
    // Only ever grown: a vector resized up again fills what it grows by with zeros, and pictures
    // sampled one after the other in a frame differ in size (a popup's 7 MiB filled every frame).
    if (scratch_.size() < words) scratch_.resize(words);
}

template <typename Put>
void CanvasRenderer::sampled(pixman_image_t* view, bool mask, int ix, int iy, const PixelBox& within,
                             const Put& put) {
    // Stretched or turned pixels are first sampled into a picture of their own and then drawn
    // unscaled, as from a copy kept at the drawn size: whichever way a part is drawn, its pixels
    // come out the same.
    // A band of rows at a time: each row is sampled on its own, so the bands give the same pixels
    // as one picture would, and the scratch buffer stays small (a growing popup's picture sampled
    // whole held 8 MiB of it for good).
    const int w = within.width();
    const int stride = mask ? (w + 3) & ~3 : w * 4;
    const int rows = std::max(1, static_cast<int>(kScratchBytes / static_cast<std::size_t>(stride)));
    for (int y0 = within.y0; y0 < within.y1; y0 += rows) {
        const int h = std::min(rows, within.y1 - y0);
        growScratch(static_cast<std::size_t>(stride / 4 + 1) * static_cast<std::size_t>(h));
        pixman_image_t* part =
            pixman_image_create_bits(mask ? PIXMAN_a8 : PIXMAN_a8r8g8b8, w, h, scratch_.data(), stride);
        pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, part, within.x0 - ix, y0 - iy, 0, 0, 0, 0, w,
                                 h);
        put(part, within.x0, y0, PixelBox{within.x0, y0, within.x1, y0 + h});
        pixman_image_unref(part);
    }
}

void CanvasRenderer::drawStretched(const DrawOp& op, pixman_image_t* view, int ix, int iy, const PixelBox& within,
                                   pixman_image_t* target, bool replace) {
    // The pixels pixman's padded filter gives, a row at a time into a buffer that stays in the
    // processor's cache and from there onto the target, instead of a popup's window (up to 1.9
    // million pixels) sampled into a picture of its own each frame it grows in and then blended.
    const pixman_transform_t t = stretchOf(op);
    const PixelView picture{pixman_image_get_data(view), pixman_image_get_width(view), pixman_image_get_height(view),
                            static_cast<std::size_t>(pixman_image_get_stride(view)) / 4};
    std::uint32_t* pixels = pixman_image_get_data(target);
    const std::size_t stride = static_cast<std::size_t>(pixman_image_get_stride(target)) / 4;
    const PixelBox inTarget =
        within.intersect({0, 0, pixman_image_get_width(target), pixman_image_get_height(target)});
    growScratch(static_cast<std::size_t>(std::max(inTarget.width(), 0)));
    const auto draw = [&](const PixelBox& box) {
        if (box.empty()) return;
        const int w = box.width();
        for (int y = box.y0; y < box.y1; ++y) {
            pixman_vector_t v{{pixman_int_to_fixed(box.x0 - ix) + pixman_fixed_1 / 2,
                               pixman_int_to_fixed(y - iy) + pixman_fixed_1 / 2, pixman_fixed_1}};
            if (!pixman_transform_point_3d(&t, &v)) return;
            std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(box.x0);
            if (replace) {
                sampleStretchedRow(picture, v.vector[0], v.vector[1], t.matrix[0][0], w, row);
            } else {
                sampleStretchedRow(picture, v.vector[0], v.vector[1], t.matrix[0][0], w, scratch_.data());
                blendRowOver(scratch_.data(), row, w, op.alpha);
            }
        }
    };
    if (clippedTarget_ != target || clippedTo_ == nullptr) {
        draw(inTarget);
        return;
    }
    int n = 0;
    const pixman_box32_t* r = pixman_region32_rectangles(clippedTo_, &n);
    for (int i = 0; i < n; ++i) draw(inTarget.intersect({r[i].x1, r[i].y1, r[i].x2, r[i].y2}));
}

void CanvasRenderer::gather(pixman_region32_t* area) const {
    const PixelBox canvasBox{0, 0, width_, height_};
    std::vector<pixman_box32_t>& boxes = boxes_;
    pixman_region32_fini(area);
    if (found_.size() <= kMostAreas) {
        boxes.clear();
        for (const PixelBox& b : found_) {
            const PixelBox c = b.intersect(canvasBox);
            if (!c.empty()) boxes.push_back({c.x0, c.y0, c.x1, c.y1});
        }
        pixman_region32_init_rects(area, boxes.data(), static_cast<int>(boxes.size()));
        if (static_cast<std::size_t>(pixman_region32_n_rects(area)) <= kMostAreas) return;
        pixman_region32_fini(area);
    }
    // Hundreds of small changes (coins flying, particles) are drawn as the tiles they touch: a few
    // more pixels, but each operation then clips against a handful of rectangles.
    const int cols = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
    const auto tile = [&](int tx, int ty) -> std::uint8_t& {
        return tiles_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(cols) +
                      static_cast<std::size_t>(tx)];
    };
    tiles_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
    for (const PixelBox& b : found_) {
        const PixelBox c = b.intersect(canvasBox);
        if (c.empty()) continue;
        for (int ty = c.y0 / kTile; ty <= (c.y1 - 1) / kTile; ++ty) {
            for (int tx = c.x0 / kTile; tx <= (c.x1 - 1) / kTile; ++tx) tile(tx, ty) = 1;
        }
    }
    boxes.clear();
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < cols;) {
            if (tile(tx, ty) == 0) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < cols && tile(end, ty) != 0) ++end;
            boxes.push_back(
                {tx * kTile, ty * kTile, std::min(end * kTile, width_), std::min((ty + 1) * kTile, height_)});
            tx = end;
        }
    }
    pixman_region32_init_rects(area, boxes.data(), static_cast<int>(boxes.size()));
}

void CanvasRenderer::drawOps(std::size_t first, std::size_t last, pixman_region32_t* area,
                             pixman_image_t* target, pixman_image_t* beneath) {
    // Back to front: each operation draws only what the large opaque ones above it leave showing
    // (small ones would cost more to cut out than they hide).
    visible_.clear();
    pixman_region32_t left;
    pixman_region32_init(&left);
    pixman_region32_copy(&left, area);
    for (std::size_t i = last; i-- > first;) {
        const DrawOp& op = ops_[i];
        pixman_box32_t box{op.bounds.x0, op.bounds.y0, op.bounds.x1, op.bounds.y1};
        const pixman_region_overlap_t overlap = pixman_region32_contains_rectangle(&left, &box);
        if (overlap == PIXMAN_REGION_OUT) continue;
        Visible& v = visible_.emplace_back(Visible{i, overlap == PIXMAN_REGION_IN, {}});
        if (!v.whole) {
            pixman_region32_init_rect(&v.region, op.bounds.x0, op.bounds.y0,
                                      static_cast<unsigned>(op.bounds.width()),
                                      static_cast<unsigned>(op.bounds.height()));
            pixman_region32_intersect(&v.region, &v.region, &left);
        }
        const PixelBox cover = opaqueCover(op);
        if (!cover.empty() && static_cast<long>(cover.width()) * cover.height() >= kCoverArea) {
            pixman_region32_t covered;
            pixman_region32_init_rect(&covered, cover.x0, cover.y0, static_cast<unsigned>(cover.width()),
                                      static_cast<unsigned>(cover.height()));
            pixman_region32_subtract(&left, &left, &covered);
            pixman_region32_fini(&covered);
            if (!pixman_region32_not_empty(&left)) break;
        }
    }
    if (pixman_region32_not_empty(&left)) {
        // What no operation covers: the background, or the layer beneath as it was drawn.
        pixman_image_set_clip_region32(target, &left);
        pixman_image_composite32(PIXMAN_OP_SRC, beneath != nullptr ? beneath : solid(kBackground, 255),
                                 nullptr, target, 0, 0, 0, 0, 0, 0, width_, height_);
        pixman_image_set_clip_region32(target, nullptr);
    }
    pixman_region32_fini(&left);
    for (auto it = visible_.rbegin(); it != visible_.rend(); ++it) {
        const DrawOp& op = ops_[it->op];
        if (it->whole) {
            composite(op, target, op.bounds);
            continue;
        }
        pixman_image_set_clip_region32(target, &it->region);
        const pixman_box32_t* e = pixman_region32_extents(&it->region);
        clippedTarget_ = target;
        clippedTo_ = &it->region;
        composite(op, target, {e->x1, e->y1, e->x2, e->y2});
        clippedTarget_ = nullptr;
        clippedTo_ = nullptr;
        pixman_region32_fini(&it->region);
        pixman_image_set_clip_region32(target, nullptr);
    }
}

std::size_t CanvasRenderer::layerBeneath() const {
    // The lowest translucent fill over the whole canvas above the last opaque cover of it: a
    // popup's dim or a scene's fade. With two popups open, the first one's dim fading out while
    // the second's comes (a celebration handing over to the next) then lies above the layer, and
    // the machine beneath is not drawn again on every frame of it.
    const PixelBox whole{0, 0, width_, height_};
    std::size_t lowest = 0;
    bool found = false;
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const DrawOp& op = ops_[i];
        if (op.bounds != whole) continue;
        if (opaqueCover(op) == whole) {
            found = false;
        } else if (!found && op.kind == DrawOp::Kind::Fill && op.upright && op.alpha < 255) {
            lowest = i;
            found = true;
        }
    }
    if (found) return lowest;
    // Just gone, it leaves the layer it covered as the frame's first operations, still of use.
    const std::size_t kept = layerOps_.size();
    if (kept == 0 || ops_.size() < kept) return 0;
    for (std::size_t i = 0; i < kept; ++i) {
        if (!ops_[i].sameDrawing(layerOps_[i])) return 0;
    }
    return kept;
}

void CanvasRenderer::settlePending() {
    hiddenPictures_.clear();
    hiddenShapes_.clear();
    if (pending_.empty()) return;
    // Whether each waiting draw lies wholly under the large opaque operations drawn after it (a
    // fade's black, a loading screen's bands): worked out from the last, the covers gathered.
    std::vector<char> hidden(pending_.size(), 0);
    pixman_region32_t covered;
    pixman_region32_init(&covered);
    std::size_t op = ops_.size();
    for (std::size_t i = pending_.size(); i-- > 0;) {
        const Pending& p = pending_[i];
        for (; op > p.at; --op) {
            const PixelBox cover = opaqueCover(ops_[op - 1]);
            if (cover.empty() || static_cast<long>(cover.width()) * cover.height() < kCoverArea) continue;
            pixman_region32_union_rect(&covered, &covered, cover.x0, cover.y0, static_cast<unsigned>(cover.width()),
                                       static_cast<unsigned>(cover.height()));
        }
        const pixman_box32_t box{p.bounds.x0, p.bounds.y0, p.bounds.x1, p.bounds.y1};
        hidden[i] = !p.bounds.empty() && pixman_region32_contains_rectangle(&covered, &box) == PIXMAN_REGION_IN;
    }
    pixman_region32_fini(&covered);
    std::vector<DrawOp> drawn;
    drawn.swap(ops_);
    std::vector<DrawOp> settled;
    settled.reserve(drawn.size() + pending_.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        if (p.bounds.empty()) continue;
        if (hidden[i] != 0) {
            if (p.picture) {
                hiddenPictures_.push_back(p.name);
            } else {
                hiddenShapes_.push_back(p.key);
            }
            continue;
        }
        while (next < p.at) settled.push_back(drawn[next++]);
        // Drawn as it would have been when it was asked for: under the same clip, in its place.
        clip_ = p.clip;
        if (p.picture) {
            (void)image(p.name);
            drawImage(p.world, p.local, p.name, p.tint, p.opacity, p.slice ? &*p.slice : nullptr);
        } else if (CanvasSource* s = shape(p.key)) {
            addQuad(DrawOp::Kind::Picture, *s, p.world, p.local, 0xFFFFFF, p.alpha);
        }
        settled.insert(settled.end(), ops_.begin(), ops_.end());
        ops_.clear();
    }
    settled.insert(settled.end(), drawn.begin() + static_cast<std::ptrdiff_t>(next), drawn.end());
    ops_.swap(settled);
    pending_.clear();
    clip_ = {0, 0, width_, height_};
}

void CanvasRenderer::useHiddenTime() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = frameBegan_ + kHiddenWork;
    for (const ShapeKey& key : hiddenShapes_) {
        if (shapes_.contains(key)) continue;
        // A full-screen panel is milliseconds of work: made only when it fits in what is left.
        const double pixels = static_cast<double>(std::get<0>(key)) * std::get<1>(key);
        const Clock::time_point start = Clock::now();
        if (start + std::chrono::duration<double, std::nano>(pixels * shapeNanosPerPixel_) > until) continue;
        (void)shape(key);
        const double took = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        shapeNanosPerPixel_ = 0.75 * shapeNanosPerPixel_ + 0.25 * took / std::max(pixels, 1.0);
    }
    // Small pictures still queued (reel symbols) are decoded here, beside the threads, which take
    // the large ones first; then those are waited for while the frame's time lasts.
    const auto small = [&](const std::string& name) {
        const auto known = pendingSizes_.find(name);
        const std::optional<PictureSize> size = known != pendingSizes_.end()
                                                    ? std::optional<PictureSize>(known->second)
                                                    : pngSize(pictureFile(assetsDir_, name));
        return size && static_cast<long>(size->w) * size->h <= kDecodedHere;
    };
    std::vector<std::string_view> large;
    for (const std::string& name : hiddenPictures_) {
        if (images_.contains(name) || missing_.contains(name)) continue;
        if (!small(name)) large.push_back(name);
    }
    for (const std::string& name : hiddenPictures_) {
        if (Clock::now() >= until) return;
        if (!images_.contains(name) && !missing_.contains(name) && decoder_.queued(name) && small(name))
            (void)addImage(decoder_.take(name));
    }
    for (const std::string_view name : large) {
        if (Clock::now() >= until) return;
        if (!images_.contains(name) && decoder_.waitFor(name, until)) (void)addImage(decoder_.take(name));
    }
}

void CanvasRenderer::endFrame() {
    settlePending();
    const std::span<const DrawOp> all(ops_);
    // Under a dim, what lies beneath is kept drawn in a layer of its own, brought up to date by its
    // own changes; the canvas then takes it from there, so a fading dim or a popup growing over
    // the machine redraws only the dim and the popup.
    const std::size_t beneath = layerBeneath();
    if (beneath > 0) {
        found_.clear();
        if (!layerFresh_ && redrawAll_) {
            found_.push_back({0, 0, width_, height_});
        } else if (!layerFresh_) {
            // A dim just came: the canvas shows the last frame, so the layer starts as a copy of it
            // and is drawn again only where what lies beneath differs from that frame.
            std::memcpy(layerPixels_.get(), drawn_,
                        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
            finder_.find(lastOps_, all.first(beneath), found_);
        } else {
            finder_.find(layerOps_, all.first(beneath), found_);
        }
        layerFresh_ = true;
        pixman_region32_t area;
        pixman_region32_init(&area);
        gather(&area);
        if (pixman_region32_not_empty(&area)) drawOps(0, beneath, &area, layer_, nullptr);
        pixman_region32_fini(&area);
        layerOps_.assign(ops_.begin(), ops_.begin() + static_cast<std::ptrdiff_t>(beneath));
    } else {
        layerFresh_ = false;
        layerOps_.clear();
    }

    found_.clear();
    if (redrawAll_) {
        found_.push_back({0, 0, width_, height_});
        redrawAll_ = false;
    } else {
        finder_.find(lastOps_, all, found_);
    }
    pixman_region32_t area;
    pixman_region32_init(&area);
    gather(&area);
    changed_.clear();
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&area, &count);
    for (int i = 0; i < count; ++i) {
        changed_.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        redrawnPixels_ += static_cast<std::uint64_t>(boxes[i].x2 - boxes[i].x1) *
                          static_cast<std::uint64_t>(boxes[i].y2 - boxes[i].y1);
    }
    if (count > 0) {
        if (beforeWriting_) beforeWriting_();
        drawOps(beneath, ops_.size(), &area, canvas_, beneath > 0 ? layer_ : nullptr);
    }
    pixman_region32_fini(&area);

    lastOps_.swap(ops_);
    ops_.clear();
    for (DecodedPicture& picture : decoder_.takeFinished()) {
        if (!images_.contains(picture.name)) (void)addImage(std::move(picture));
    }
    useHiddenTime();
    ++frame_;
    evict();
    keepCachesInBudget();
    letPicturesGo();
}

namespace {

// Drops the entries of a cache of made pictures that `drop` picks, keeping `bytes` (what the cache
// holds) in step.
template <class Cache, class Drop>
void dropCounted(Cache& cache, std::size_t& bytes, const Drop& drop) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (drop(*it->second)) {
            bytes -= it->second->bytes();
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void CanvasRenderer::letPicturesGo() {
    if (pictureBytes_ <= picturesBudget_) return;
    // Least lately drawn first; what the last frame drew stays, its operations point at it.
    std::vector<std::pair<std::uint64_t, std::string_view>> byAge;
    for (const auto& [name, picture] : images_) {
        if (picture->lastUsed + 1 < frame_) byAge.emplace_back(picture->lastUsed, name);
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUsed, name] : byAge) {
        if (pictureBytes_ <= picturesBudget_) break;
        const auto it = images_.find(name);
        pictureBytes_ -= it->second->bytes();
        images_.erase(it);
        askHeapTrim();
    }
}

void CanvasRenderer::evict() {
    // What the last frame drew is never dropped: its list still points at it.
    dropCounted(derived_, derivedBytes_, [this](const auto& d) { return d.lastUsed + kKeepCopiesFrames < frame_; });
    // A group's picture serves while its clip plays; it goes with it (5-8 MiB for a popup's window).
    std::erase_if(groupPictures_, [this](const auto& g) { return g->lastUsed + 2 < frame_; });
    if (frame_ % 60 != 0 && texts_.size() < kTextsKept) return;
    const auto drop = [this](auto& cache, std::size_t& bytes, std::size_t limit) {
        dropCounted(cache, bytes, [&](const auto& entry) {
            return entry.lastUsed + 1 < frame_ && (entry.lastUsed + kKeepFrames < frame_ || cache.size() > limit);
        });
    };
    drop(texts_, textBytes_, kTextsKept);
    drop(shapes_, shapeBytes_, SIZE_MAX);
}

std::size_t CanvasRenderer::cacheBytes() const {
    std::size_t groups = 0;
    for (const auto& g : groupPictures_) groups += g->picture->bytes();
    return derivedBytes_ + shapeBytes_ + textBytes_ + groups;
}

void CanvasRenderer::keepCachesInBudget() {
    // Looked at again once the caches have grown a sixteenth of the budget past where the last
    // look left them (what the frames draw may alone be over it), and brought an eighth under
    // it: a look walks every cache, too much for each frame that makes a text.
    const std::size_t held = cacheBytes();
    if (held <= std::max(cachesBudget_, cachesLooked_ + cachesBudget_ / 16)) {
        cachesLooked_ = std::min(cachesLooked_, held);
        return;
    }
    const std::size_t target = cachesBudget_ - cachesBudget_ / 8;
    // The age that covers the excess, least lately drawn first; everything that old goes, from
    // every cache. What the last frame drew is never a candidate: its operations point at it.
    std::vector<std::pair<std::uint64_t, std::size_t>> byAge;
    const auto candidates = [&](const auto& cache) {
        for (const auto& [key, entry] : cache) {
            if (entry->lastUsed + 1 < frame_) byAge.emplace_back(entry->lastUsed, entry->bytes());
        }
    };
    candidates(derived_);
    candidates(shapes_);
    candidates(texts_);
    for (const auto& g : groupPictures_) {
        if (g->lastUsed + 1 < frame_) byAge.emplace_back(g->lastUsed, g->picture->bytes());
    }
    if (byAge.empty()) {
        cachesLooked_ = held;
        return;
    }
    std::sort(byAge.begin(), byAge.end());
    std::size_t freed = 0;
    std::uint64_t upTo = 0;
    for (const auto& [lastUsed, bytes] : byAge) {
        if (held - freed <= target) break;
        freed += bytes;
        upTo = lastUsed;
    }
    const auto old = [&](std::uint64_t lastUsed) { return lastUsed <= upTo && lastUsed + 1 < frame_; };
    const auto isOld = [&](const auto& entry) { return old(entry.lastUsed); };
    dropCounted(derived_, derivedBytes_, isOld);
    dropCounted(shapes_, shapeBytes_, isOld);
    dropCounted(texts_, textBytes_, isOld);
    std::erase_if(groupPictures_, [&](const auto& g) { return old(g->lastUsed); });
    cachesLooked_ = cacheBytes();
    if (freed > 0) askHeapTrim();
}

}  // namespace slots
