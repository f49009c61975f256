/*
 * Moves the reels on the game clock towards stops the caller has already chosen. SlotReels gives
 * each reel that is not held a target, or -1 to turn until stopSlot, and advance carries it
 * through Waiting, WindUp, Endless while the target is open, Main and Settle back to Idle. The
 * overshoots of the phases cancel out, so a turn ends on whole tiles. The spin's callback runs
 * when the last started reel has landed. Arranged stops sit in the reels as simulate and simPos
 * until clearArrangedWin takes them off.
 */
#include "slot/reel_motion.hpp"

#include <algorithm>
#include <string>

#include "platform/core/log.hpp"

namespace slots {

// The angle comes straight from the stop: stop 3 on a cylinder of 12 tiles stands at 90 degrees. A
// turn in progress is dropped without calling its landed callback.
void ReelMotion::restOn(int stop) {
    phase_ = Phase::Idle;
    currentOrderPosition = stop;
    nextOrderPosition = stop;
    angle_ = stop * anglePerTile();
}

// This prepares the turn; nothing moves until advance. An arranged stop replaces the target, even
// the -1 of an endless turn, and the reel then goes from WindUp straight to Main.
void ReelMotion::nextRotateCylinderEase(const ReelTurn& turn, int target, std::function<void()> landed,
                                        Random& random) {
    nextOrderPosition = simulate ? simPos : target;
    turn_ = turn;
    turn_.inTime = std::clamp(turn.inTime, 0.0f, 1.0f);
    turn_.outTime = std::clamp(turn.outTime, 0.0f, 1.0f);
    turn_.inAngle = std::clamp(turn.inAngle, 0.0f, 10.0f);
    turn_.outAngle = std::clamp(turn.outAngle, 0.0f, 10.0f);
    landed_ = std::move(landed);

    // Delay and main time are drawn separately for each reel, so reels with equal settings need
    // not move in step. A spinStartRandomize of 10 on a delay of 1 second gives 0.9 to 1.1
    // seconds; the spread is capped at a fifth either way.
    const float delay = std::max(0.0f, reel_->spinStartDelay);
    const float r = std::clamp(static_cast<float>(reel_->spinStartRandomize) / 100.0f, 0.0f, 0.2f);
    startDelay_ = random.rangeFloat(delay * (1.0f - r), delay * (1.0f + r));
    const float q = std::clamp(turn.mainSpread, 0.0f, 0.2f);
    mainDuration_ = std::max(0.0f, reel_->addRotateTime) +
                    random.rangeFloat(turn.mainTime * (1.0f - q), turn.mainTime * (1.0f + q));
    enter(Phase::Waiting, startDelay_, 0.0, Ease::Linear);
}

void ReelMotion::enter(Phase phase, double duration, double delta, Ease ease) {
    phase_ = phase;
    elapsed_ = 0.0;
    duration_ = std::max(0.0, duration);
    fromAngle_ = angle_;
    delta_ = delta;
    ease_ = ease;
}

void ReelMotion::nextPhase() {
    const double step = anglePerTile();
    const auto n = static_cast<int>(reel_->symbOrder.size());
    const double revolution = step * n;
    switch (phase_) {
        case Phase::Waiting:
            enter(Phase::WindUp, turn_.inTime, -turn_.inAngle, turn_.inEase);
            return;
        case Phase::WindUp:
        case Phase::Endless:
            // Each endless revolution ends here too, so a stop given by setNextOrder takes effect
            // once the current revolution is complete, not in the middle of it.
            if (nextOrderPosition == -1) {
                enter(Phase::Endless, turn_.mainTime, revolution, Ease::Linear);
                return;
            }
            {
                // A strip that lost its cash symbols may now be shorter than the stop the reel rests
                // on; counting from that stop's place on the shorter strip keeps the turn forwards.
                const int current = n > 0 ? currentOrderPosition % n : 0;
                const int target = n > 0 ? nextOrderPosition % n : 0;
                // The turn goes forwards: on a strip of 20, from 18 to 3 is 3 - 18 + 20 = 5 tiles,
                // and a target equal to the current stop takes a full 20.
                const int tiles = current < target ? target - current : target - current + n;
                const double distance = step * tiles + revolution * std::max(0, reel_->spinSpeedMultiplier);
                // Main makes up for the wind-up and overshoots by outAngle, which Settle takes
                // back: with both at 7 the moves are -7, distance + 14 and -7, which leaves
                // exactly distance.
                enter(Phase::Main, mainDuration_, distance + turn_.outAngle + turn_.inAngle, turn_.mainEase);
            }
            return;
        case Phase::Main:
            enter(Phase::Settle, turn_.outTime, -turn_.outAngle, turn_.outEase);
            return;
        case Phase::Settle: {
            // The reel is Idle on its new stop and landed_ is emptied before the call, so the
            // callback can start this same reel again.
            phase_ = Phase::Idle;
            currentOrderPosition = nextOrderPosition;
            auto landed = std::move(landed_);
            landed_ = nullptr;
            if (landed) landed();
            return;
        }
        case Phase::Idle:
            return;
    }
}

// One dt may span several phases: with 0.1 seconds left, a dt of 0.25 finishes the phase and
// passes 0.15 on to the next. A finished phase is set to exactly fromAngle_ + delta_, so no easing
// error carries over.
void ReelMotion::advance(double dt) {
    while (phase_ != Phase::Idle) {
        // A reel told to turn endlessly in no time would never finish a revolution; it just waits
        // for its target.
        if (phase_ == Phase::Endless && duration_ <= 0.0 && nextOrderPosition == -1) return;
        const double remaining = duration_ - elapsed_;
        if (dt < remaining) {
            elapsed_ += dt;
            angle_ = fromAngle_ + delta_ * static_cast<double>(ease(ease_, static_cast<float>(elapsed_ / duration_)));
            return;
        }
        dt -= remaining;
        angle_ = fromAngle_ + delta_;
        nextPhase();
    }
}

SlotReels::SlotReels(const Machine& machine, Random& random)
    : machine_(&machine), random_(&random), motionRandom_(&random) {
    reels_.reserve(machine.reels.size());
    for (const Reel& reel : machine.reels) {
        // The motion keeps a pointer to the machine's Reel, so the machine must outlive this
        // object and its reels vector must not reallocate.
        ReelMotion motion(reel, std::max(3, machine.reelSettings.slotTilesCount));
        const int start = reel.randomStartPosition
                              ? static_cast<int>(random.below(static_cast<std::uint32_t>(reel.symbOrder.size())))
                              : 0;
        motion.restOn(start);
        reels_.push_back(std::move(motion));
    }
}

ReelTurn SlotReels::turnOf() const {
    const ReelSettings& s = machine_->reelSettings;
    ReelTurn t;
    t.mainEase = s.mainRotateType;
    t.inEase = s.inRotType;
    t.outEase = s.outRotType;
    t.mainTime = s.mainRotateTime;
    t.mainSpread = static_cast<float>(s.mainRotateTimeRandomize) / 100.0f;
    t.inTime = s.inRotTime;
    t.outTime = s.outRotTime;
    t.inAngle = s.inRotAngle;
    t.outAngle = s.outRotAngle;
    return t;
}

void SlotReels::rotateSlots(std::span<const int> randomSymbol, std::span<const bool> holdReels,
                            std::function<void()> onDone) {
    start(randomSymbol, holdReels, false, std::move(onDone));
}

void SlotReels::rotateSlotsEndless(std::span<const int> randomSymbol, std::span<const bool> holdReels,
                                   std::function<void()> onDone) {
    start(randomSymbol, holdReels, true, std::move(onDone));
}

// Starting again drops a spin still running: its reels are cancelled and its onDone is replaced
// without being called. The stops are kept in randsCache_, padded with 0 for reels without one,
// where stopSlot finds them later.
void SlotReels::start(std::span<const int> randomSymbol, std::span<const bool> holdReels, bool endless,
                      std::function<void()> onDone) {
    for (ReelMotion& r : reels_) r.cancelRotation();
    randsCache_.assign(randomSymbol.begin(), randomSymbol.end());
    randsCache_.resize(reels_.size(), 0);
    std::vector<int> targets = randsCache_;
    const bool useHold = holdReels.size() == reels_.size();
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (useHold && holdReels[i]) targets[i] = reels_[i].currentOrderPosition;
    }
    if (machine_->reelSettings.debugPredictSymbols) {
        for (std::size_t i = 0; i < reels_.size(); ++i) {
            const Reel& reel = machine_->reels[i];
            log::debug("------- Reel: " + std::to_string(i) + " ------- (down up)");
            for (int row = 0; row < reel.windowSize; ++row) {
                const int id = cellSymbol(reel, targets[i], reel.windowSize - 1 - row);
                log::debug("NextSymb ID: " + std::to_string(id) + " ;name : " + machine_->symbolName(id));
            }
        }
    }

