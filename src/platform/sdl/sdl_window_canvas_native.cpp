#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/texture_preload.hpp"
#include "platform/sdl/canvas_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/x11_presenter.hpp"

// The window's side of the game's software canvas: presenting it through the window's surface and
// taking screenshots of it. Desktop only; a page draws through WebGL.

namespace slots {

void SdlWindow::openCanvas(const WindowOptions& options) {
    software_ = {
        new CanvasRenderer(static_cast<int>(Stage::kDesignSize.x), static_cast<int>(Stage::kDesignSize.y),
                           options.fontDir, options.assetsDir),
        [](CanvasRenderer* canvas) { delete canvas; }};
    setTexturePreloader([drawer = software_.get()](std::string_view texture) { drawer->preload(texture); });
    if (headless_) return;
    std::string why;
    std::unique_ptr<X11Presenter> x11 = X11Presenter::open(window_, why);
    if (x11 == nullptr) {
        log::info("sdl: presenting through SDL's window surface: " + why);
        return;
    }
    x11_ = {x11.release(), [](X11Presenter* presenter) { delete presenter; }};
    // Drawn in the shared pixels, the canvas waits for the server to have read the last frame
    // only once this frame's update, tree walk and change search are done.
    software_->setBeforeWriting([this] {
        if (x11_ != nullptr && boundPixels_ != nullptr) x11_->waitUntilRead();
    });
}

Renderer& SdlWindow::canvasRenderer() {
    return *software_;
}

void SdlWindow::canvasBegin() {
    if (x11_ != nullptr) {
        bindShared();
    } else if (!headless_) {
        bindSurface();
    }
    software_->beginFrame();
}

void SdlWindow::canvasEnd() {
    software_->endFrame();
    if (x11_ != nullptr) {
        presentShared();
    } else if (!headless_) {
        presentSurface();
    }
}

double SdlWindow::canvasRedrawnShare() const {
    return software_->redrawnShare();
}

namespace {

// Window pixels [ax0, ax1) x [ay0, ay1) of a canvas shown `times` its size from window pixel
// (x0, y0): each canvas pixel becomes a square of `times` by `times`.
void repeatPixels(const CanvasRenderer& canvas, int times, int x0, int y0, std::uint32_t* out,
                  std::size_t pitch, int ax0, int ay0, int ax1, int ay1) {
    const auto row = [out, pitch](int y) {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(out) +
                                                static_cast<std::size_t>(y) * pitch);
    };
    for (int y = ay0; y < ay1; ++y) {
        std::uint32_t* to = row(y);
        if (y > ay0 && (y - y0) % times != 0) {
            // The canvas row is the one just written.
            std::memcpy(to + ax0, row(y - 1) + ax0, static_cast<std::size_t>(ax1 - ax0) * 4);
            continue;
        }
        const std::uint32_t* from =
            canvas.pixels() + static_cast<std::size_t>((y - y0) / times) * canvas.width();
        int x = ax0;
        int cx = (x - x0) / times;
        if (const int into = (x - x0) % times; into != 0) {
            // Begins inside a square: the rest of it first.
            for (int i = into; i < times && x < ax1; ++i) to[x++] = from[cx];
            ++cx;
        }
        if (times == 2) {
            // Two window pixels a store.
            for (; x + 2 <= ax1; x += 2, ++cx) {
                const std::uint64_t two = from[cx] | (static_cast<std::uint64_t>(from[cx]) << 32);
                std::memcpy(to + x, &two, 8);
            }
        } else {
            for (; x + times <= ax1; x += times, ++cx) std::fill_n(to + x, times, from[cx]);
        }
        for (; x < ax1; ++x) to[x] = from[cx];
    }
}

}  // namespace

