#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/heap_trim.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/texture_preload.hpp"
#include "platform/sdl/sdl_renderer.hpp"

namespace slots {

// The smaller of the two ratios wins, so the picture fits both ways and the spare space is split
// evenly. A 1280x800 area with a 1920x1080 design gives min(0.667, 0.741), so a 1280x720 box at
// (0, 40). An area without size gives an empty box, which windowToDesign checks for.
Rect letterboxIn(Vec2 area, Vec2 design) {
    if (area.x <= 0 || area.y <= 0) return {0, 0, 0, 0};
    const float scale = std::min(area.x / design.x, area.y / design.y);
    const float w = design.x * scale, h = design.y * scale;
    return {(area.x - w) * 0.5f, (area.y - h) * 0.5f, w, h};
}

namespace {

// Mesa's rasterisers behind OpenGL draw on the CPU, and slower than the game's own canvas.
bool softwareOpenGl(SDL_Renderer* renderer, const SDL_RendererInfo& info) {
    const std::string name = info.name != nullptr ? info.name : "";
    if (name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    (void)renderer;
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    if (text == nullptr) return false;
    const std::string gl(reinterpret_cast<const char*>(text));
    log::info("sdl: OpenGL renderer " + gl);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
        if (gl.find(soft) != std::string::npos) return true;
    }
    return false;
}

// Whether the machine has a graphics device at all. On Linux one shows as a DRM node; without one,
// OpenGL could only be Mesa's CPU rasteriser, which is not even tried (loading it costs tens of
// megabytes that stay with the process).
bool mayHaveGpu() {
#if defined(__linux__)
    std::error_code ec;
    const std::filesystem::directory_iterator nodes("/dev/dri", ec);
    return !ec && nodes != std::filesystem::directory_iterator();
#else
    return true;
#endif
}

RenderPath chosenPath(RenderPath asked) {
#if defined(__EMSCRIPTEN__)
    // A page draws through the browser's WebGL, whatever serves it.
    (void)asked;
    return RenderPath::Sdl;
#endif
    if (asked != RenderPath::Automatic) return asked;
    const char* env = std::getenv("SLOTS_RENDERER");
    const std::string choice = env != nullptr ? env : "";
    if (choice == "canvas") return RenderPath::Canvas;
    if (choice == "sdl") return RenderPath::Sdl;
    return RenderPath::Automatic;
}

}  // namespace

SdlWindow::SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
#if defined(__GLIBC__)
    // One heap for every thread. The renderer decodes pictures on a thread of its own and the main
    // thread frees them once their textures are made; with a heap per thread that thread's heap
    // kept its high-water mark of pictures (4 to 14 MiB more at peak). Set before SDL starts its
    // threads: the limit is read when the second heap would be made.
    mallopt(M_ARENA_MAX, 1);
    // Pictures, copies kept at their drawn size and the canvas's layers (a megabyte and more each)
    // get pages of their own, handed back when they are freed. Left to itself the threshold rises
    // to the largest block freed so far, after which such blocks come from the heap, and the holes
    // they leave kept a long auto-spin session's memory growing (137 to 189 MiB over 10,000 spins
    // while the memory in use stayed at 105-115 MiB).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    if (options.headless) {
        // Set before SDL starts: the dummy drivers need no display and no sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    // The canvas goes straight into the window's surface (shared memory on X11), not through an
    // OpenGL texture that SDL would otherwise make for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a finger drives the same pointer as the mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        SDL_Quit();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->headless_ = options.headless;
    w->windowScreenshots_ = options.windowScreenshots;
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.headless ? SDL_WINDOW_HIDDEN : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 480, 270);
    const RenderPath path = chosenPath(options.render);
    if (path == RenderPath::Sdl || (path == RenderPath::Automatic && !options.headless && mayHaveGpu())) {
        if (!w->openSdlRenderer(options, path == RenderPath::Sdl, error)) return nullptr;
    }
    if (w->sdl_ == nullptr) {
        w->openCanvas(options);
        w->rendererName_ = "canvas";
        w->presentPath_ = options.headless ? "none" : w->x11_ != nullptr ? "X11 shared memory" : "window surface";
    } else {
        w->presentPath_ = options.headless ? "none" : "SDL renderer";
        setTexturePreloader([drawer = w->drawer_.get()](std::string_view texture) { drawer->preload(texture); });
    }
    SDL_StartTextInput();
    log::info("sdl: " + std::string(SDL_GetCurrentVideoDriver()) + " video, " + w->rendererName_ +
              " renderer, presenting through " + w->presentPath_);
    return w;
}

