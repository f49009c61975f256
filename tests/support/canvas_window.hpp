#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace slots::testing {

// The game's canvas in a 1920x1080 window with window screenshots, on whatever video driver
// SDL_VIDEODRIVER names; null, with the reason, when it cannot open.
inline std::unique_ptr<SdlWindow> openCanvasWindow(std::string& error) {
    WindowOptions options;
    options.render = RenderPath::Canvas;
    options.windowScreenshots = true;
    options.width = 1920;
    options.height = 1080;
    return SdlWindow::open(options, error);
}

// SDL's window behind the game's one (the only window open).
inline SDL_Window* onlySdlWindow() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; found == nullptr && id < 64; ++id) found = SDL_GetWindowFromID(id);
    return found;
}

// A panel added to `scene` at `at` (its centre), `size` big.
inline Panel& addPanel(Node& scene, Vec2 at, Vec2 size, Fill fill) {
    auto& p = scene.emplaceChild<Panel>("", fill);
    p.setPosition(at);
    p.setSize(size);
    return p;
}

// The window tests' scene: a backdrop, a gradient panel with round corners and a see-through part
// the tests move, which is returned.
inline Panel& windowTestScene(Stage& stage) {
    Node& scene = stage.setScene(std::make_unique<Node>("scene"));
    addPanel(scene, {960, 540}, {1920, 1080}, Fill{Color::rgb(0x203040)});
    addPanel(scene, {500, 300}, {301, 157}, Fill{Color::rgb(0xE0C020), Color::rgb(0x2040E0), 24});
    return addPanel(scene, {900, 700}, {120, 90}, Fill{Color{250, 40, 60, 200}});
}

// The window sizes the window tests go through: the canvas's own size first and again after
// others (what it was drawn into is let go with each resize), a scaled size, one with bars.
struct WindowSize {
    const char* what;
    int w, h;
};
inline constexpr std::array<WindowSize, 6> kResizeSteps{{
    {"the canvas's size", 1920, 1080},
    {"half", 960, 540},
    {"the canvas's size again", 1920, 1080},
    {"wider, with bars", 2000, 1000},
    {"smaller", 1280, 720},
    {"and back", 1920, 1080},
}};

}  // namespace slots::testing
