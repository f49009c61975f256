// SlotController, continued: what follows the reels' landing, the sequence that pays and celebrates a
// win or closes a loss.
#include "slot/slot_controller.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "progress/coin_sum.hpp"
#include "progress/level_helper.hpp"
#include "progress/vibration.hpp"
#include "slot/jackpot.hpp"
#include "slot/machine_controls.hpp"
#include "slot/machine_flags.hpp"

namespace slots {

namespace {

// Tests run from Super down, so a win that passes several of them takes the highest grade. The
// comparisons are strict: a win of exactly the ratio times the bet falls to the next grade.
WinGrade gradeOf(std::int64_t coins, std::int64_t totalBet) {
    if (coins > totalBet * kSuperWinRatio) return WinGrade::Super;
    if (coins > totalBet * kMegaWinRatio) return WinGrade::Mega;
    if (coins > totalBet * kBigWinRatio) return WinGrade::Big;
    return WinGrade::None;
}

}  // namespace

// Runs the steps strictly in order, each starting when the one before calls next. Jackpots go
// before lines because payLines completes the journal entry with whatever is left. freeSpinsWon
// has to precede freeGamesStart, which acts on the startFreeGames flag it sets. A step that never
// calls next would leave onDone uncalled.
void SlotController::winShow(std::function<void()> onDone) {
    StepSequence(sequence_)
        .then([this](const Next& next) {
            // Recomputed at each win, which clears what a big win or a level-up set during an
            // earlier one, except on spin 1.
            isShownUpRdmEvent = spinCount == 1;
            anyWinShowEvent();
            waitForPopups(next);
        })
        .doing([this] {
            if (outcome_)
                view_->showWinEffects(outcome_->presentation, winLineFlashing == WinLineFlashing::All,
                                      winSymbolParticles);
        })
        .then([this](const Next& next) { payJackpots(0, next); })
        .then([this](const Next& next) { payLines(next); })
        .then([this](const Next& next) {
            if (machine_.isMiniGame || !needToShowTutorialWinLine) return next();
            // Cleared and recorded before the tutorial opens, so it is not offered again at the
            // next win even if it never reports its end.
            needToShowTutorialWinLine = false;
            setPrefsFlag("tutorial_win_line");
            auto ended = popupShown([] {});
            if (services_.showTutorial) {
                services_.showTutorial("TutorialWinLine", ended);
            } else {
                // With no tutorial service nobody else would report the end, and popupShown has
                // already been called for it.
                ended();
            }
            waitForPopups(next);
        })
        .then([this](const Next& next) { bigWin(next); })
        .doing([this] { freeSpinsWon(); })
        .then([this](const Next& next) { scatterEvent(next); })
        .then([this](const Next& next) {
            if (services_.raiseLineEvent) {
                for (const auto& e : win_.startLineEvents()) services_.raiseLineEvent(e);
            }
            cashSymbolChecks();
            waitForPopups(next);
        })
        .then([this](const Next& next) {
            if (machine_.isMiniGame) return next();
            // The cash check is wrapped in the continuation instead of being a step of its own, so
            // that it follows any level-up and rating popups by 0.2 seconds and is skipped on
            // mini-game machines.
            experience(true, [this, next] {
                after(0.2, [this, next] {
                    winLineCashCheck();
                    waitForPopups(next);
                });
            });
        })
        .then([this](const Next& next) { freeGamesStart(next); })
        .then([this](const Next& next) { superBox(next); })
        .doing([this, onDone = std::move(onDone)] {
            // reelsSpin is cleared only after the payments and popups here, while loseShow clears
            // it in its first step. finishAutoRun comes before onDone so that the caller sees auto
            // mode already ended.
            reelsSpin = false;
            finishAutoRun();
            if (onDone) onDone();
        })
        .start();
}

// Pays one jackpot per call and calls itself with the next index from the timer, so the wins are
// shown one after another. Past the last index, or without an outcome, it passes control on.
void SlotController::payJackpots(std::size_t index, const Next& next) {
    if (!outcome_ || index >= outcome_->jackpots.size()) return next();
    waitForMessageLayer([this, index, next] {
        // Copied because the timer below uses it after this callback has returned.
        const SpinOutcome::JackpotWin j = outcome_->jackpots[index];
        if (j.amount <= 0) return payJackpots(index + 1, next);
        // The running total feeds the win counter, and payLines adds the line coins to it:
        // jackpots of 1000 and 500 and lines of 300 show 1000, 1500, then 1800, starting from
        // zero.
        jackPotsWinCoins = coins::add(jackPotsWinCoins, j.amount);
        controls_->setWinCoinCount(jackPotsWinCoins);
        // Credited before the display starts, so the coins do not depend on the animation
        // finishing.
        SpinJournal::pay(j.amount);
        view_->showJackpotWin(j.index, j.amount);
        view_->playSound("jackpot");
        // In auto mode or with free spins left, the jackpot display is closed from here after 5
        // seconds. Otherwise the flow moves on after 3 and leaves it open.
        const bool closeEarly = controls_->hasFreeSpin() || controls_->isAutoMode();
        after(closeEarly ? 5.0 : 3.0, [this, j, index, next, closeEarly] {
            if (closeEarly) view_->closeJackpotWin(j.index);
            j.jackpot->resetAmount();
            // It has just been reset, so it leaves the list of jackpots still waiting for that.
            std::erase(jackpotsToReset_, j.jackpot);
            payJackpots(index + 1, next);
        });
    });
}

// Runs even when the lines won nothing. The credit is what the journal says is still owed, not c,
// so jackpots already paid are not paid again.
void SlotController::payLines(const Next& next) {
    const std::int64_t c = outcome_ ? outcome_->coins : 0;
    controls_->setWinCoinCount(coins::add(jackPotsWinCoins, c));
    Vibration::impact(ImpactStyle::Heavy);
    // Paying the last coin of the spin also closes its journal entry, so this save is the spin's
    // second and final one.
    SpinJournal::complete();
    if (c > 0) {
        view_->raiseCoinText(c, 1.0, [] {});
        stockPiggyBank(c);
        // A win below the celebrations sounds by its size against the bet; a celebration brings its own.
        const std::int64_t t = outcome_->totalBet;
        // With a bet of 100, a win of 80 plays the short sound, 200 the medium and 201 the long,
        // as long as no grade is reached.
        if (gradeOf(c, t) == WinGrade::None)
            view_->playSound(c < t ? "win_short" : c <= 2 * t ? "win_medium" : "win_long");
    }
    next();
}

void SlotController::bigWin(const Next& next) {
    const std::int64_t c = outcome_ ? outcome_->coins : 0;
    const std::int64_t t = outcome_ ? outcome_->totalBet : 0;
    const WinGrade grade = gradeOf(c, t);
    if (c <= 0 || machine_.isMiniGame || grade == WinGrade::None) return next();
    // The coins and the grade are captured by value, so the delayed part does not read outcome_
    // again.
    after(0.2, [this, c, grade, next] {
        isShownUpRdmEvent = true;
        // The coins were paid with the lines; the celebration only counts them up.
        const auto closed = popupShown([] {});
        switch (grade) {
            case WinGrade::Super:
                view_->playSound("win_super");
                break;
            case WinGrade::Mega:
                view_->playSound("win_mega");
                break;
            // Only Big gets here, since None has already returned above.
            default:
                view_->playSound("win_big");
                break;
        }
        Vibration::strong();
        view_->showBigWin(grade, c, closed);
        waitForPopups(next);
    });
}

// Adds the new spins before asking hasFreeSpin, so that spins won on the last free spin keep the
// run going. Within a run, endFreeGames is also set when automatic play is off, but the end event
// is raised only once no free spins remain.
void SlotController::freeSpinsWon() {
    const int f = outcome_ ? outcome_->freeSpins : 0;
    controls_->addFreeSpins(f);
    playFreeSpins = controls_->autoPlayFreeSpins() && controls_->hasFreeSpin();
    if (isFreeSpin) {
        startFreeGames = false;
        endFreeGames = !playFreeSpins;
        if (!controls_->hasFreeSpin()) endFreeGamesEvent();
    } else {
        startFreeGames = playFreeSpins;
        endFreeGames = false;
    }
}

void SlotController::scatterEvent(const Next& next) {
    if (!win_.scatterWin || win_.scatterWin->winEvent.empty()) return next();
    // Copied because win_ may have been reset by the time the delay is over.
    const std::string event = win_.scatterWin->winEvent;
    after(1.0, [this, event, next] {
        const OwnerRef alive = sequence_.ref();
        auto resume = [this, alive, next] {
            // The service may answer long after the spin, so the owner is checked before anything
            // of this object is touched.
            if (alive.alive()) waitForMessageLayer(next);
        };
        if (services_.raiseWinEvent) {
            services_.raiseWinEvent(event, resume);
        } else {
            resume();
        }
    });
}

void SlotController::experience(bool won, const Next& next) {
    // Taken before the experience is added. Only whole levels are compared, and a gain of several
    // levels at once shows a single popup, for the level reached.
    userLevelBeforeSpin = LevelHelper::levelInt();
    const std::int64_t bet = outcome_ ? outcome_->totalBet : controls_->totalBet();
    LevelHelper::updateXp(LevelHelper::xpForSpin(bet, won));
    view_->refreshLevel([] {});
    if (LevelHelper::levelInt() <= userLevelBeforeSpin) return next();
    after(0.2, [this, won, next] {
        if (won) isShownUpRdmEvent = true;
        levelUp([this, next] {
            // The order matters: both services may be empty, so each is tested before it is
            // called, and permission is asked only at level 2.
            const bool rating = LevelHelper::levelInt() == 2 && services_.ratingAllowed &&
                                services_.ratingAllowed() && services_.showRating;
            if (!rating) return next();
            after(0.2, [this, next] {
                services_.showRating(popupShown([] {}));
                waitForPopups(next);
            });
        });
    });
}

void SlotController::levelUp(const Next& next) {
    const int level = LevelHelper::levelInt();
    const auto closed = popupShown([] {});
    Vibration::strong();
    view_->playSound("level_up");
    if (services_.reportLevel) services_.reportLevel(level);
    view_->showLevelUp(level, closed);
    waitForPopups(next);
}

void SlotController::freeGamesStart(const Next& next) {
    if (!startFreeGames) return next();
    after(0.2, [this, next] {
        const int f = outcome_ ? outcome_->freeSpins : 0;
        // Free spins left over from earlier can start the games when this spin won none; the popup
        // is then left out but the start event still runs.
        if (f > 0) view_->showFreeSpins(f, popupShown([] {}));
        startFreeGamesEvent();
        waitForPopups(next);
    });
}

void SlotController::superBox(const Next& next) {
    if (controls_->miniGameProgressValue() < 1.0f) return next();
    // Raised before the delay so that the flag covers that second too. It is lowered, and the
    // progress reset, only when the box closes.
    isShowingPopup = true;
    after(1.0, [this, next] {
        const OwnerRef alive = sequence_.ref();
        auto closed = [this, alive] {
            if (!alive.alive()) return;
            isShowingPopup = false;
            controls_->resetProgressMiniGame();
        };
        Vibration::strong();
        if (services_.showSuperBox) {
            services_.showSuperBox(closed);
        } else {
            closed();
        }
        waitForPopups(next);
    });
}

void SlotController::finishAutoRun() {
    if (controls_->isAutoMode() && controls_->autoSpinsCounter() >= controls_->autoSpinCount())
        controls_->resetAutoSpinsMode();
}

void SlotController::freeInputWinShow(std::function<void(bool needSpin)> onDone) {
    if (!outcome_) {
        if (onDone) onDone(needSpin());
        return;
    }
    const bool autoPlay = controls_->isAutoMode() || controls_->hasFreeSpin();
    // Automatic play passes at least 3 seconds: a lineWinShowTime of 2 gives 3, and 5 gives 5.
    // Manual play passes 0.
    const double maxSeconds = autoPlay ? std::max(3.0, static_cast<double>(lineWinShowTime)) : 0.0;
    const OwnerRef alive = sequence_.ref();
    // Shared between all copies of the callback, so onDone runs once even if the view reports more
    // than once.
    auto reported = std::make_shared<bool>(false);
    view_->showWinLinesInTurn(outcome_->presentation, winLineFlashing == WinLineFlashing::Sequenced,
                              maxSeconds, [this, alive, reported, onDone = std::move(onDone)] {
                                  if (!alive.alive() || *reported) return;
                                  *reported = true;
                                  if (onDone) onDone(needSpin());
                              });
}

// The counterpart of winShow for a spin without a win. Auto mode is ended before the last pause,
// so needSpin() already takes it into account.
void SlotController::loseShow(std::function<void(bool needSpin)> onDone) {
    StepSequence(sequence_)
        .then([this](const Next& next) {
            playFreeSpins = controls_->autoPlayFreeSpins() && controls_->hasFreeSpin();
            reelsSpin = false;
            // Nothing to pay: the spin's journal entry was closed with its debit.
            waitForMessageLayer(next);
        })
        .then([this](const Next& next) {
            if (machine_.isMiniGame) return next();
            experience(false, next);
        })
        .then([this](const Next& next) { superBox(next); })
        .then([this](const Next& next) {
            finishAutoRun();
            after(1.0, next);
        })
        .doing([this, onDone = std::move(onDone)] {
            if (onDone) onDone(needSpin());
        })
        .start();
}

void SlotController::winEffectsShow(bool flashingLines, bool showSymbolParticles) {
    if (!flashingLines && !showSymbolParticles) {
        view_->hidePayLines();
        return;
    }
    if (outcome_) view_->showWinEffects(outcome_->presentation, flashingLines, showSymbolParticles);
}

void SlotController::winShowCancel() {
    view_->stopWinEffects();
}

void SlotController::resetWin() {
    win_.resetWin();
    // Each jackpot holds win state of its own, which win_.resetWin() is not relied on to clear.
    for (JackPot* jp : controls_->jackPots()) jp->resetWin();
}

}  // namespace slots
