/*
 * Takes the requests meant for a machine's screen, writes each down as a line of text and replaces
 * its animation with a wait on the scheduler. A callback passed with a request runs once the time
 * set for that effect is over. The waits sit under three owners, one for the reels, one for the
 * win lines and one for the rest, so a new spin or stopWinEffects ends its own waits and leaves
 * the others running. An endless spin gets no wait at first; stopReels starts the one that lands
 * it.
 */
#include "slot/recording_machine_view.hpp"

#include <utility>

#include "platform/core/scheduler.hpp"

namespace slots {

namespace {
std::string gradeName(WinGrade grade) {
    switch (grade) {
        case WinGrade::Big:
            return "Big";
        case WinGrade::Mega:
            return "Mega";
        case WinGrade::Super:
            return "Super";
        case WinGrade::None:
            break;
    }
    return "None";
}

// Stops 3, 0 and 12 become "3,0,12"; an empty span gives an empty string.
std::string joined(std::span<const int> values) {
    std::string s;
    for (const int v : values) {
        if (!s.empty()) s += ',';
        s += std::to_string(v);
    }
    return s;
}
}  // namespace

void RecordingMachineView::later(double seconds, std::function<void()> fn) {
    scheduler().after(owner_, seconds, std::move(fn));
}

void RecordingMachineView::spinReels(std::span<const int> stops, std::span<const bool> held, bool endless,
                                     std::function<void()> landed) {
    static_cast<void>(held);
    note(std::string(endless ? "spinReelsEndless " : "spinReels ") + joined(stops));
    stops_.assign(stops.begin(), stops.end());
    turning_ = true;
    landed_ = std::move(landed);
    // Ends the landing still due from an earlier spin; otherwise it would fire early and run the
    // callback just stored for this one.
    reelsOwner_.endAll();
    if (endless) return;
    scheduler().after(reelsOwner_, timing_.reelsLand, [this] {
        turning_ = false;
        // The callback is taken out of landed_ before it runs, so one that starts the next spin
        // can store its own there without having it wiped afterwards.
        if (auto done = std::exchange(landed_, nullptr)) done();
    });
}

void RecordingMachineView::stopReels() {
    note("stopReels");
    if (!turning_) return;
    // A timed spin is cut short here too: its own landing is dropped and endlessStopDelay counts
    // from now. With the defaults, a stop 0.3 s into a 2 s spin lands it at 0.8 s. Calling again
    // before the landing restarts the delay.
    reelsOwner_.endAll();
    scheduler().after(reelsOwner_, endlessStopDelay, [this] {
        turning_ = false;
        if (auto done = std::exchange(landed_, nullptr)) done();
    });
}

void RecordingMachineView::showWinEffects(const WinPresentation& win, bool flashLines, bool particles) {
    note("showWinEffects lines=" + std::to_string(win.lines.size()) + (flashLines ? " flash" : "") +
         (particles ? " particles" : ""));
}

void RecordingMachineView::showWinLinesInTurn(const WinPresentation& win, bool sequenced, double maxSeconds,
                                              std::function<void()> firstPass) {
    note("showWinLinesInTurn lines=" + std::to_string(win.lines.size()) + (sequenced ? " sequenced" : ""));
    linesShowing_ = true;
    linesOwner_.endAll();
    // maxSeconds can only shorten the wait: with a first pass of 1.0 s, 0.4 gives 0.4, while 3.0,
    // 0 or a negative value gives 1.0.
    const double wait =
        maxSeconds > 0.0 && maxSeconds < timing_.linesFirstPass ? maxSeconds : timing_.linesFirstPass;
    scheduler().after(linesOwner_, wait, std::move(firstPass));
}

void RecordingMachineView::stopWinEffects() {
    note("stopWinEffects");
    linesShowing_ = false;
    // Also drops a first pass not yet over, so its callback does not run.
    linesOwner_.endAll();
}

void RecordingMachineView::showJackpotWin(int index, std::int64_t amount) {
    note("showJackpotWin " + std::to_string(index) + " " + std::to_string(amount));
}

void RecordingMachineView::closeJackpotWin(int index) {
    note("closeJackpotWin " + std::to_string(index));
}

void RecordingMachineView::raiseCoinText(std::int64_t amount, double seconds, std::function<void()> done) {
    note("raiseCoinText " + std::to_string(amount));
    later(seconds > 0.0 ? seconds : timing_.coinText, std::move(done));
}

void RecordingMachineView::refreshLevel(std::function<void()> done) {
    note("refreshLevel");
    later(timing_.levelBar, std::move(done));
}

void RecordingMachineView::showBigWin(WinGrade grade, std::int64_t amount, std::function<void()> closed) {
    note("showBigWin " + gradeName(grade) + " " + std::to_string(amount));
    later(timing_.bigWin, std::move(closed));
}

void RecordingMachineView::showLevelUp(int level, std::function<void()> closed) {
    note("showLevelUp " + std::to_string(level));
    later(timing_.levelUp, std::move(closed));
}

void RecordingMachineView::showFreeSpins(int count, std::function<void()> closed) {
    note("showFreeSpins " + std::to_string(count));
    later(timing_.freeSpins, std::move(closed));
}

void RecordingMachineView::showAddWild(int count, std::function<void()> collected) {
    note("showAddWild " + std::to_string(count));
    later(timing_.addWild, std::move(collected));
}

void RecordingMachineView::showMessage(const std::string& text, double seconds) {
    note("showMessage " + text + " " + std::to_string(seconds));
    // The bare text is kept apart from the call line, which ends in the seconds with six decimals,
    // and clearCalls leaves it in place.
    messages_.push_back(text);
}

void RecordingMachineView::playSound(std::string_view name) {
    note("playSound " + std::string(name));
}

void RecordingMachineView::stopSound(std::string_view name) {
    note("stopSound " + std::string(name));
}

// The match is on plain text: "spinReels" also finds the spinReelsEndless lines, while "spinReels
// " with the space finds just the timed spins.
std::vector<std::string> RecordingMachineView::callsStartingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls_) {
        if (c.starts_with(prefix)) out.push_back(c);
    }
    return out;
}

}  // namespace slots
