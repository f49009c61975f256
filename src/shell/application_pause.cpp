/*
 * Passes each change of the pause state to the game clock, then the ad SDK, then the event bus, so
 * listeners run after the clock has been told.
 */
#include "shell/application_pause.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "shell/bus_events.hpp"

namespace slots {

void ApplicationPause::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    log::info(paused ? "app: in the background, the game is paused" : "app: back in front, the game goes on");
    gameClock().setPaused(paused);
    QuilloSDK::instance().onApplicationPause(paused);
    EventManager::triggerEvent(ApplicationPauseEvent{paused});
}

}  // namespace slots
