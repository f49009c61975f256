#pragma once

namespace slots {

// The game leaving the player's eye (its window loses the focus or is minimised) and coming back,
// as a phone sends an app to the background: the game clock stands still, so every wait, tween,
// countdown and the server time stand still with it; the ad SDK is told; and the sound player
// hears ApplicationPauseEvent and pauses the music and effects. Real time goes on meanwhile: the
// daily allowances and the online time follow the wall clock.
class ApplicationPause {
  public:
    // Only a change is passed on; pausing twice resumes once.
    static void setPaused(bool paused);
    [[nodiscard]] static bool paused() { return paused_; }

  private:
    static inline bool paused_ = false;
};

}  // namespace slots
