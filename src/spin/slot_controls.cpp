/*
 * Holds the values behind one machine's control panel and signals when they change. The count
 * setters first bring a request into range, then stop early if nothing changed, so listeners hear
 * real changes only. The total bet is computed on demand from line bet, lines and hold multiplier.
 * A paid spin goes through applyBet(), which records the amount, and takeAcceptedBet(), which
 * hands it over once. The constructor only prepares settings and jackpots; open() then applies the
 * defaults. Mini-game progress sits in a map shared by all panels, so it outlives each of them.
 */
#include "spin/slot_controls.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/scheduler.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"
#include "slot/jackpot.hpp"
#include "slot/machine.hpp"
#include "slot/wild_features.hpp"

namespace slots {

namespace {
// One map for the whole process, keyed by machine ID and created on first use.
std::map<std::string, float>& miniGameProgressHolder() {
    static std::map<std::string, float> holder;
    return holder;
}
}  // namespace

// Restarts from the value now shown, so a new amount arriving in mid-count does not jump back to
// the old start.
void WinCounter::countTo(std::int64_t amount) {
    owner_.endAll();
    const auto target = static_cast<double>(amount);
    // A target lower than the shown value, or less than one coin above it, is set at once without
    // a frame callback.
    if (target - value_ < 1.0) {
        value_ = target;
        to_ = target;
        return;
    }
    from_ = value_;
    to_ = target;
    elapsed_ = 0.0;
    // From 0, a win of 30 takes 0.5 s, 120 takes 1.2 s and 5000 takes 2 s.
    duration_ = std::clamp(std::abs(to_ - from_) / 100.0, 0.5, 2.0);
    scheduler().eachFrame(owner_, [this](double dt) {
        elapsed_ += dt;
        if (elapsed_ >= duration_) {
            // Landing on to_ itself keeps the last frame from overshooting when dt runs past the
            // duration.
            value_ = to_;
            return false;
        }
        value_ = from_ + (to_ - from_) * (elapsed_ / duration_);
        return true;
    });
}

// The machine, hold feature and jackpots are kept as plain pointers and not owned, so they must
// outlive the panel.
SlotControls::SlotControls(const Machine& machine, SlotControlsSettings settings, HoldFeature* hold,
                           const std::vector<JackPot*>& jackpots)
    : machine_(&machine), settings_(std::move(settings)), hold_(hold) {
    // The lucky spin charges nothing, so it takes no bet from the player: it plays every line at the
    // lowest line bet, and what it pays is the same for everyone.
    if (machine.isMiniGame) settings_.maxLineBet = 1;
    // Each maximum is raised to 1 before its default is clamped, because std::clamp needs a low
    // bound no greater than the high one.
    settings_.maxLineBet = std::max(1, settings_.maxLineBet);
    settings_.defLineBet = std::clamp(settings_.defLineBet, 1, settings_.maxLineBet);
    settings_.maxAutoSpins = std::max(1, settings_.maxAutoSpins);
    settings_.defAutoSpins = std::clamp(settings_.defAutoSpins, 1, settings_.maxAutoSpins);
    // A jackpot is listed once, by its first appearance, and only when it can be told apart by name.
    for (JackPot* jp : jackpots) {
        if (jp == nullptr || !jp->active || jp->data().jpName.empty()) continue;
        const bool seen = std::any_of(jackpots_.begin(), jackpots_.end(), [&](const JackPot* other) {
            return other->data().jpName == jp->data().jpName;
        });
        if (!seen) jackpots_.push_back(jp);
    }
}

void SlotControls::open() {
    loadLineBet();
    // The line count starts at 0 and is clamped to at least 1, so the first open() always
    // announces a selection.
    setSelectedLinesCount(machine_->selectAllLines ? payLinesCount() : 1, machine_->burnLinesAtStart);
    autoSpinsCounter_ = 0;
    loadFreeSpins();
    loadAutoSpins();
    loadMiniGameProgress();
    setControlActivity(true);
    refresh();
}

int SlotControls::payLinesCount() const {
    return static_cast<int>(machine_->lines.size());
}

// Takes a step, not coins: step 3 gives a line bet of 300. The plus button at the top step asks
// for one more, is clamped back and sends nothing.
void SlotControls::setLineBet(int step) {
    const int bet = std::clamp(step, 1, settings_.maxLineBet) * kLineBetPerStep;
    if (bet == lineBet_) return;
    lineBet_ = bet;
    changeLineBetEvent(lineBet_);
    changeTotalBetEvent(totalBet());
}

void SlotControls::maxBetClick() {
    // The selector is told first; if its listener already sets the full count here, the next call
    // finds no change and sends no second event.
    selectAllLinesEvent();
    setSelectedLinesCount(payLinesCount(), true);
    setMaxLineBet();
}

void SlotControls::setSelectedLinesCount(int count, bool burn) {
    if (machine_->isMiniGame) count = payLinesCount();
    // The inner max keeps the range valid for a machine with no pay lines, where the count becomes
    // 1.
    const int clamped = std::clamp(count, 1, std::max(1, payLinesCount()));
    if (clamped == selectedLines_) return;
    selectedLines_ = clamped;
    // A new selection ends the display of the last win, and the info text returns to its prompt.
    infoFromCounter_ = false;
    changeSelectedLinesEvent(selectedLines_, burn);
    changeTotalBetEvent(totalBet());
}

int SlotControls::holdMultiplier() const {
    return hold_ != nullptr ? std::max(1, hold_->getMultiplier()) : 1;
}

void SlotControls::holdMultiplierChanged() {
    changeTotalBetEvent(totalBet());
}

std::int64_t SlotControls::totalBet() const {
    // Widening the first factor makes the whole product 64-bit. A line bet of 200 on 20 lines with
    // multiplier 2 gives 8000.
    return static_cast<std::int64_t>(lineBet_) * selectedLines_ * holdMultiplier();
}

// Only records the amount and leaves the balance alone. A refusal, which a mini game always gets,
// leaves acceptedBet_ as it was.
bool SlotControls::applyBet() {
    if (machine_->isMiniGame) return false;
    const std::int64_t bet = totalBet();
    if (CoinHelper::coins() < bet) return false;
    acceptedBet_ = bet;
    return true;
}

std::int64_t SlotControls::takeAcceptedBet() {
    // Reading also clears the amount, so a second call for the same spin gets 0.
    return std::exchange(acceptedBet_, 0);
}

void SlotControls::setFreeSpinsCount(int count) {
    const int n = std::max(0, count);
    if (n == freeSpins_) return;
    freeSpins_ = n;
    changeFreeSpinsEvent(freeSpins_);
}

bool SlotControls::applyFreeSpin() {
    if (freeSpins_ <= 0) return false;
    setFreeSpinsCount(freeSpins_ - 1);
    return true;
}

void SlotControls::setAutoSpinsCount(int count) {
    const int n = std::clamp(count, 1, settings_.maxAutoSpins);
    if (n == autoSpinCount_) {
        // The count is the same, but the group text also depends on the mode and counter, so it is
        // rebuilt anyway.
        refreshAutoGroup();
        return;
    }
    autoSpinCount_ = n;
    if (settings_.saveData) {
        prefs().setInt(settings_.sceneName + std::to_string(settings_.sceneIndex) + "_vq_slot_autospins", n);
        static_cast<void>(prefs().save());
    }
    changeAutoSpinsEvent(autoSpinCount_);
    refreshAutoGroup();
}

void SlotControls::setAutoSpinsMode() {
    setAutoSpinsCounter(0);
    // The flag is set before the event because SpinButtonBehavior reads isAutoMode() inside its
    // handler.
    auto_ = true;
    changeAutoSpinModeEvent(true);
}

void SlotControls::resetAutoSpinsMode() {
    auto_ = false;
    changeAutoSpinModeEvent(false);
    refreshAutoGroup();
}

void SlotControls::setAutoSpinsCounter(int counter) {
    const int n = std::max(0, counter);
    if (n == autoSpinsCounter_) return;
    autoSpinsCounter_ = n;
    changeAutoSpinsCounterEvent(autoSpinsCounter_, autoSpinCount_);
    refreshAutoGroup();
}

void SlotControls::refreshAutoGroup() {
    autoGroupShown_ = auto_;
    // The running spin counts as remaining: with 10 spins chosen, counter 1 shows 10 and counter
    // 10 shows 1.
    if (auto_) autoGroupText_ = text::format("AUTO SPIN {0}", autoSpinCount_ - autoSpinsCounter_ + 1);
}

void SlotControls::setControlActivity(bool activity) {
    setControlActivity(activity, activity, activity);
}

void SlotControls::setControlActivity(bool activity, bool spinButtonActivity) {
    setControlActivity(activity, spinButtonActivity, activity);
}

// Sends the event even when nothing differs from the last state.
void SlotControls::setControlActivity(bool activity, bool spinButtonActivity, bool autoSpinButtonActivity) {
    const ControlActivity next{activity, spinButtonActivity, autoSpinButtonActivity};
    activity_ = next;
    changeActivityEvent(activity_);
}

void SlotControls::setSpinButtonText(const std::string& text) {
    spinText_ = text;
}

void SlotControls::cancelJackpotWin() {
    jackpotWinCancelEvent();
}

void SlotControls::refresh() {
    // Zero is never above the shown win, so this clears it at once and ends a running count; the
    // info counter is not touched.
    winCounter_.countTo(0);
    refreshAutoGroup();
}

void SlotControls::setWinCoinCount(std::int64_t amount) {
    infoFromCounter_ = true;
    winCounter_.countTo(amount);
    infoCounter_.countTo(amount);
}

void SlotControls::increaseProgressMiniGame(float percent) {
    if (!hasProgressBar_) return;
    // The amount is a fraction, not a percentage: 0.9 plus 0.25 stops at 1.0, which is shown as
    // 100%.
    progress_ = std::clamp(progress_ + percent, 0.0f, 1.0f);
    miniGameProgressHolder()[machine_->machineID] = progress_;
}

void SlotControls::resetProgressMiniGame() {
    if (!hasProgressBar_) return;
    progress_ = 0.0f;
    // The mini game was played: the machine opened again starts from empty, not from full.
    miniGameProgressHolder()[machine_->machineID] = progress_;
}

void SlotControls::clearStoredMiniGameProgress() {
    // Empties the map only; an open panel keeps its own progress_ until it loads again.
    miniGameProgressHolder().clear();
}

void SlotControls::loadMiniGameProgress() {
    const auto& holder = miniGameProgressHolder();
    // Uses find() because operator[] would add an entry just by reading.
    const auto it = holder.find(machine_->machineID);
    progress_ = it != holder.end() ? it->second : 0.0f;
}

float SlotControls::storedMiniGameProgress(const std::string& machineID) {
    const auto& holder = miniGameProgressHolder();
    const auto it = holder.find(machineID);
    return it != holder.end() ? it->second : 0.0f;
}

std::vector<bool> SlotControls::heldReels() const {
    return hold_ != nullptr ? hold_->getHoldReels() : std::vector<bool>{};
}

std::string SlotControls::lineBetText() const {
    return text::toText(lineBet_);
}

std::string SlotControls::linesText() const {
    return text::toText(selectedLines_);
}

std::string SlotControls::totalBetText() const {
    const std::int64_t bet = totalBet();
    return bet < 10 ? text::toText(bet) : text::formatNumber(bet, settings_.coinsFormat);
}

std::string SlotControls::autoSpinCountText() const {
    return text::toText(autoSpinCount_);
}

std::string SlotControls::freeSpinLabel() const {
    return freeSpins_ > 0 ? "Free" : "";
}

std::string SlotControls::freeSpinCountText() const {
    return freeSpins_ > 0 ? text::toText(freeSpins_) : "";
}

std::string SlotControls::infoText() const {
    if (infoFromCounter_) {
        const double v = infoCounter_.value();
        return v <= 0.0 ? "0" : text::formatNumber(v, settings_.coinsFormat);
    }
    // Once a selection was made the count is at least 1, so the second prompt can appear only
    // before that.
    return selectedLines_ > 0 ? "Click to SPIN to start!" : "Select any slot line!";
}

std::string SlotControls::winText() const {
    const double v = winCounter_.value();
    return v <= 0.0 ? "0" : text::formatNumber(v, settings_.coinsFormat);
}

std::string SlotControls::winPlusText() const {
    const double v = winCounter_.value();
    return v > 0.0 ? "+" + text::formatNumber(v, settings_.coinsFormat) : "";
}

std::string SlotControls::miniGameProgressText() const {
    return text::format("{0}%", text::formatNumber(miniGameProgressValue() * 100.0f, "0"));
}

}  // namespace slots