void SdlWindow::letterboxCanvas(std::uint32_t* out, std::size_t pitch, int w, int h, bool whole,
                                std::vector<SDL_Rect>* touched) {
    const CanvasRenderer& canvas = *software_;
    const Rect box = letterboxIn({static_cast<float>(w), static_cast<float>(h)}, Stage::kDesignSize);
    // The canvas covers whole window pixels [x0, x1) x [y0, y1); the rest are the bars.
    const int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
    const int x1 = static_cast<int>(std::lround(box.x + box.w)),
              y1 = static_cast<int>(std::lround(box.y + box.h));
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, out, static_cast<int>(pitch));
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, canvas.width(), canvas.height(),
                                                      const_cast<std::uint32_t*>(canvas.pixels()),
                                                      static_cast<int>(canvas.pitch()));
    const double kx = static_cast<double>(canvas.width()) / (x1 - x0);
    const double ky = static_cast<double>(canvas.height()) / (y1 - y0);
    const bool same = x1 - x0 == canvas.width() && y1 - y0 == canvas.height();
    // A window a whole multiple of the canvas's size (3840x2160) repeats each canvas pixel into a
    // square of window pixels, the same ones pixman's nearest sampling picks, written here directly.
    const int times = (x1 - x0) % canvas.width() == 0 &&
                              (x1 - x0) / canvas.width() == (y1 - y0) / canvas.height() &&
                              (y1 - y0) % canvas.height() == 0
                          ? (x1 - x0) / canvas.width()
                          : 0;
    if (!same) {
        // Window pixel x shows the canvas at (x + 0.5 - x0) * kx: the transform takes window
        // coordinates, as each area is composited from its own corner on both sides.
        pixman_f_transform_t f;
        pixman_f_transform_init_scale(&f, kx, ky);
        f.m[0][2] = -x0 * kx;
        f.m[1][2] = -y0 * ky;
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(source, &t);
        // Whole multiples are pixel doubling, crisp and cheapest; other sizes are blended.
        const bool doubling =
            std::abs(1 / kx - std::round(1 / kx)) < 1e-9 && std::abs(1 / ky - std::round(1 / ky)) < 1e-9;
        pixman_image_set_filter(source, doubling ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
                                0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    }
    const auto copy = [&](int ax0, int ay0, int ax1, int ay1) {
        ax0 = std::max(ax0, x0);
        ay0 = std::max(ay0, y0);
        ax1 = std::min(ax1, x1);
        ay1 = std::min(ay1, y1);
        if (ax1 <= ax0 || ay1 <= ay0) return;
        if (times > 1) {
            repeatPixels(canvas, times, x0, y0, out, pitch, ax0, ay0, ax1, ay1);
        } else if (same) {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, ax0 - x0, ay0 - y0, 0, 0, ax0,
                                     ay0, ax1 - ax0, ay1 - ay0);
        } else {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, ax0, ay0, 0, 0, ax0, ay0,
                                     ax1 - ax0, ay1 - ay0);
        }
        if (touched != nullptr) touched->push_back({ax0, ay0, ax1 - ax0, ay1 - ay0});
    };
    if (whole) {
        const pixman_color_t black{0, 0, 0, 0xFFFF};
        const pixman_box32_t bars[4] = {{0, 0, w, y0}, {0, y1, w, h}, {0, y0, x0, y1}, {x1, y0, w, y1}};
        for (const pixman_box32_t& bar : bars) {
            if (bar.x2 > bar.x1 && bar.y2 > bar.y1)
                pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &black, 1, &bar);
        }
        copy(x0, y0, x1, y1);
        if (touched != nullptr) {
            touched->clear();
            touched->push_back({0, 0, w, h});
        }
    } else {
        for (const PixelBox& b : canvas.changed()) {
            // A pixel more all round: the blending reaches that far.
            copy(x0 + static_cast<int>(std::floor(b.x0 / kx)) - 1,
                 y0 + static_cast<int>(std::floor(b.y0 / ky)) - 1,
                 x0 + static_cast<int>(std::ceil(b.x1 / kx)) + 1,
                 y0 + static_cast<int>(std::ceil(b.y1 / ky)) + 1);
        }
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
}

namespace {

bool xrgbSurface(const SDL_Surface* surface) {
    return surface != nullptr && surface->format->BytesPerPixel == 4 &&
           surface->format->Rmask == 0x00FF0000 && surface->format->Gmask == 0x0000FF00 &&
           surface->format->Bmask == 0x000000FF;
}

}  // namespace

void SdlWindow::leaveSurface() {
    software_->drawInto(nullptr, false);
    boundSurface_ = nullptr;
    boundPixels_ = nullptr;
    surfaceStale_ = true;
}

void SdlWindow::bindSurface() {
    // A window exactly the canvas's size shows it pixel for pixel: the canvas is drawn in the
    // window's surface itself and presenting copies nothing. Any other size gets the canvas
    // scaled from its own memory between the bars.
    if (surfaceResized_ && boundPixels_ != nullptr) {
        // SDL lets the old surface's pixels go when it is next asked for the surface; the canvas
        // is not drawn there again.
        leaveSurface();
    }
    surfaceResized_ = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const bool fits = xrgbSurface(surface) && !SDL_MUSTLOCK(surface) && surface->w == software_->width() &&
                      surface->h == software_->height() &&
                      static_cast<std::size_t>(surface->pitch) == software_->pitch();
    std::uint32_t* pixels = fits ? static_cast<std::uint32_t*>(surface->pixels) : nullptr;
    if (pixels == boundPixels_ && (pixels == nullptr || surface == boundSurface_)) return;
    // From the canvas's own memory the picture carries over; a surface SDL made anew without
    // telling (a new surface or new pixels) may have taken the old pixels with it.
    software_->drawInto(pixels, boundPixels_ == nullptr);
    boundSurface_ = fits ? surface : nullptr;
    boundPixels_ = pixels;
    surfaceStale_ = true;
}

