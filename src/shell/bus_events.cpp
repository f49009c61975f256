#include "shell/bus_events.hpp"

namespace slots {

namespace {
// The records these two helpers fill and publish; delivery hands listeners a copy.
AdActionEvent adActionRecord;
NumberReachedEvent numberReachedRecord;
}  // namespace

void AdActionEvent::trigger(AdAction adAction) {
    adActionRecord.adAction = adAction;
    EventManager::triggerEvent(adActionRecord);
}

void NumberReachedEvent::trigger(int number) {
    numberReachedRecord.number = number;
    EventManager::triggerEvent(numberReachedRecord);
}

}  // namespace slots
