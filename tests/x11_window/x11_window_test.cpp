#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "support/canvas_window.hpp"
#include "support/temp_dir.hpp"

// Last: X11's headers define macros (None, Bool, Status) the headers above must not meet.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace slots {
namespace {

// Xvfb's path on $PATH; empty when it is not installed.
std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string file = dirs.substr(at, end - at) + "/Xvfb";
        if (::access(file.c_str(), X_OK) == 0) return file;
        at = end + 1;
    }
    return "";
}

// The game's canvas in a window on an X server of the test's own, presented through memory shared
// with the server and sent without waiting for it: what the window shows, read back from the
// server, must be the picture a window screenshot makes from the canvas, after frames that move
// parts and after resizes to and from the canvas's size.
class X11WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = findXvfb();
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server_ = ::fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "3840x2160x24", "-nolisten",
                    "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string display;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') display += c;
        ::close(fds[0]);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);

        std::string error;
        window_ = testing::openCanvasWindow(error);
        ASSERT_NE(window_, nullptr) << error;
        ASSERT_EQ(window_->presentPath(), "X11 shared memory");
        sdl_ = testing::onlySdlWindow();
        ASSERT_NE(sdl_, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(sdl_, &info), SDL_TRUE);
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;

        moving_ = &testing::windowTestScene(stage_);
        growing_ = &testing::addPanel(*stage_.scene(), {1400, 300}, {40, 40},
                                      Fill{Color::rgb(0x40E080), Color::rgb(0xE04080), 12});
    }

    void TearDown() override {
        window_.reset();  // lets the shared memory go while the server is still there
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }

    void frame() {
        ASSERT_TRUE(window_->pumpEvents(stage_));
        window_->beginFrame();
        stage_.draw(window_->renderer());
        window_->endFrame();
    }

    // Resizes the window and draws until the game has seen the server make it that size.
    void resize(int w, int h) {
        SDL_SetWindowSize(sdl_, w, h);
        for (int i = 0; i < 200; ++i) {
            frame();
            XWindowAttributes a;
            XSync(display_, False);
            XGetWindowAttributes(display_, xwindow_, &a);
            int sw = 0, sh = 0;
            SDL_GetWindowSize(sdl_, &sw, &sh);
            if (a.width == w && a.height == h && sw == w && sh == h) return;
            SDL_Delay(5);
        }
        FAIL() << "the window did not become " << w << "x" << h;
    }

    // The window as the X server holds it against a window screenshot made from the canvas. The
    // image is read on the game's own connection, so it comes after everything the game sent.
    void expectShown(const std::string& what) {
        SCOPED_TRACE(what);
        const testing::TempDir dir;
        const auto file = dir / "window.png";
        ASSERT_EQ(window_->screenshot(file), "");
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        XImage* shown = XGetImage(display_, xwindow_, 0, 0, static_cast<unsigned int>(shot->w),
                                  static_cast<unsigned int>(shot->h), AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < shot->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(shot->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * shot->pitch);
            for (int x = 0; x < shot->w; ++x) {
                if (((XGetPixel(shown, x, y) ^ row[x]) & 0xFFFFFF) != 0 && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        XDestroyImage(shown);
        SDL_FreeSurface(shot);
        EXPECT_EQ(differ, 0) << "pixels differ, the first at " << firstX << "," << firstY;
    }

    pid_t server_ = -1;
    std::unique_ptr<SdlWindow> window_;
    SDL_Window* sdl_ = nullptr;
    Display* display_ = nullptr;
    Window xwindow_ = 0;
    Stage stage_;
    Panel* moving_ = nullptr;
    Panel* growing_ = nullptr;
};

TEST_F(X11WindowTest, ShowsEachFrameThroughMovesAndResizes) {
    // The canvas's size has the canvas drawn in the shared pixels; the others scale it into them.
    float x = 900, side = 40;
    for (const testing::WindowSize& s : testing::kResizeSteps) {
        resize(s.w, s.h);
        expectShown(std::string(s.what) + ", after the resize");
        // Several frames in a row, each moving parts, before the window is read: each frame's
        // drawing must wait for the server to have read the one before.
        for (int i = 0; i < 5; ++i) {
            x += 37.5f;
            side += 25;
            moving_->setPosition({x, 700 - 20.0f * i});
            growing_->setSize({side, side});
            frame();
        }
        expectShown(std::string(s.what) + ", parts moved");
        frame();
        expectShown(std::string(s.what) + ", nothing changed");
    }
}

}  // namespace
}  // namespace slots
