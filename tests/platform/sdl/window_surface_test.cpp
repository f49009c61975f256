#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "support/canvas_window.hpp"

namespace slots {
namespace {

// The game's canvas in a real (dummy-driver) window: drawn straight into the window's surface
// when the window has the canvas's size, scaled into it between bars otherwise, and only where a
// frame changed. Whatever the window's size, and however it came to it, the surface must hold the
// whole picture a window screenshot makes from the canvas afresh.
class WindowSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window_ = testing::openCanvasWindow(error);
        ASSERT_NE(window_, nullptr) << error;
        ASSERT_EQ(window_->presentPath(), "window surface");
        sdl_ = testing::onlySdlWindow();
        ASSERT_NE(sdl_, nullptr);
        moving_ = &testing::windowTestScene(stage_);
    }

    void frame() {
        ASSERT_TRUE(window_->pumpEvents(stage_));
        window_->beginFrame();
        stage_.draw(window_->renderer());
        window_->endFrame();
    }

    // The window's surface against a screenshot of the window made from the canvas.
    void expectShown(const std::string& what) {
        SCOPED_TRACE(what);
        const auto file = std::filesystem::temp_directory_path() /
                          ("slots_window_surface_" + std::to_string(::getpid()) + ".png");
        ASSERT_EQ(window_->screenshot(file), "");
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        std::filesystem::remove(file);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        const SDL_Surface* surface = SDL_GetWindowSurface(sdl_);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->w, shot->w);
        ASSERT_EQ(surface->h, shot->h);
        const auto row = [](const SDL_Surface* s, int y) {
            return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
        };
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < shot->h; ++y) {
            for (int x = 0; x < shot->w; ++x) {
                if (((row(surface, y)[x] ^ row(shot, y)[x]) & 0xFFFFFF) != 0 && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        SDL_FreeSurface(shot);
        EXPECT_EQ(differ, 0) << "pixels differ, the first at " << firstX << "," << firstY;
    }

    std::unique_ptr<SdlWindow> window_;
    SDL_Window* sdl_ = nullptr;
    Stage stage_;
    Panel* moving_ = nullptr;
};

TEST_F(WindowSurfaceTest, ShowsTheWholePictureThroughResizesAndChangedFrames) {
    float x = 900;
    for (const testing::WindowSize& s : testing::kResizeSteps) {
        SDL_SetWindowSize(sdl_, s.w, s.h);
        frame();
        expectShown(std::string(s.what) + ", first frame");
        x += 37.5f;
        moving_->setPosition({x, 700});
        frame();
        expectShown(std::string(s.what) + ", a part moved");
        frame();
        expectShown(std::string(s.what) + ", nothing changed");
    }
}

TEST_F(WindowSurfaceTest, AWindowTwiceTheCanvasSizeShowsEachPixelAsASquareOfFour) {
    frame();
    const SDL_Surface* canvas = SDL_GetWindowSurface(sdl_);  // the canvas itself at its own size
    ASSERT_EQ(canvas->w, 1920);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(canvas->w) * canvas->h);
    for (int y = 0; y < canvas->h; ++y) {
        std::memcpy(picture.data() + static_cast<std::size_t>(y) * canvas->w,
                    static_cast<const unsigned char*>(canvas->pixels) +
                        static_cast<std::ptrdiff_t>(y) * canvas->pitch,
                    static_cast<std::size_t>(canvas->w) * 4);
    }
    SDL_SetWindowSize(sdl_, 3840, 2160);
    frame();
    const SDL_Surface* doubled = SDL_GetWindowSurface(sdl_);
    ASSERT_EQ(doubled->w, 3840);
    int differ = 0;
    for (int y = 0; y < doubled->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(doubled->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * doubled->pitch);
        for (int x = 0; x < doubled->w; ++x) {
            differ += ((row[x] ^ picture[static_cast<std::size_t>(y / 2) * 1920 + x / 2]) & 0xFFFFFF) != 0;
        }
    }
    EXPECT_EQ(differ, 0);
    // A change copies its boxes with a window pixel more all round, starting inside squares.
    moving_->setPosition({901.5f, 700.5f});
    frame();
    expectShown("a part moved");
}

}  // namespace
}  // namespace slots
