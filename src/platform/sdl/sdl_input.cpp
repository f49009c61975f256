/*
 * Drains the SDL event queue into the stage and into the window's own flags. Pointer positions
 * pass through toDesign first, keys are translated and filtered, and typed text is handed on as
 * SDL delivers it. Window events only update the focus, minimised and surface flags, and the
 * background callback is told when the combined state changes. The result is false once a quit
 * event has been seen.
 */
#include <SDL.h>

#include "platform/scene/stage.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace slots {

namespace {

// Keys without a case become Key::Other, which pumpEvents drops; letters reach the stage as text
// input instead. The Back key of Android counts as Escape.
Key keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        default:
            return Key::Other;
    }
}

}  // namespace

bool SdlWindow::pumpEvents(Stage& stage) {
    SDL_Event e;
    // A quit event does not end the loop, so events queued behind it are still delivered.
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    stage.pointerDown(
                        toDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    stage.pointerUp(
                        toDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                stage.pointerMove(toDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_KEYDOWN: {
                const Key key = keyOf(e.key.keysym.sym);
                // Holding Escape must not close popup after popup, nor holding Space start spin after
                // spin.
                const bool once = key == Key::Escape || key == Key::Space;
                if (key != Key::Other && !(once && e.key.repeat != 0)) stage.keyDown(key);
                break;
            }
            case SDL_TEXTINPUT:
                stage.textInput(e.text.text);
                break;
            case SDL_WINDOWEVENT: {
                // Away means unfocused or minimised. Comparing the state before and after each
                // event keeps the callback to real changes: minimising a window that has already
                // lost its focus reports nothing new.
                const bool wasAway = !focused_ || minimised_;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The button may be released over another window, so a press in progress
                        // is cancelled here instead of waiting for its release.
                        stage.pointerCancel();
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                    case SDL_WINDOWEVENT_EXPOSED: surfaceStale_ = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Both flags are only raised here; a plain expose marks the surface stale
                        // without marking it resized.
                        surfaceStale_ = true;
                        surfaceResized_ = true;
                        break;
                    default: break;
                }
                const bool away = !focused_ || minimised_;
                if (away != wasAway && onBackground_) onBackground_(away);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace slots