bool SdlWindow::openSdlRenderer(const WindowOptions& options, bool acceptSoftware, std::string& error) {
    if (!options.headless) {
        Uint32 hw = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) hw |= SDL_RENDERER_PRESENTVSYNC;
        sdl_ = SDL_CreateRenderer(window_, -1, hw);
        if (sdl_ == nullptr) log::warn(std::string("sdl: no hardware renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    if (sdl_ != nullptr) {
        SDL_GetRendererInfo(sdl_, &info);
        if (!acceptSoftware && softwareOpenGl(sdl_, info)) {
            log::info(std::string("sdl: the ") + (info.name != nullptr ? info.name : "") +
                      " renderer draws on the CPU; the game's canvas does it faster");
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
            return true;
        }
    }
    if (sdl_ == nullptr) {
        if (!acceptSoftware) return true;
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (sdl_ == nullptr) {
            error = std::string("no renderer: ") + SDL_GetError();
            return false;
        }
        SDL_GetRendererInfo(sdl_, &info);
    }
    rendererName_ = info.name != nullptr ? info.name : "unknown";
    vsync_ = !options.headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    canvas_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                static_cast<int>(Stage::kDesignSize.x), static_cast<int>(Stage::kDesignSize.y));
    if (canvas_ == nullptr) {
        error = std::string("no canvas texture: ") + SDL_GetError();
        return false;
    }
    drawer_ = std::make_unique<SdlRenderer>(sdl_, options.fontDir, options.assetsDir);
    return true;
}

SdlWindow::~SdlWindow() {
    if (drawer_ || software_) setTexturePreloader({});
    drawer_.reset();
    software_.reset();
    x11_.reset();  // before the window and SDL's display connection go
    if (canvas_ != nullptr) SDL_DestroyTexture(canvas_);
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

std::string SdlWindow::drawingReport() const {
    std::string line = "renderer " + rendererName_ + ", presenting through " + presentPath_;
    if (software_) {
        char share[96];
        std::snprintf(share, sizeof share, ", %.1f %% of the canvas drawn again a frame",
                      canvasRedrawnShare() * 100.0);
        line += share;
    }
    return line;
}

Renderer& SdlWindow::renderer() {
    if (software_) return canvasRenderer();
    return *drawer_;
}

void SdlWindow::beginFrame() {
    frameBegan_ = SDL_GetPerformanceCounter();
    if (software_) {
        canvasBegin();
        return;
    }
    SDL_SetRenderTarget(sdl_, canvas_);
    SDL_SetRenderDrawColor(sdl_, 12, 10, 24, 255);
    SDL_RenderClear(sdl_);
}

void SdlWindow::endFrame() {
    if (software_) {
        canvasEnd();
        afterFrame();
        return;
    }
    drawer_->endFrame();
    SDL_SetRenderTarget(sdl_, nullptr);
    // Nobody looks at a hidden window: the canvas alone is what screenshots read.
    if (!headless_) {
        presentCanvas();
        SDL_RenderPresent(sdl_);
    }
    afterFrame();
}

void SdlWindow::afterFrame() const {
    const double drew = static_cast<double>(SDL_GetPerformanceCounter() - frameBegan_) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    (void)trimHeapIfDue(drew);
}

// Draws to the current target, so the caller selects the window first, as endFrame and screenshot
// do. The black clear is what paints the bars. The size is in output pixels, which on a high-DPI
// display differ from the window coordinates letterbox() uses.
void SdlWindow::presentCanvas() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    const Rect box = letterboxIn({static_cast<float>(ow), static_cast<float>(oh)}, Stage::kDesignSize);
    const SDL_FRect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopyF(sdl_, canvas_, nullptr, &dst);
}

Rect SdlWindow::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return letterboxIn({static_cast<float>(w), static_cast<float>(h)}, Stage::kDesignSize);
}

Vec2 SdlWindow::toDesign(Vec2 window) const {
    return windowToDesign(window, letterbox(), Stage::kDesignSize);
}

// Undoes the letter-box. With a box of 1280x720 at (0, 40), window point (640, 400) becomes (960,
// 540), and (640, 20) on the upper bar becomes y = -30. An empty box would divide by zero, so it
// answers a point outside the design.
Vec2 windowToDesign(Vec2 window, const Rect& box, Vec2 design) {
    if (box.w <= 0 || box.h <= 0) return {-1, -1};
    return {(window.x - box.x) * design.x / box.w, (window.y - box.y) * design.y / box.h};
}

}  // namespace slots
