// SlotController, continued: the cash symbols on the reels and the collect popups they open.
#include "slot/slot_controller.hpp"

#include <utility>

#include "slot/arranging_rules.hpp"

namespace slots {

// Both flags are set before the popup opens; isShownUpRdmEvent keeps winLineCashCheck() from
// opening a second one. `done` is skipped once sequence_ is gone, because the callers' callbacks
// use `this`. Without a showCollect service it runs before this method returns.
void SlotController::collect(Currency currency, const std::string& eventName, std::function<void()> done) {
    isShowingPopup = true;
    isShownUpRdmEvent = true;
    const OwnerRef alive = sequence_.ref();
    auto finish = [alive, done = std::move(done)] {
        if (alive.alive() && done) done();
    };
    if (services_.showCollect) {
        services_.showCollect(currency, eventName, finish);
    } else {
        finish();
    }
}

void SlotController::cashSymbolChecks() {
    if (!rdmOn()) return;
    if (spinCount == 1 && isMachine(kMachineIdMysterious) &&
        win_.hasWinLineWithSymbolCount(paypalSymbolId, 5)) {
        // isShowingPopup is not cleared here: closing the popup leads on into the tutorial.
        collect(Currency::PayPal, "FreePP", [this] { freePayPalTutorial(); });
    }
    if (spinCount == 5 && isMachine(kMachineIdMysterious) &&
        win_.hasWinLineWithSymbolCount(amazonSymbolId, 5)) {
        collect(Currency::Amazon, "FreeAM", [this] { isShowingPopup = false; });
        // The strips change as soon as the collect is requested, not in its closing callback.
        removeCashSymbols(machine_);
        stripsChangedEvent();
    }
    if (isMachine(kMachineIdChina)) {
        // PayPal is tested first, so one spin opens at most one of these two.
        if (win_.hasWinLineWithSymbolCount(paypalSymbolId, 3)) {
            collect(Currency::PayPal, "Slot2PP", [this] { isShowingPopup = false; });
        } else if (win_.hasWinLineWithSymbolCount(amazonSymbolId, 3)) {
            collect(Currency::Amazon, "Slot2AM", [this] { isShowingPopup = false; });
        }
    }
}

void SlotController::winLineCashCheck() {
    if (!rdmOn() || isShownUpRdmEvent) return;
    if (!isMachine(kMachineIdMysterious) && !isMachine(kMachineIdOlympic)) return;
    // Three symbols bring PayPal, four or more Amazon, fewer nothing.
    if (win_.maxWinSymbolCount == 3) {
        collect(Currency::PayPal, "Slot1PP", [this] { isShowingPopup = false; });
    } else if (win_.maxWinSymbolCount > 3) {
        collect(Currency::Amazon, "Slot1AM", [this] { isShowingPopup = false; });
    }
}

}  // namespace slots
