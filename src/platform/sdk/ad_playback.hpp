#pragma once

#include <string>

namespace slots {

enum class PlaybackFormat { Interstitial, Rewarded };

// One full-screen stand-in ad from the moment it covers the screen until it is closed. The
// desktop SDK advances it every frame; the on-screen overlay only reads it and forwards the close
// button. A rewarded ad earns its reward only by playing to the end; closing it earlier forfeits it.
class AdPlayback {
  public:
    AdPlayback(PlaybackFormat format, std::string unitId, double durationSeconds,
               double closeableAfterSeconds);

    // Returns true on the frame the ad reaches its end (the reward moment of a rewarded ad).
    bool advance(double dt);
    // The close button; ignored until the ad may be closed. True when this closed the ad.
    bool requestClose();

    [[nodiscard]] PlaybackFormat format() const { return format_; }
    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    [[nodiscard]] double elapsed() const { return elapsed_; }
    [[nodiscard]] double duration() const { return duration_; }
    // Whole seconds left for the countdown, never below zero.
    [[nodiscard]] int secondsLeft() const;
    [[nodiscard]] bool canClose() const;
    [[nodiscard]] bool watchedToEnd() const { return watchedToEnd_; }
    [[nodiscard]] bool closed() const { return closed_; }

  private:
    PlaybackFormat format_;
    std::string unitId_;
    double duration_;
    double closeableAfter_;
    double elapsed_ = 0.0;
    bool watchedToEnd_ = false;
    bool closed_ = false;
};

}  // namespace slots
