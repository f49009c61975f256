/*
 * Draws rectangles, pictures and text through an SDL renderer, keeping the textures it makes in
 * caches for text, shapes and images. Most drawing ends in drawQuad, which picks the cheapest
 * route for the transform: a blit or fill when upright, one rotated copy when turned, and
 * triangles otherwise. Pictures are decoded ahead through preload or on first use. endFrame has to
 * run once per frame, since it advances the frame counter that ages text and shapes, takes in
 * finished pictures and drops leftover clips.
 */
#include "platform/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/core/asset_arrival.hpp"
#include "platform/core/log.hpp"
#include "platform/sdl/shape_raster.hpp"

namespace slots {

namespace {

constexpr std::uint64_t kTextKeepFrames = 300;  // five seconds at 60 frames a second
constexpr std::size_t kTextCacheLimit = 4000;

// Opacity scales only the alpha: 200 at 0.5 becomes 100. The clamp keeps an opacity above 1 from
// wrapping round in the 8-bit channel, as 306 would become 50.
SDL_Color toSdl(Color c, float opacity) {
    return {c.r, c.g, c.b, static_cast<Uint8>(std::clamp(std::lround(c.a * opacity), 0L, 255L))};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir,
                         std::filesystem::path assetsDir)
    : renderer_(renderer), fonts_(std::move(fontDir)), assetsDir_(std::move(assetsDir)) {
    // Blending is the resting state of the renderer. Code that switches it off for an opaque fill
    // must switch it back on afterwards.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL frees a renderer's textures together with the renderer, so this object must be destroyed
// before the SDL_Renderer it was given, which it does not destroy itself.
SdlRenderer::~SdlRenderer() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : shapes_) SDL_DestroyTexture(t.texture);
    for (auto& [name, img] : images_) SDL_DestroyTexture(img.texture);
}

void SdlRenderer::drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) {
    if (local.w <= 0 || local.h <= 0) return;
    // One colour, square corners and no visible border need no texture, just a single fill.
    const bool plain =
        fill.cornerRadius <= 0 && !fill.gradientTo && (fill.borderWidth <= 0 || fill.borderColor.a == 0);
    if (plain) {
        if (fill.color.a == 0) return;
        drawQuad(nullptr, world, local, fill.color, opacity);
        return;
    }
    const bool bordered = fill.borderWidth > 0 && fill.borderColor.a > 0;
    // With no border to see, a transparent first colour still has to be drawn when the gradient's
    // second colour is visible.
    if (!bordered && fill.color.a == 0 && (!fill.gradientTo || fill.gradientTo->a == 0)) return;
    const bool upright = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
    // Only gradients get this far without a border or rounded corners, and upright they are filled
    // straight onto the target without a cached texture.
    if (upright && !bordered && fill.cornerRadius <= 0) {
        drawGradientRows(world, local, fill, opacity);
        return;
    }
    // Rasterised at its own size: at rest (scale 1) that is pixel for pixel on the canvas, and while
    // a clip scales a popup the same texture is stretched instead of being redrawn every frame.
    const int w = std::clamp(static_cast<int>(std::lround(local.w)), 1, 2048);
    const int h = std::clamp(static_cast<int>(std::lround(local.h)), 1, 2048);
    // Everything that changes the rasterised pixels belongs in the key. Opacity stays out because
    // it is applied at draw time, so a fading popup keeps using one texture. Without a border
    // width the border colour is stored as 0, so that shapes that differ only in an unused colour
    // share an entry.
    const ShapeKey key{w,
                       h,
                       packColor(fill.color),
                       fill.gradientTo ? packColor(*fill.gradientTo) : packColor(fill.color),
                       static_cast<int>(std::lround(fill.cornerRadius)),
                       static_cast<int>(std::lround(fill.borderWidth)),
                       fill.borderWidth > 0 ? packColor(fill.borderColor) : 0u};
    if (const TextTexture* t = shape(key)) drawQuad(t, world, local, Color{}, opacity);
}

