#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/vec2.hpp"
#include "platform/scene/geometry.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace slots {

class CanvasRenderer;
class Renderer;
class SdlRenderer;
class Stage;
class X11Presenter;

// How the window draws.
enum class RenderPath {
    // A GPU's renderer where one serves the window, otherwise the game's own software canvas;
    // SLOTS_RENDERER=canvas or =sdl in the environment picks one of the two below instead.
    Automatic,
    // The game's software canvas (CanvasRenderer), presented through the window's own surface.
    Canvas,
    // An SDL renderer: the GPU's where there is one, otherwise SDL's software renderer.
    Sdl,
};

struct WindowOptions {
    bool headless = false;  // SDL's dummy video driver, the software renderer, dummy audio
    bool vsync = true;
    int width = 1280;
    int height = 720;
    // Screenshots show the whole window, the canvas letter-boxed in it, instead of the canvas alone.
    bool windowScreenshots = false;
    RenderPath render = RenderPath::Automatic;
    std::string title = "Slots";
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    std::filesystem::path assetsDir;
};

// The game's window. The scene is drawn into a canvas of the 1920x1080 design size, which is then
// letter-boxed (scaled to fit, centred, black bars) into whatever size the window has. A GPU's
// renderer is used where one serves the window; without one (no driver, or only Mesa's software
// rasteriser behind OpenGL) and always when headless, the game draws the canvas itself and copies
// only the parts that changed into the window's surface, with no OpenGL in between.
class SdlWindow {
  public:
    // Null, with the reason in `error`, when SDL or the renderer cannot start.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] Renderer& renderer();
    // "canvas" (the game's software one) or the SDL renderer's name ("opengl", "software", ...).
    [[nodiscard]] const std::string& rendererName() const { return rendererName_; }
    // How frames reach the screen: "X11 shared memory" (the game's own, see X11Presenter), SDL's
    // "window surface", "SDL renderer", or "none" when headless.
    [[nodiscard]] const std::string& presentPath() const { return presentPath_; }
    // One line for `slots --perf`: the renderer, the present path and, for the game's canvas,
    // how much of it the frames drew again.
    [[nodiscard]] std::string drawingReport() const;
    // Whether presenting waits for the display; when not, the frame loop paces itself.
    [[nodiscard]] bool vsync() const { return vsync_; }

    // Starts a frame on the canvas; the stage draws between the two calls.
    void beginFrame();
    void endFrame();

    // Feeds pending window events to the stage; false once the player closed the window.
    [[nodiscard]] bool pumpEvents(Stage& stage);
    // Told true when the window goes out of the player's eye (it loses the focus or is minimised)
    // and false when it is back, as a phone sends an app to the background and back.
    void setOnBackground(std::function<void(bool)> fn) { onBackground_ = std::move(fn); }

    // Saves the canvas as it was last drawn (or the window around it, letter-box bars and all, when
    // the options asked for window screenshots); an error text, empty on success.
    [[nodiscard]] std::string screenshot(const std::filesystem::path& file);

    // Where the canvas sits in the window (window coordinates), and the map from window to design.
    [[nodiscard]] Rect letterbox() const;
    [[nodiscard]] Vec2 toDesign(Vec2 window) const;

  private:
    SdlWindow();
    [[nodiscard]] bool openSdlRenderer(const WindowOptions& options, bool acceptSoftware, std::string& error);
    // The game's software canvas (sdl_window_canvas_native.cpp; a page has none).
    void openCanvas(const WindowOptions& options);
    Renderer& canvasRenderer();
    void canvasBegin();
    void canvasEnd();
    [[nodiscard]] double canvasRedrawnShare() const;
    [[nodiscard]] std::string canvasScreenshot(const std::filesystem::path& file);
    // Draws the canvas texture letter-boxed onto the SDL renderer's own target.
    void presentCanvas();
    // Copies the software canvas, letter-boxed, into `out` (xRGB words, `pitch` bytes a row, of
    // `w` by `h`): the parts the last frame changed, or all of it with the bars.
    void letterboxCanvas(std::uint32_t* out, std::size_t pitch, int w, int h, bool whole,
                         std::vector<SDL_Rect>* touched);
    void presentSurface();
    // Has the canvas drawn straight into the window's surface when the two have the same size.
    void bindSurface();
    // Sends the canvas back to its own memory, where the next frame draws all of it anew.
    void leaveSurface();
    // The same two on X11 with shared memory, where the game keeps the window's pixels itself
    // (see X11Presenter) and presenting does not wait for the X server to copy them.
    void bindShared();
    void presentShared();
    // After a frame: hands the heap's free pages back when due (see heap_trim.hpp).
    void afterFrame() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    // Deleted through the function it was made with, so that only the canvas's own file needs it.
    std::unique_ptr<CanvasRenderer, void (*)(CanvasRenderer*)> software_{nullptr, nullptr};
    // The window's pixels shared with the X server; null where SDL's window surface serves.
    std::unique_ptr<X11Presenter, void (*)(X11Presenter*)> x11_{nullptr, nullptr};
    std::vector<SDL_Rect> touched_;
    int surfaceW_ = 0;
    int surfaceH_ = 0;
    bool surfaceWarned_ = false;
    bool surfaceStale_ = false;    // the window was uncovered: its pixels must all be copied again
    bool surfaceResized_ = false;  // SDL makes the window a new surface, letting the old one go
    // The window surface the canvas draws into, and its pixels; null when it draws into its own.
    SDL_Surface* boundSurface_ = nullptr;
    std::uint32_t* boundPixels_ = nullptr;
    std::string rendererName_;
    std::string presentPath_;
    bool headless_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    std::function<void(bool)> onBackground_;
    bool vsync_ = false;
    bool windowScreenshots_ = false;
    std::uint64_t frameBegan_ = 0;  // SDL's performance counter when the frame began
};

// Saves RGBA pixels (their alpha made opaque) as a PNG file; an error text, empty on success.
[[nodiscard]] std::string writeScreenshot(const std::filesystem::path& file, int w, int h,
                                          std::vector<unsigned char>& pixels);

// The letter-box of a design-sized picture in an area of `area` size: the largest centred rectangle
// with the design's aspect ratio.
[[nodiscard]] Rect letterboxIn(Vec2 area, Vec2 design);
// A window point in design coordinates, given the letter-box; points on the bars fall outside the
// design area, where nothing can be hit.
[[nodiscard]] Vec2 windowToDesign(Vec2 window, const Rect& box, Vec2 design);

}  // namespace slots