void SdlWindow::presentSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (boundPixels_ != nullptr) {
        if (surface != boundSurface_) {
            // Made anew under the canvas since the frame began: what it drew may be gone with the
            // old one.
            leaveSurface();
            return;
        }
        const bool whole = surfaceStale_;
        surfaceStale_ = false;
        touched_.clear();
        if (whole) {
            touched_.push_back({0, 0, surface->w, surface->h});
        } else {
            for (const PixelBox& b : software_->changed())
                touched_.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        }
        if (!touched_.empty())
            SDL_UpdateWindowSurfaceRects(window_, touched_.data(), static_cast<int>(touched_.size()));
        return;
    }
    if (!xrgbSurface(surface)) {
        if (!surfaceWarned_) {
            surfaceWarned_ = true;
            log::error(
                std::string("sdl: the window has no xRGB surface to draw into: ") +
                (surface == nullptr ? SDL_GetError() : SDL_GetPixelFormatName(surface->format->format)));
        }
        return;
    }
    // A new or resized surface gets everything, bars and all; later frames only what changed.
    const bool whole = surface->w != surfaceW_ || surface->h != surfaceH_ || surfaceStale_;
    surfaceStale_ = false;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    touched_.clear();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    letterboxCanvas(static_cast<std::uint32_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch),
                    surface->w, surface->h, whole, &touched_);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!touched_.empty())
        SDL_UpdateWindowSurfaceRects(window_, touched_.data(), static_cast<int>(touched_.size()));
}

void SdlWindow::bindShared() {
    // As with SDL's surface: a window of the canvas's size has the canvas drawn in its pixels,
    // any other size gets it scaled from the canvas's own memory.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    surfaceResized_ = false;
    if (w != x11_->width() || h != x11_->height()) {
        // The pixels are made anew at the new size; the canvas keeps its picture in its own memory.
        if (boundPixels_ != nullptr) {
            x11_->waitUntilRead();
            software_->drawInto(nullptr, true);
            boundPixels_ = nullptr;
        }
        std::string why = "the window has no size";
        if (w <= 0 || h <= 0 || !x11_->resize(w, h, why)) {
            log::warn("sdl: presenting through SDL's window surface from now on: " + why);
            software_->setBeforeWriting({});
            x11_.reset();
            presentPath_ = "window surface";
            surfaceStale_ = true;
            bindSurface();
            return;
        }
        surfaceStale_ = true;
    }
    const bool fits =
        w == software_->width() && h == software_->height() && x11_->pitch() == software_->pitch();
    std::uint32_t* pixels = fits ? x11_->pixels() : nullptr;
    if (pixels == boundPixels_) return;
    x11_->waitUntilRead();
    software_->drawInto(pixels, true);  // both are the game's: the picture carries over
    boundPixels_ = pixels;
    surfaceStale_ = true;
}

void SdlWindow::presentShared() {
    // A new size or an uncovered window gets everything, bars and all; later frames what changed.
    const bool whole = surfaceStale_;
    surfaceStale_ = false;
    touched_.clear();
    if (boundPixels_ != nullptr) {
        if (whole) {
            touched_.push_back({0, 0, x11_->width(), x11_->height()});
        } else {
            for (const PixelBox& b : software_->changed())
                touched_.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        }
    } else {
        letterboxCanvas(x11_->pixels(), x11_->pitch(), x11_->width(), x11_->height(), whole, &touched_);
    }
    x11_->send(touched_);
    // Scaled, the window's pixels are written here, not by the canvas. The server reading them
    // beside the next frame's drawing (four times the canvas's pixels at 3840x2160) slowed that
    // drawing by more than waiting for it here costs, so this path waits at once, as SDL's does.
    if (boundPixels_ == nullptr) x11_->waitUntilRead();
}

std::string SdlWindow::canvasScreenshot(const std::filesystem::path& file) {
    int w = software_->width(), h = software_->height();
    std::vector<std::uint32_t> xrgb;
    const std::uint32_t* from = software_->pixels();
    if (windowScreenshots_) {
        // The window as a player sees it: the canvas scaled into it between its bars.
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return "the window has no size";
        xrgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        letterboxCanvas(xrgb.data(), static_cast<std::size_t>(w) * 4, w, h, true, nullptr);
        from = xrgb.data();
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
        pixels[i * 4 + 0] = static_cast<unsigned char>(from[i] >> 16);
        pixels[i * 4 + 1] = static_cast<unsigned char>(from[i] >> 8);
        pixels[i * 4 + 2] = static_cast<unsigned char>(from[i]);
    }
    return writeScreenshot(file, w, h, pixels);
}

}  // namespace slots
