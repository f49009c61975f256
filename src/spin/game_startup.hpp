#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/vec2.hpp"

namespace slots {

class CanvasGlobal;
class InitScript;
class SoundManager;
class SoundVolumeDispatcher;
class Stage;

struct StartupOptions {
    // The window's size in pixels, for the screen metrics.
    Vec2 screenSize{1920, 1080};
    // What the platform does for the start-up object; empty where it has nothing to do.
    std::function<void(int framesPerSecond)> setTargetFrameRate;
    std::function<void()> keepScreenAwake;
    // Work the loading screen brings up one piece at a time, 0.1 s apart.
    std::vector<std::function<void()>> objectsToLoad;
};

// The game from its first frame to quitting: the global overlay, the start-up object with every
// service it brings up, the sound player, and the loading screen that hands over to the scene
// "Lobby" (register it with the scene registry before the loading time is over).
class GameSession {
  public:
    GameSession(Stage& stage, StartupOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The application quits: today's online time is recorded and the stores saved. Once only.
    void quit();

  private:
    std::unique_ptr<CanvasGlobal> overlay_;
    std::unique_ptr<InitScript> init_;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<SoundVolumeDispatcher> volumes_;
    bool quit_ = false;
};

// What main calls once, after the stores, the audio device and the stage exist and before the
// frame loop starts. Keep the session until the loop ends, then call quit().
[[nodiscard]] std::unique_ptr<GameSession> runStartup(Stage& stage, StartupOptions options = {});

}  // namespace slots
