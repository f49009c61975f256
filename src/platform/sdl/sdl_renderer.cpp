#include "platform/sdl/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.hpp"

namespace slots {

namespace {

constexpr std::uint64_t kTextKeepFrames = 300;  // five seconds at 60 frames a second
constexpr std::size_t kTextCacheLimit = 4000;

SDL_Color toSdl(Color c, float opacity) {
    return {c.r, c.g, c.b, static_cast<Uint8>(std::clamp(std::lround(c.a * opacity), 0L, 255L))};
}

Color mix(Color a, Color b, float t) {
    const auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// The outline of a rounded rectangle, the same number of points for any radius so that an inner and
// an outer outline pair up into a border ring.
std::vector<Vec2> outline(const Rect& r, float radius, int segments) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -std::numbers::pi_v<float> / 2 + static_cast<float>(corner) * std::numbers::pi_v<float> / 2;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + static_cast<float>(i) / static_cast<float>(segments) * std::numbers::pi_v<float> / 2;
            points.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
    return points;
}

bool safeAssetName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir, std::filesystem::path assetsDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)), assetsDir_(std::move(assetsDir)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [name, img] : images_) SDL_DestroyTexture(img.texture);
    for (auto& [key, f] : fonts_) {
        if (f != nullptr) TTF_CloseFont(f);
    }
}

