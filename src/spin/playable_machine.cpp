/*
 * Builds the parts of one machine and joins them by references, raw pointers and callbacks.
 * Activity events from the control panel switch both spin buttons on or off, and a bet multiplier
 * change in the hold feature is passed back to the panel.
 */
#include "spin/playable_machine.hpp"

#include <utility>

#include "platform/store/preferences.hpp"
#include "slot/jackpot.hpp"
#include "slot/wild_features.hpp"

namespace slots {

namespace {
std::vector<std::unique_ptr<JackPot>> makeJackpots(const Machine& machine, bool saveData) {
    std::vector<std::unique_ptr<JackPot>> out;
    for (const JackPotData& d : machine.jackPots) {
        auto jp = std::make_unique<JackPot>(d, machine.machineID, saveData ? &protectedPrefs() : nullptr, &prefs());
        jp->changeJackpotEvent = [](const std::string& id, const std::string& name, std::int64_t amount) {
            GameEvents::changeJackpotEvent()(id, name, amount);
        };
        jp->load();
        out.push_back(std::move(jp));
    }
    return out;
}

// The pointers are borrowed: each JackPot sits on the heap, so its address holds as long as the
// owning vector does.
std::vector<JackPot*> pointers(const std::vector<std::unique_ptr<JackPot>>& jackpots) {
    std::vector<JackPot*> out;
    out.reserve(jackpots.size());
    for (const auto& jp : jackpots) out.push_back(jp.get());
    return out;
}

std::unique_ptr<HoldFeature> makeHold(const Machine& machine) {
    if (!machine.hold.present) return nullptr;
    return std::make_unique<HoldFeature>(machine.hold, machine.reelsCount());
}
}  // namespace

// Members initialise in declaration order, so the jackpots and hold read machine before it is
// moved into the controller. controls_ is constructed after the controller that takes it by
// reference, so the controller's constructor may only keep that reference.
PlayableMachine::PlayableMachine(Machine machine, MachineView& view, SlotControlsSettings settings,
                                 SpinServices services, MachineFeatures features, Random* random)
    : jackpots_(makeJackpots(machine, settings.saveData)),
      hold_(makeHold(machine)),
      controller_(std::move(machine), controls_, view, std::move(services), features, random),
      controls_(controller_.machine(), std::move(settings), hold_.get(), pointers(jackpots_)),
      spinButton_(controls_),
      autoSpinButton_(controls_),
      states_(controller_, controls_, spinButton_, autoSpinButton_, view) {
    activityLink_ = controls_.changeActivityEvent.connect([this](const ControlActivity& a) {
        spinButton_.setInteractable(a.spin);
        autoSpinButton_.setInteractable(a.autoSpin);
    });
    if (hold_) hold_->changeBetMultiplierEvent = [this](int) { controls_.holdMultiplierChanged(); };
}

PlayableMachine::~PlayableMachine() {
    // Members die in reverse order, the buttons before controls_, so the link is cut while the
    // buttons its callback touches still exist.
    controls_.changeActivityEvent.disconnect(activityLink_);
}

void PlayableMachine::open() {
    controller_.start();
    controls_.open();
    states_.start();
}

void PlayableMachine::leave() {
    controller_.leave();
}

}  // namespace slots
