#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Rect;

namespace slots {

// A window's pixels in memory shared with the X server, sent to the window without waiting for the
// server to copy them: the frame goes on while the server reads, and only the next write into the
// pixels waits for it. Desktop X11 only; SDL's window surface serves everywhere else. Every call
// comes from the thread that made the window.
class X11Presenter {
  public:
    // Null, with the reason in `why`, when the window is not on an X server that can share memory
    // with the game (another video driver, a remote server, a visual that is not 32-bit xRGB).
    [[nodiscard]] static std::unique_ptr<X11Presenter> open(SDL_Window* window, std::string& why);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Makes the pixels `w` by `h` anew (what they held is gone); false, with the reason, when the
    // server refuses, after which the presenter has no pixels.
    [[nodiscard]] bool resize(int w, int h, std::string& why);
    [[nodiscard]] std::uint32_t* pixels() const;
    [[nodiscard]] std::size_t pitch() const;
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;

    // Has the server copy these rectangles of the pixels into the window; returns at once.
    void send(const std::vector<SDL_Rect>& rects);
    // Returns once the server has read all that was sent: call it before writing the pixels.
    void waitUntilRead();

  private:
    struct State;
    explicit X11Presenter(std::unique_ptr<State> state);
    void release();
    std::unique_ptr<State> s_;
};

}  // namespace slots
