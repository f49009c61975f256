#pragma once

#include <functional>

namespace slots {

// Seconds since the application opened, in real time (game speed and pauses do not change it). The
// online rewards and the three-day missions count with it; tests install their own source.
[[nodiscard]] double appSecondsSinceStart();
// Replaces the source; an empty function restores the start-up object's own count.
void setAppSecondsSource(std::function<double()> source);

}  // namespace slots
