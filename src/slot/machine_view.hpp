#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "slot/win_evaluator.hpp"

namespace slots {

// The grade of a big-win celebration, from the coin win over the total bet.
enum class WinGrade { None, Big, Mega, Super };

// What the screen needs to present one spin's win: the winning lines (indices into the machine's
// lines) with their tiles, the scatter tiles and the tiles of every jackpot won.
struct WinPresentation {
    std::vector<int> lines;
    std::vector<WinData> lineWins;  // one per entry of `lines`
    std::vector<Cell> scatterCells;
    std::vector<std::vector<Cell>> jackpotCells;
};

// The machine screen as the conductor of a spin sees it. Every operation that takes a callback is a
// wait: the conductor goes on only when the screen calls it, exactly once (unless the screen is torn
// down first, in which case it never calls). The screen calls nothing back after it was asked to
// cancel a wait by ending the machine.
//
// Celebrations only present: the coins of a win are credited by the conductor before any popup
// opens, so a big-win popup counts up what was already paid and credits nothing.
class MachineView {
  public:
    virtual ~MachineView() = default;

    // Turns the reels to the final `stops` (held reels, flagged in `held`, stay put). Endless: the
    // reels keep turning until stopReels(). `landed` when every reel has settled.
    virtual void spinReels(std::span<const int> stops, std::span<const bool> held, bool endless,
                           std::function<void()> landed) = 0;
    // The player stopped an endless spin: the reels land on the stops given to spinReels.
    virtual void stopReels() = 0;

    virtual void hidePayLines() = 0;
    // The win's effects after landing: lines flashing together (`flashLines`), particles on the
    // winning tiles (`particles`).
    virtual void showWinEffects(const WinPresentation& win, bool flashLines, bool particles) = 0;
    // Shows the winning lines again and again, one after another when `sequenced`; `firstPass` once,
    // after the first full pass or after `maxSeconds` (when positive), whichever comes first. The
    // presentation goes on until stopWinEffects().
    virtual void showWinLinesInTurn(const WinPresentation& win, bool sequenced, double maxSeconds,
                                    std::function<void()> firstPass) = 0;
    // Stops every win effect and line presentation and hides the jackpot wins.
    virtual void stopWinEffects() = 0;

    // The jackpot `index` of the machine shows its win of `amount`; closeJackpotWin hides it early.
    virtual void showJackpotWin(int index, std::int64_t amount) = 0;
    virtual void closeJackpotWin(int index) = 0;

    // The bet left the balance: every coin widget on screen shows the balance as it is now.
    virtual void refreshBalance() = 0;
    // Counts the balance text up by `amount` (already credited) over `seconds`.
    virtual void raiseCoinText(std::int64_t amount, double seconds, std::function<void()> done) = 0;
    // Smoothly refreshes the level bar after experience was added.
    virtual void refreshLevel(std::function<void()> done) = 0;

    // Popups of the machine; each calls `closed` when its whole chain has ended.
    virtual void showBigWin(WinGrade grade, std::int64_t amount, std::function<void()> closed) = 0;
    // The level-up popup credits its own reward (level × 15,000 + 10,000).
    virtual void showLevelUp(int level, std::function<void()> closed) = 0;
    virtual void showFreeSpins(int count, std::function<void()> closed) = 0;
    virtual void showAddWild(int count, std::function<void()> collected) = 0;
    // A popup of the message layer is open (the sequences wait until none is).
    [[nodiscard]] virtual bool messagePopupOpen() const = 0;
    // The small message window: `text` for `seconds`, closing by itself.
    virtual void showMessage(const std::string& text, double seconds) = 0;

    // Sounds by name ("reel_spin" loops until stopSound).
    virtual void playSound(std::string_view name) = 0;
    virtual void stopSound(std::string_view name) = 0;
    // The added-wild count and the piggy bank's pulse, when the machine has them.
    virtual void pulsePiggyBank() = 0;
    // The piggy bank's coin animation runs once it is full enough to break.
    virtual void setPiggyBankCoinsPlaying(bool playing) { static_cast<void>(playing); }
};

}  // namespace slots
