/*
 * Plays a win as a chain in which one step starts the next: showOnce stores the win and enters
 * runLine, which walks the lines and hands over to runJackpot, then runScatter, and finishPass
 * calls the complete callback. showContinuous puts repeat into that callback, so the chain
 * restarts itself. The steps share win_ and callbacks_, and their waits are bound to owner_, so
 * cancel can drop whatever is pending.
 */
#include "slot/win_show.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/scheduler.hpp"

namespace slots {

void WinShowSequence::cancel() {
    owner_.endAll();
    running_ = false;
    cancelEffects();
    for (int line : win_.lines) {
        target_->setLineFlashing(line, false, 0);
        target_->setLineVisible(line, false);
    }
    firstComplete_ = nullptr;
    callbacks_ = {};
}

void WinShowSequence::cancelEffects() {
    for (const WinData& data : win_.lineWins) {
        for (const Cell& c : data.symbols) target_->cancelTileEffect(c);
    }
    for (const auto& cells : win_.jackpotCells) {
        for (const Cell& c : cells) target_->cancelTileEffect(c);
    }
    for (const Cell& c : win_.scatterCells) target_->cancelTileEffect(c);
}

void WinShowSequence::showOnce(const WinPresentation& win, bool flashLines, Callbacks callbacks) {
    // Must come before win_ is replaced: cancel finds the tiles and lines to reset through the old
    // win.
    cancel();
    win_ = win;
    flash_ = flashLines;
    callbacks_ = std::move(callbacks);
    running_ = true;
    runLine(0);
}

void WinShowSequence::showContinuous(const WinPresentation& win, bool flashLines, double maxSeconds,
                                     std::function<void()> complete) {
    // The first pass and the time limit share one function through this pointer; whichever comes
    // first empties it, so the other finds nothing to run.
    const auto first = std::make_shared<std::function<void()>>(std::move(complete));
    const auto once = [first] {
        if (auto fn = std::exchange(*first, nullptr)) fn();
    };
    Callbacks callbacks;
    callbacks.complete = [this, once] {
        once();
        repeat();
    };
    showOnce(win, flashLines, std::move(callbacks));
    // Set after showOnce, whose cancel would end this wait too. It reports completion but leaves
    // the cycle running.
    if (maxSeconds > 0) scheduler().after(owner_, maxSeconds, once);
}

void WinShowSequence::repeat() {
    // A win with nothing to point at would repeat in no time at all.
    const bool anything = !win_.lines.empty() || !win_.scatterCells.empty() ||
                          std::any_of(win_.jackpotCells.begin(), win_.jackpotCells.end(),
                                      [](const auto& cells) { return !cells.empty(); });
    if (!anything) {
        running_ = false;
        return;
    }
    // runScatter leaves its tiles' effects on, so they are stopped here before the next pass.
    cancelEffects();
    callbacks_ = {};
    callbacks_.complete = [this] { repeat(); };
    runLine(0);
}

void WinShowSequence::playCells(const std::vector<Cell>& cells, double seconds, std::function<void()> done) {
    // Without cells there is no wait: the next step runs at once, inside this call.
    if (cells.empty()) {
        done();
        return;
    }
    for (const Cell& c : cells) target_->showTileEffect(c, winTag);
    scheduler().after(owner_, seconds, [this, cells, done = std::move(done)] {
        for (const Cell& c : cells) target_->cancelTileEffect(c);
        done();
    });
}

void WinShowSequence::runLine(std::size_t index) {
    // lines and lineWins are read in parallel, and the shorter one ends the walk.
    if (index >= win_.lines.size() || index >= win_.lineWins.size()) {
        runJackpot(0);
        return;
    }
    const int line = win_.lines[index];
    const WinData& data = win_.lineWins[index];
    if (flash_) {
        target_->setLineFlashing(line, true, data.pay);
        target_->setLineVisible(line, true);
    }
    playCells(data.symbols, kLinePlaySeconds, [this, index, line] {
        if (flash_) {
            target_->setLineFlashing(line, false, 0);
            target_->setLineVisible(line, false);
        }
        if (callbacks_.lineWin) callbacks_.lineWin(win_.lineWins[index]);
        runLine(index + 1);
    });
}

void WinShowSequence::runJackpot(std::size_t index) {
    // Reached without jackpot cells too, so jackPotWin marks the end of this stage, not that a
    // jackpot was won.
    if (index >= win_.jackpotCells.size()) {
        if (callbacks_.jackPotWin) callbacks_.jackPotWin();
        runScatter();
        return;
    }
    // With the default 5 s, two lines, one jackpot and scatter cells take 2 x 1 + 5 + 5 = 12 s a
    // pass.
    playCells(win_.jackpotCells[index], lineWinShowTime(), [this, index] { runJackpot(index + 1); });
}

void WinShowSequence::runScatter() {
    if (win_.scatterCells.empty()) {
        finishPass();
        return;
    }
    for (const Cell& c : win_.scatterCells) target_->showTileEffect(c, winTag);
    scheduler().after(owner_, lineWinShowTime(), [this] {
        if (callbacks_.scatterWin) callbacks_.scatterWin();
        finishPass();
    });
}

void WinShowSequence::finishPass() {
    // Called through a copy, because repeat overwrites callbacks_ while the function is still
    // running.
    if (auto complete = callbacks_.complete) {
        complete();
    } else {
        running_ = false;
    }
}

}  // namespace slots