    onDone_ = std::move(onDone);
    spinning_ = true;
    turningCount_ = 0;
    const ReelTurn turn = turnOf();
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (useHold && holdReels[i]) continue;
        ++turningCount_;
    }
    // With all reels held nothing will land, so onDone runs here, before start returns.
    if (turningCount_ == 0) {
        spinning_ = false;
        if (auto done = std::move(onDone_)) done();
        return;
    }
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (useHold && holdReels[i]) continue;
        // The callback holds this object's address, so the object must not move while reels turn.
        // spinning_ is cleared before onDone runs, so onDone may start the next spin.
        reels_[i].nextRotateCylinderEase(turn, endless ? -1 : targets[i], [this, i] {
            if (onReelLanded) onReelLanded(static_cast<int>(i));
            if (--turningCount_ > 0) return;
            spinning_ = false;
            if (auto done = std::move(onDone_)) done();
        }, *motionRandom_);
    }
}

// A reel that already has its target ignores setNextOrder, so a second call, or one during an
// ordinary spin, changes nothing.
void SlotReels::stopSlot() {
    if (!spinning_) return;
    for (std::size_t i = 0; i < reels_.size(); ++i) reels_[i].setNextOrder(randsCache_[i]);
}

void SlotReels::advance(double dt) {
    for (ReelMotion& r : reels_) r.advance(dt);
}

