#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/vec2.hpp"
#include "platform/scene/geometry.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace slots {

class SdlRenderer;
class Stage;

struct WindowOptions {
    bool headless = false;  // SDL's dummy video driver, the software renderer, dummy audio
    bool vsync = true;
    int width = 1280;
    int height = 720;
    // Screenshots show the whole window, the canvas letter-boxed in it, instead of the canvas alone.
    bool windowScreenshots = false;
    std::string title = "Slots";
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    std::filesystem::path assetsDir;
};

// The game's window. The scene is drawn into a canvas of the 1920x1080 design size, which is then
// letter-boxed (scaled to fit, centred, black bars) into whatever size the window has. A hardware
// renderer is preferred; the software one is used when there is none, and always when headless.
class SdlWindow {
  public:
    // Null, with the reason in `error`, when SDL or the renderer cannot start.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SdlRenderer& renderer() { return *drawer_; }
    [[nodiscard]] const std::string& rendererName() const { return rendererName_; }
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
    SdlWindow() = default;
    // Draws the canvas letter-boxed onto the window's own target.
    void presentCanvas();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::string rendererName_;
    bool headless_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    std::function<void(bool)> onBackground_;
    bool vsync_ = false;
    bool windowScreenshots_ = false;
};

// The letter-box of a design-sized picture in an area of `area` size: the largest centred rectangle
// with the design's aspect ratio.
[[nodiscard]] Rect letterboxIn(Vec2 area, Vec2 design);
// A window point in design coordinates, given the letter-box; points on the bars fall outside the
// design area, where nothing can be hit.
[[nodiscard]] Vec2 windowToDesign(Vec2 window, const Rect& box, Vec2 design);

}  // namespace slots
