/*
 * Keeps the clock of one full-screen ad. Elapsed time grows through advance() until it reaches the
 * duration, and requestClose() succeeds once, from the closeable second on or after the end; a
 * closed ad no longer moves.
 */
#include "platform/sdk/ad_playback.hpp"

#include <algorithm>
#include <cmath>

namespace slots {

AdPlayback::AdPlayback(PlaybackFormat format, std::string unitId, double durationSeconds,
                       double closeableAfterSeconds)
    : format_(format),
      unitId_(std::move(unitId)),
      duration_(std::max(0.0, durationSeconds)),
      closeableAfter_(std::clamp(closeableAfterSeconds, 0.0, std::max(0.0, durationSeconds))) {}

bool AdPlayback::advance(double dt) {
    // Written as a negation so that a NaN step is refused too; std::min would turn it into the
    // full duration and end the ad at once.
    if (closed_ || watchedToEnd_ || !(dt > 0.0)) return false;
    elapsed_ = std::min(duration_, elapsed_ + dt);
    if (elapsed_ >= duration_) {
        watchedToEnd_ = true;
        return true;
    }
    return false;
}

bool AdPlayback::requestClose() {
    if (closed_ || !canClose()) return false;
    closed_ = true;
    return true;
}

int AdPlayback::secondsLeft() const {
    // The tolerance keeps frame-time rounding from showing a second that has already passed.
    return static_cast<int>(std::ceil(std::max(0.0, duration_ - elapsed_ - 1e-6)));
}

bool AdPlayback::canClose() const {
    return watchedToEnd_ || elapsed_ >= closeableAfter_;
}

}  // namespace slots