// The stops arranged so far go in with the new action, so several actions can build up one outcome
// before a spin.
void SlotReels::arrange(const ArrangeAction& action) {
    std::vector<std::optional<int>> arranged(reels_.size());
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (reels_[i].simulate) arranged[i] = reels_[i].simPos;
    }
    slots::arrange(*machine_, action, *random_, arranged);
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        reels_[i].simulate = arranged[i].has_value();
        if (arranged[i]) reels_[i].simPos = *arranged[i];
    }
}

void SlotReels::arrangeAWinRow(std::string_view name, int minSymbolCount) {
    const int id = machine_->findSymbolId(name);
    if (id >= 0) arrange({ArrangeAction::Kind::Row, id, minSymbolCount});
}

void SlotReels::addSymbolToRandomCell(std::string_view name) {
    addSymbolToRandomCell(machine_->findSymbolId(name));
}

void SlotReels::addSymbolToRandomCell(int id) {
    if (id < 0 || id >= static_cast<int>(machine_->slotIcons.size())) return;
    arrange({ArrangeAction::Kind::RandomCell, id, 1});
}

void SlotReels::clearArrangedWin() {
    for (ReelMotion& r : reels_) r.simulate = false;
}

// currentOrderPosition changes when a reel settles, so during a turn this and window still give
// the stops of the last rest.
std::vector<int> SlotReels::stops() const {
    std::vector<int> s;
    s.reserve(reels_.size());
    for (const ReelMotion& r : reels_) s.push_back(r.currentOrderPosition);
    return s;
}

Window SlotReels::window() const {
    const std::vector<int> s = stops();
    return windowAt(*machine_, s);
}

}  // namespace slots
