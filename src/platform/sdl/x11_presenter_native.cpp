#include "platform/sdl/x11_presenter.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>

namespace slots {

struct X11Presenter::State {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    unsigned long lastPut = 0;  // the request that sent the last rectangles
    bool unread = false;        // the server may still be reading the pixels
};

namespace {

// Setting up sharing is the one place an X error is expected (a remote server refuses to attach
// the memory); it is caught here instead of reaching SDL's handler.
bool setupFailed = false;
unsigned char setupError = 0;

int onSetupError(Display*, XErrorEvent* event) {
    setupFailed = true;
    setupError = event->error_code;
    return 0;
}

}  // namespace

X11Presenter::X11Presenter(std::unique_ptr<State> state) : s_(std::move(state)) {}

X11Presenter::~X11Presenter() {
    release();
    if (s_->gc != nullptr) XFreeGC(s_->display, s_->gc);
    XFlush(s_->display);
}

std::unique_ptr<X11Presenter> X11Presenter::open(SDL_Window* window, std::string& why) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        why = std::string("no window system information: ") + SDL_GetError();
        return nullptr;
    }
    if (info.subsystem != SDL_SYSWM_X11) {
        why = std::string("the window is not on X11 but on ") + SDL_GetCurrentVideoDriver();
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->display = info.info.x11.display;
    state->window = info.info.x11.window;
    if (XShmQueryExtension(state->display) != True) {
        why = "the X server has no shared memory";
        return nullptr;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(state->display, state->window, &attributes) == 0) {
        why = "the window's attributes cannot be read";
        return nullptr;
    }
    const Visual* v = attributes.visual;
    if (attributes.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) {
        why = "the window's visual is not 24-bit xRGB";
        return nullptr;
    }
    state->visual = attributes.visual;
    state->depth = attributes.depth;
    state->gc = XCreateGC(state->display, state->window, 0, nullptr);
    if (state->gc == nullptr) {
        why = "no graphics context";
        return nullptr;
    }
    return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(state)));
#else
    (void)window;
    why = "SDL was built without X11";
    return nullptr;
#endif
}

void X11Presenter::release() {
    if (s_->image == nullptr) return;
    // The server lets the memory go first, then the game; the kernel frees it after both.
    waitUntilRead();
    XShmDetach(s_->display, &s_->segment);
    XSync(s_->display, False);
    shmdt(s_->segment.shmaddr);
    s_->image->data = nullptr;  // not Xlib's to free
    XDestroyImage(s_->image);
    s_->image = nullptr;
    s_->segment = {};
}

bool X11Presenter::resize(int w, int h, std::string& why) {
    release();
    State& s = *s_;
    s.image = XShmCreateImage(s.display, s.visual, static_cast<unsigned int>(s.depth), ZPixmap, nullptr,
                              &s.segment, static_cast<unsigned int>(w), static_cast<unsigned int>(h));
    if (s.image == nullptr) {
        why = "no shared image of " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    const auto fail = [&](std::string reason) {
        if (s.segment.shmaddr != nullptr && s.segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(s.segment.shmaddr);
        s.image->data = nullptr;
        XDestroyImage(s.image);
        s.image = nullptr;
        s.segment = {};
        why = std::move(reason);
        return false;
    };
    if (s.image->bits_per_pixel != 32 || s.image->byte_order != LSBFirst)
        return fail("the shared image is not 32-bit little-endian");
    const std::size_t bytes = static_cast<std::size_t>(s.image->bytes_per_line) * static_cast<std::size_t>(h);
    s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.segment.shmid < 0) return fail("no shared memory of " + std::to_string(bytes) + " bytes");
    s.segment.shmaddr = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    // Marked for removal at once: it goes when the game and the server have both let it go, even
    // if the game ends abruptly.
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    if (s.segment.shmaddr == reinterpret_cast<char*>(-1)) return fail("the shared memory cannot be mapped");
    s.image->data = s.segment.shmaddr;
    s.segment.readOnly = True;
    setupFailed = false;
    XSync(s.display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(onSetupError);
    XShmAttach(s.display, &s.segment);
    XSync(s.display, False);
    XSetErrorHandler(previous);
    if (setupFailed) {
        char text[128] = "";
        XGetErrorText(s.display, setupError, text, sizeof text);
        return fail(std::string("the X server cannot attach the shared memory: ") + text);
    }
    s.unread = false;
    return true;
}

std::uint32_t* X11Presenter::pixels() const {
    return s_->image != nullptr ? reinterpret_cast<std::uint32_t*>(s_->image->data) : nullptr;
}

std::size_t X11Presenter::pitch() const {
    return s_->image != nullptr ? static_cast<std::size_t>(s_->image->bytes_per_line) : 0;
}

int X11Presenter::width() const {
    return s_->image != nullptr ? s_->image->width : 0;
}

int X11Presenter::height() const {
    return s_->image != nullptr ? s_->image->height : 0;
}

void X11Presenter::send(const std::vector<SDL_Rect>& rects) {
    if (s_->image == nullptr || rects.empty()) return;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SDL_Rect& r = rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        // The last put asks for the server's word when it is done: that reply, read with the
        // window's events, often says so before anyone has to ask.
        s_->lastPut = NextRequest(s_->display);
        XShmPutImage(s_->display, s_->window, s_->gc, s_->image, r.x, r.y, r.x, r.y, static_cast<unsigned int>(r.w),
                     static_cast<unsigned int>(r.h), i + 1 == rects.size() ? True : False);
        s_->unread = true;
    }
    XFlush(s_->display);
}

void X11Presenter::waitUntilRead() {
    if (!s_->unread) return;
    s_->unread = false;
    // The server handles requests in order: once it has answered anything sent after the last put,
    // it has read the pixels.
    const auto read = [this] { return LastKnownRequestProcessed(s_->display) >= s_->lastPut; };
    if (read()) return;
    (void)XEventsQueued(s_->display, QueuedAfterReading);  // what has come in, without blocking
    if (read()) return;
    XSync(s_->display, False);
}

}  // namespace slots