void SdlRenderer::drawRect(const Affine& world, const Rect& local, const Fill& fill, float opacity) {
    if (local.w <= 0 || local.h <= 0) return;
    const int segments = std::clamp(static_cast<int>(fill.cornerRadius / 3), 2, 12);
    const auto colourAt = [&](float y) {
        const Color c = fill.gradientTo ? mix(fill.color, *fill.gradientTo, (y - local.y) / local.h) : fill.color;
        return toSdl(c, opacity);
    };
    const auto vertex = [&](Vec2 p, SDL_Color c) {
        const Vec2 w = world.apply(p);
        return SDL_Vertex{{w.x, w.y}, c, {0, 0}};
    };

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    if (fill.color.a > 0 || (fill.gradientTo && fill.gradientTo->a > 0)) {
        const auto points = outline(local, fill.cornerRadius, segments);
        vertices.push_back(vertex(local.center(), colourAt(local.center().y)));
        for (const Vec2& p : points) vertices.push_back(vertex(p, colourAt(p.y)));
        const int n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    if (fill.borderWidth > 0 && fill.borderColor.a > 0) {
        const float bw = std::min(fill.borderWidth, std::min(local.w, local.h) * 0.5f);
        const auto outer = outline(local, fill.cornerRadius, segments);
        const auto inner = outline({local.x + bw, local.y + bw, local.w - 2 * bw, local.h - 2 * bw},
                                   std::max(0.0f, fill.cornerRadius - bw), segments);
        const SDL_Color c = toSdl(fill.borderColor, opacity);
        const int base = static_cast<int>(vertices.size());
        const int n = static_cast<int>(outer.size());
        for (int i = 0; i < n; ++i) {
            vertices.push_back(vertex(outer[static_cast<std::size_t>(i)], c));
            vertices.push_back(vertex(inner[static_cast<std::size_t>(i)], c));
        }
        for (int i = 0; i < n; ++i) {
            const int a = base + 2 * i;
            const int b = base + 2 * ((i + 1) % n);
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    if (indices.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::drawImage(const Affine& world, const Rect& local, std::string_view name, Color tint,
                            float opacity, const NineSlice* slice) {
    const Image* img = image(name);
    if (img == nullptr || local.w <= 0 || local.h <= 0) return;
    const SDL_Color c = toSdl(tint, opacity);
    float xs[4] = {local.x, local.x, local.x + local.w, local.x + local.w};
    float ys[4] = {local.y, local.y, local.y + local.h, local.y + local.h};
    float us[4] = {0, 0, 1, 1};
    float vs[4] = {0, 0, 1, 1};
    int cells = 1;
    if (slice != nullptr) {
        const float l = std::min(slice->left, local.w * 0.5f), r = std::min(slice->right, local.w * 0.5f);
        const float t = std::min(slice->top, local.h * 0.5f), b = std::min(slice->bottom, local.h * 0.5f);
        xs[1] = local.x + l;
        xs[2] = local.x + local.w - r;
        ys[1] = local.y + t;
        ys[2] = local.y + local.h - b;
        us[1] = slice->left / static_cast<float>(img->w);
        us[2] = 1 - slice->right / static_cast<float>(img->w);
        vs[1] = slice->top / static_cast<float>(img->h);
        vs[2] = 1 - slice->bottom / static_cast<float>(img->h);
        cells = 3;
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const int first = slice != nullptr ? 0 : 1;
    for (int row = first; row < first + cells; ++row) {
        for (int col = first; col < first + cells; ++col) {
            const int base = static_cast<int>(vertices.size());
            const auto add = [&](int ci, int ri) {
                const Vec2 p = world.apply({xs[ci], ys[ri]});
                vertices.push_back({{p.x, p.y}, c, {us[ci], vs[ri]}});
            };
            const int c0 = slice != nullptr ? col : 0, c1 = slice != nullptr ? col + 1 : 3;
            const int r0 = slice != nullptr ? row : 0, r1 = slice != nullptr ? row + 1 : 3;
            add(c0, r0);
            add(c1, r0);
            add(c1, r1);
            add(c0, r1);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    SDL_RenderGeometry(renderer_, img->texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::drawText(const Affine& world, Vec2 origin, std::string_view s, const TextStyle& style,
                           float opacity) {
    const TextTexture* t = text(s, style);
    if (t == nullptr) return;
    const SDL_Color c = toSdl(style.color, opacity);
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    const Vec2 corners[4] = {world.apply(origin), world.apply({origin.x + w, origin.y}),
                             world.apply({origin.x + w, origin.y + h}), world.apply({origin.x, origin.y + h})};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, c, {uv[i][0], uv[i][1]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t->texture, vertices, 4, indices, 6);
}

Vec2 SdlRenderer::measureText(std::string_view s, const TextStyle& style) {
    TTF_Font* f = font(style.size, style.bold, style.italic);
    if (f == nullptr || s.empty()) return {style.size * 0.55f * static_cast<float>(s.size()), style.size * 1.2f};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontHeight(f))};
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> SdlRenderer::textureSize(std::string_view name) {
    const Image* img = image(name);
    if (img == nullptr) return std::nullopt;
    return Vec2{static_cast<float>(img->w), static_cast<float>(img->h)};
}

void SdlRenderer::pushClip(const Rect& design) {
    clips_.push_back(clips_.empty() ? design : clips_.back().intersect(design));
    applyClip();
}

void SdlRenderer::popClip() {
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
                        std::max(1, static_cast<int>(std::ceil(r.w))), std::max(1, static_cast<int>(std::ceil(r.h)))};
    SDL_Rect clipped = r.w <= 0 || r.h <= 0 ? SDL_Rect{-10, -10, 1, 1} : rect;
    SDL_RenderSetClipRect(renderer_, &clipped);
}

void SdlRenderer::endFrame() {
    ++frame_;
    if (!clips_.empty()) {
        clips_.clear();
        applyClip();
    }
    if (frame_ % 60 != 0 && texts_.size() < kTextCacheLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + kTextKeepFrames < frame_ || texts_.size() > kTextCacheLimit) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

TTF_Font* SdlRenderer::font(float size, bool bold, bool italic) {
    const int points = std::clamp(static_cast<int>(std::lround(size)), 4, 400);
    const auto key = std::make_tuple(points, bold, italic);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const char* file = bold ? (italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                            : (italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont((fontDir_ / file).string().c_str(), points);
    if (f == nullptr && !fontWarned_) {
        fontWarned_ = true;
        log::error("sdl: cannot open the font " + (fontDir_ / file).string() + ": " + TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

const SdlRenderer::TextTexture* SdlRenderer::text(std::string_view s, const TextStyle& style) {
    if (s.empty()) return nullptr;
    TextKey key{std::string(s), static_cast<int>(std::lround(style.size)), style.bold, style.italic};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(style.size, style.bold, style.italic);
    if (f == nullptr) return nullptr;
    // White glyphs, coloured per draw by the vertex colour, so one texture serves every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, std::get<0>(key).c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextTexture t{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(std::move(key), t).first->second;
}

const SdlRenderer::Image* SdlRenderer::image(std::string_view name) {
    if (const auto it = images_.find(name); it != images_.end()) return &it->second;
    if (missing_.contains(name)) return nullptr;
    std::string file(name);
    if (!file.ends_with(".png")) file += ".png";
    SDL_Surface* surface = safeAssetName(name) ? IMG_Load((assetsDir_ / file).string().c_str()) : nullptr;
    SDL_Texture* texture = surface != nullptr ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (texture == nullptr) {
        // Logged once: a missing picture must not flood the log every frame.
        log::warn("sdl: no image \"" + std::string(name) + "\" (" + (assetsDir_ / file).string() + ")");
        if (surface != nullptr) SDL_FreeSurface(surface);
        missing_.emplace(name);
        return nullptr;
    }
    Image img{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &images_.emplace(std::string(name), img).first->second;
}

}  // namespace slots