// Each band arrives as whole pixels and is filled in one colour. An opaque band overwrites what is
// below it, and blending is restored before the next band, which may be translucent.
void SdlRenderer::drawGradientRows(const Affine& world, const Rect& local, const Fill& fill, float opacity) {
    forEachGradientBand(world, local, fill.color, fill.gradientTo.value_or(fill.color),
                        [&](int x0, int y0, int x1, int y1, Color c) {
                            const SDL_Color sdl = toSdl(c, opacity);
                            if (sdl.a == 0) return;
                            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
                            SDL_SetRenderDrawColor(renderer_, sdl.r, sdl.g, sdl.b, sdl.a);
                            if (sdl.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                            SDL_RenderFillRect(renderer_, &dst);
                            if (sdl.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                        });
}

// Draws a texture, or a plain fill when t is null, over the transformed rectangle. The colour
// tints a texture through its colour and alpha modulation, which is how white glyphs take on the
// colour of their text.
void SdlRenderer::drawQuad(const TextTexture* t, const Affine& world, const Rect& local, Color color,
                           float opacity) {
    const SDL_Color c = toSdl(color, opacity);
    SDL_Texture* texture = t != nullptr ? t->texture : nullptr;
    // Clockwise from the top left. While the quad is upright, corners 0 and 2 alone describe it.
    const Vec2 corners[4] = {world.apply({local.x, local.y}), world.apply({local.x + local.w, local.y}),
                             world.apply({local.x + local.w, local.y + local.h}),
                             world.apply({local.x, local.y + local.h})};
    if (world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0) {
        // Upright and unflipped, the common case: a plain blit or fill, much faster than triangles
        // in the software renderer.
        if (texture != nullptr) {
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            copyBands(*t, {corners[0].x, corners[0].y, corners[2].x, corners[2].y}, c);
        } else {
            const SDL_FRect dst{corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                                corners[2].y - corners[0].y};
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            // An opaque fill replaces what is under it; the software renderer blends every pixel of
            // a fill in blend mode, even at full alpha, at many times the cost.
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &dst);
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    // copyBands may leave the texture with blending off when its last pieces are empty, so the
    // mode is set again before a turned copy.
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // What goes on to the triangles is a fill without a texture, or a textured quad that is skewed
    // or mirrored.
    if (texture != nullptr && copyRotated(texture, corners, c)) return;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, c, {uv[i][0], uv[i][1]}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

// A turned (and possibly scaled) picture as one rotated copy. The software renderer maps textures
// onto large triangles wrongly (a wheel turning showed a zoomed part of its picture), while its
// rotated copy is exact. Skewed or mirrored quads are left to the triangles.
bool SdlRenderer::copyRotated(SDL_Texture* texture, const Vec2 (&corners)[4], SDL_Color c) {
    const float ux = corners[1].x - corners[0].x, uy = corners[1].y - corners[0].y;
    const float vx = corners[3].x - corners[0].x, vy = corners[3].y - corners[0].y;
    const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    if (w < 0.5f || h < 0.5f) return true;  // nothing to see
    // The dot product divided by both lengths is the cosine of the corner's angle, so this accepts
    // a deviation from a right angle of about 0.06 degrees, enough to absorb float rounding.
    const bool square = std::abs(ux * vx + uy * vy) <= 1e-3f * w * h;
    // The cross product changes sign when the picture is mirrored: edges (10, 0) and (0, 10) give
    // 100, while (-10, 0) and (0, 10) give -100.
    const bool unflipped = ux * vy - uy * vx > 0;
    if (!square || !unflipped) return false;
    // SDL turns the copy about the centre of its rectangle, so the unturned rectangle is laid
    // around the quad's centre. A 20 by 10 picture turned by 90 degrees with corners 0 and 2 at
    // (10, 0) and (0, 20) has its centre at (5, 10), and dst starts at (-5, 5).
    const float cx = (corners[0].x + corners[2].x) * 0.5f, cy = (corners[0].y + corners[2].y) * 0.5f;
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const double degrees =
        std::atan2(static_cast<double>(uy), static_cast<double>(ux)) * 180.0 / std::numbers::pi;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
    return true;
}

void SdlRenderer::copyBands(const TextTexture& t, const std::array<float, 4>& dst, SDL_Color c) {
    // Three bands of rows, the middle one split into three columns: only the opaque centre is
    // copied without blending. The edges are rounded once, so the pieces meet without a gap or an
    // overlap at any position and scale. A faded texture blends everywhere.
    const bool solid = c.a == 255 && t.opaqueBottom > t.opaqueTop && t.opaqueRight > t.opaqueLeft;
    // A texture of 100 by 40 that is opaque in columns 10 to 90 and rows 10 to 30 gives rows 0,
    // 10, 30, 40 and columns 0, 10, 90, 100. That makes five copies, with the 80 by 20 centre
    // unblended.
    const int rows[4] = {0, solid ? t.opaqueTop : t.h, solid ? t.opaqueBottom : t.h, t.h};
    const int cols[4] = {0, solid ? t.opaqueLeft : 0, solid ? t.opaqueRight : 0, t.w};
    const float scaleY = (dst[3] - dst[1]) / static_cast<float>(t.h);
    const float scaleX = (dst[2] - dst[0]) / static_cast<float>(t.w);
    // Neighbouring pieces ask for the same edge and so get the same rounded pixel. Rounding a
    // position and a width separately could leave a seam.
    const auto edgeX = [&](int col) {
        return static_cast<int>(std::lround(dst[0] + static_cast<float>(cols[col]) * scaleX));
    };
    const auto edgeY = [&](int row) {
        return static_cast<int>(std::lround(dst[1] + static_cast<float>(rows[row]) * scaleY));
    };
    // Copies columns col to lastCol of one band. A piece is skipped when it is empty in the
    // texture or when scaling down has rounded it away on the target.
    const auto copy = [&](int row, int col, int lastCol, bool blend) {
        const int x0 = edgeX(col), x1 = edgeX(lastCol + 1), y0 = edgeY(row), y1 = edgeY(row + 1);
        if (rows[row + 1] <= rows[row] || cols[lastCol + 1] <= cols[col] || x1 <= x0 || y1 <= y0) return;
        SDL_SetTextureBlendMode(t.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect src{cols[col], rows[row], cols[lastCol + 1] - cols[col], rows[row + 1] - rows[row]};
        const SDL_Rect out{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopy(renderer_, t.texture, &src, &out);
    };
    copy(0, 0, 2, true);
    copy(1, 0, 0, true);
    copy(1, 1, 1, false);
    copy(1, 2, 2, true);
    copy(2, 0, 2, true);
}

// Returns the cached texture for the key, rasterising it on first use, or null if SDL cannot
// create the surface or texture. A failure is not remembered, so the next draw tries again. The
// pointer must not be kept across endFrame, which may destroy the texture.
const SdlRenderer::TextTexture* SdlRenderer::shape(const ShapeKey& key) {
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // The names follow the order in which drawRect fills the key, so the two have to change
    // together.
    const auto [w, h, top, bottom, radiusPx, borderPx, border] = key;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_LockSurface(surface);
    // The canvas's own pixel format, so the software renderer blits without converting.
    const PixelRect solid = rasterizeShape(
        {w, h, unpackColor(top), unpackColor(bottom), radiusPx, borderPx, unpackColor(border)},
        static_cast<std::uint32_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch), false);
    SDL_UnlockSurface(surface);
    // The texture gets its own copy of the pixels, so the surface can be freed whether or not this
    // succeeds.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The rasteriser's solid area goes in as top, bottom, left, right, the order of the fields,
    // and lets copyBands copy the centre without blending. The four zeros leave the clear area
    // empty.
    return &shapes_
                .emplace(key, TextTexture{texture, w, h, frame_, solid.top, solid.bottom, solid.left,
                                          solid.right, 0, 0, 0, 0})
                .first->second;
}

void SdlRenderer::drawImage(const Affine& world, const Rect& local, std::string_view name, Color tint,
                            float opacity, const NineSlice* slice) {
    // Null for a picture that is missing or still arriving; nothing is drawn for it in this frame.
    const Image* img = image(name);
    if (img == nullptr || local.w <= 0 || local.h <= 0) return;
    if (slice == nullptr) {
        drawQuad(img, world, local, tint, opacity);
        return;
    }
    // From here on the picture is sliced: upright it becomes plain copies, turned or skewed it
    // becomes one mesh of nine cells.
    const SDL_Color c = toSdl(tint, opacity);
    if (world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0) {
        drawSlices(*img, world, local, *slice, c);
        return;
    }
    SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_BLEND);
    float xs[4] = {local.x, local.x, local.x + local.w, local.x + local.w};
    float ys[4] = {local.y, local.y, local.y + local.h, local.y + local.h};
    float us[4] = {0, 0, 1, 1};
    float vs[4] = {0, 0, 1, 1};
    int cells = 1;
    if (slice != nullptr) {
        // Borders are held to half the rectangle so that opposite ones cannot cross. Borders of 40
        // in a width of 60 become 30 each and leave the middle column without width.
        const float l = std::min(slice->left, local.w * 0.5f), r = std::min(slice->right, local.w * 0.5f);
        const float t = std::min(slice->top, local.h * 0.5f), b = std::min(slice->bottom, local.h * 0.5f);
        xs[1] = local.x + l;
        xs[2] = local.x + local.w - r;
        ys[1] = local.y + t;
        ys[2] = local.y + local.h - b;
        // The texture keeps the full border, so a corner that had to shrink is squeezed, not
        // cropped. A border of 40 in a picture 200 wide ends at 0.2.
        us[1] = slice->left / static_cast<float>(img->w);
        us[2] = 1 - slice->right / static_cast<float>(img->w);
        vs[1] = slice->top / static_cast<float>(img->h);
        vs[2] = 1 - slice->bottom / static_cast<float>(img->h);
        cells = 3;
    }
    // Fixed arrays: images are drawn every frame and must not allocate.
    std::array<SDL_Vertex, 36> vertices{};
    std::array<int, 54> indices{};
    int vertexCount = 0, indexCount = 0;
    const int first = slice != nullptr ? 0 : 1;
    for (int row = first; row < first + cells; ++row) {
        for (int col = first; col < first + cells; ++col) {
            // Indices count from the cell's first vertex. Cells do not share vertices; they meet
            // because neighbours transform the same xs and ys.
            const int base = vertexCount;
            const auto add = [&](int ci, int ri) {
                const Vec2 p = world.apply({xs[ci], ys[ri]});
                vertices[static_cast<std::size_t>(vertexCount++)] = {{p.x, p.y}, c, {us[ci], vs[ri]}};
            };
            const int c0 = slice != nullptr ? col : 0, c1 = slice != nullptr ? col + 1 : 3;
            const int r0 = slice != nullptr ? row : 0, r1 = slice != nullptr ? row + 1 : 3;
            add(c0, r0);
            add(c1, r0);
            add(c1, r1);
            add(c0, r1);
            for (const int i : {base, base + 1, base + 2, base, base + 2, base + 3})
                indices[static_cast<std::size_t>(indexCount++)] = i;
        }
    }
    SDL_RenderGeometry(renderer_, img->texture, vertices.data(), vertexCount, indices.data(), indexCount);
}

void SdlRenderer::drawSlices(const Image& img, const Affine& world, const Rect& local, const NineSlice& slice,
                             SDL_Color c) {
    // Upright, the nine cells are nine copies: the software renderer fills triangles many times
    // slower. Edges are rounded once, so neighbouring cells meet exactly.
    const float l = std::min(slice.left, local.w * 0.5f), r = std::min(slice.right, local.w * 0.5f);
    const float t = std::min(slice.top, local.h * 0.5f), b = std::min(slice.bottom, local.h * 0.5f);
    // Upright, the four points along the diagonal hold every column and row edge of the grid.
    const Vec2 p0 = world.apply({local.x, local.y}), p1 = world.apply({local.x + l, local.y + t});
    const Vec2 p2 = world.apply({local.x + local.w - r, local.y + local.h - b});
    const Vec2 p3 = world.apply({local.x + local.w, local.y + local.h});
    const int xs[4] = {static_cast<int>(std::lround(p0.x)), static_cast<int>(std::lround(p1.x)),
                       static_cast<int>(std::lround(p2.x)), static_cast<int>(std::lround(p3.x))};
    const int ys[4] = {static_cast<int>(std::lround(p0.y)), static_cast<int>(std::lround(p1.y)),
                       static_cast<int>(std::lround(p2.y)), static_cast<int>(std::lround(p3.y))};
    // Source insets are whole pixels kept within the picture, since SDL_Rect holds integers.
    // Borders of 20 in a picture 100 wide give the source columns 0, 20, 80, 100.
    const auto inset = [](float v, int size) {
        return std::clamp(static_cast<int>(std::lround(v)), 0, size);
    };
    const int us[4] = {0, inset(slice.left, img.w), img.w - inset(slice.right, img.w), img.w};
    const int vs[4] = {0, inset(slice.top, img.h), img.h - inset(slice.bottom, img.h), img.h};
    // The middle cell can be left out when it would show nothing: either the whole draw has zero
    // alpha, or the cell lies entirely within the picture's known transparent area. For a hollow
    // frame this saves what is often the largest copy.
    const bool clearCentre = c.a == 0 || (img.clearRight > img.clearLeft && img.clearBottom > img.clearTop &&
                                          us[1] >= img.clearLeft && us[2] <= img.clearRight &&
                                          vs[1] >= img.clearTop && vs[2] <= img.clearBottom);
    SDL_SetTextureColorMod(img.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(img.texture, c.a);
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && clearCentre) continue;
            const SDL_Rect src{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            const SDL_Rect out{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A rectangle no larger than its borders has no room for a middle row or column, and
            // such cells are skipped.
            if (src.w <= 0 || src.h <= 0 || out.w <= 0 || out.h <= 0) continue;
            SDL_RenderCopy(renderer_, img.texture, &src, &out);
        }
    }
}

void SdlRenderer::drawText(const Affine& world, Vec2 origin, std::string_view s, const TextStyle& style,
                           float opacity) {
    // Null for an empty string or a failed render, and then nothing is drawn.
    const TextTexture* t = text(s, style);
    if (t == nullptr) return;
    // The box has the size of the texture, so text is not stretched unless the transform scales
    // it; origin is its top left corner.
    drawQuad(t, world, {origin.x, origin.y, static_cast<float>(t->w), static_cast<float>(t->h)}, style.color,
             opacity);
}

Vec2 SdlRenderer::measureText(std::string_view s, const TextStyle& style) {
    // Texts are measured every frame they are laid out; the texture drawn last frame knows its size.
    setLookup(s, style);
    if (const auto it = texts_.find(lookup_); it != texts_.end()) {
        return {static_cast<float>(it->second.w), static_cast<float>(it->second.h)};
    }
    // Without a texture the font is asked, and none is created. Measuring does not refresh
    // lastUsed either, so a text that is measured but not drawn still ages out.
    return fonts_.measure(std::get<0>(lookup_), style);
}

// Goes through image, so asking for a size can decode the picture and create its texture. The
// result is empty while the picture is unavailable.
std::optional<Vec2> SdlRenderer::textureSize(std::string_view name) {
    const Image* img = image(name);
    if (img == nullptr) return std::nullopt;
    return Vec2{static_cast<float>(img->w), static_cast<float>(img->h)};
}

void SdlRenderer::pushClip(const Rect& design) {
    // Each entry is already cut to the one before it, so the top of the stack is the whole clip
    // and a nested clip cannot reach outside its parent.
    clips_.push_back(clips_.empty() ? design : clips_.back().intersect(design));
    applyClip();
}

void SdlRenderer::popClip() {
    // A pop without a matching push is tolerated and leaves clipping off.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // An empty clip must draw nothing; SDL reads a zero-sized rectangle as "no clipping".
    const SDL_Rect rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                        std::max(1, static_cast<int>(std::ceil(r.w))),
                        std::max(1, static_cast<int>(std::ceil(r.h)))};
    // An empty clip becomes one pixel outside the target, at (-10, -10).
    SDL_Rect clipped = r.w <= 0 || r.h <= 0 ? SDL_Rect{-10, -10, 1, 1} : rect;
    SDL_RenderSetClipRect(renderer_, &clipped);
}

void SdlRenderer::endFrame() {
    for (DecodedPicture& picture : decoder_.takeFinished()) {
        // image may have loaded the picture in the meantime. A second texture under the same name
        // would be refused by emplace and then never destroyed.
        if (!images_.contains(picture.name)) (void)addImage(std::move(picture));
    }
    ++frame_;
    // A clip left pushed by this frame must not cut the next one.
    if (!clips_.empty()) {
        clips_.clear();
        applyClip();
    }
    if (frame_ % 60 == 0) {
        for (auto it = shapes_.begin(); it != shapes_.end();) {
            // A shape last drawn in frame 100 may go once the counter passes 400, and the sweep
            // that removes it is the one at frame 420.
            if (it->second.lastUsed + kTextKeepFrames < frame_) {
                SDL_DestroyTexture(it->second.texture);
                it = shapes_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Texts are swept every 60 frames like shapes, and also in any frame that ends with the cache
    // at its limit.
    if (frame_ % 60 != 0 && texts_.size() < kTextCacheLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Above the limit, age no longer matters: with 4010 recent texts, the first ten met in
        // iteration order go and 4000 stay.
        if (it->second.lastUsed + kTextKeepFrames < frame_ || texts_.size() > kTextCacheLimit) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the one reused key, whose string keeps its capacity, so looking up a cached text normally
// allocates nothing. Each call overwrites the last key. Colour is not part of it, because the
// glyphs are white and tinted when drawn.
void SdlRenderer::setLookup(std::string_view s, const TextStyle& style) {
    std::get<0>(lookup_).assign(s);
    std::get<1>(lookup_) = static_cast<int>(std::lround(style.size));
    std::get<2>(lookup_) = style.bold;
    std::get<3>(lookup_) = style.italic;
}

// Finds or renders the texture for a text and marks it as used in this frame. As with shape, the
// pointer must not outlive endFrame.
const SdlRenderer::TextTexture* SdlRenderer::text(std::string_view s, const TextStyle& style) {
    if (s.empty()) return nullptr;
    setLookup(s, style);
    if (auto it = texts_.find(lookup_); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // White glyphs, coloured per draw by the vertex colour, so one texture serves every colour.
    const SurfacePtr surface = fonts_.render(std::get<0>(lookup_), style);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    // The empty opaque area makes copyBands blend the whole texture, which glyphs with soft edges
    // need.
    TextTexture t{texture, surface->w, surface->h, frame_, 0, 0, 0, 0, 0, 0, 0, 0};
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(lookup_, t).first->second;
}

std::filesystem::path SdlRenderer::imageFile(std::string_view name) const {
    return pictureFile(assetsDir_, name);
}

// Requests a picture that is neither loaded nor known to be missing. Its texture is made later, by
// endFrame once it has finished or by image if it is drawn sooner.
void SdlRenderer::preload(std::string_view name) {
    if (images_.contains(name) || missing_.contains(name) || !safeAssetName(name)) return;
    decoder_.request(std::string(name), imageFile(name));
}

const SdlRenderer::Image* SdlRenderer::image(std::string_view name) {
    if (const auto it = images_.find(name); it != images_.end()) return &it->second;
    if (missing_.contains(name)) return nullptr;
    // A refused name is passed on without a surface, so no file is decoded for it.
    if (!safeAssetName(name)) return addImage({std::string(name), nullptr, {}, {}});
    // A picture already requested is taken from the decoder instead of being decoded a second
    // time; any other is decoded here, within the draw call.
    return addImage(decoder_.requested(name) ? decoder_.take(name)
                                             : decodePicture(std::string(name), imageFile(name)));
}

// Turns a decoded picture into a cached texture, for both image and endFrame. Null means there is
// nothing to draw yet or at all.
const SdlRenderer::Image* SdlRenderer::addImage(DecodedPicture picture) {
    SDL_Texture* texture =
        picture.surface != nullptr ? SDL_CreateTextureFromSurface(renderer_, picture.surface.get()) : nullptr;
    // A picture still on its way is asked for again on a later frame, and shows once it is in.
    if (texture == nullptr && assetArriving(imageFile(picture.name))) return nullptr;
    if (texture == nullptr) {
        // Logged once: a missing picture must not flood the log every frame.
        log::warn("sdl: no image \"" + picture.name + "\" (" + imageFile(picture.name).string() + ")");
        // The name is moved away here, so the log line above has to come first.
        missing_.emplace(std::move(picture.name));
        return nullptr;
    }
    const PixelRect& solid = picture.opaque;
    const PixelRect& clear = picture.clear;
    // The values follow the field order: the opaque area for copyBands, then the clear area for
    // drawSlices. lastUsed stays 0 because endFrame does not age images.
    Image img{texture,   picture.surface->w, picture.surface->h, 0,
              solid.top, solid.bottom,       solid.left,         solid.right,
              clear.top, clear.bottom,       clear.left,         clear.right};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &images_.emplace(std::move(picture.name), img).first->second;
}

}  // namespace slots
