#pragma once

#include <cstdint>
#include <vector>

namespace slots {

class JackPot;

// What the machine's conductor needs from its control panel: the bet of the spin, the auto-spin run,
// the free spins, the win counters and the mini-game progress bar. The panel itself lives with the
// spin flow, above this layer, and implements this.
class MachineControls {
  public:
    virtual ~MachineControls() = default;

    [[nodiscard]] virtual int lineBet() const = 0;
    [[nodiscard]] virtual int selectedLinesCount() const = 0;
    // Line bet × selected lines × hold multiplier.
    [[nodiscard]] virtual std::int64_t totalBet() const = 0;

    [[nodiscard]] virtual bool isAutoMode() const = 0;
    [[nodiscard]] virtual int autoSpinsCounter() const = 0;
    [[nodiscard]] virtual int autoSpinCount() const = 0;
    virtual void incAutoSpinsCounter() = 0;
    virtual void resetAutoSpinsMode() = 0;

    [[nodiscard]] virtual bool hasFreeSpin() const = 0;
    [[nodiscard]] virtual int freeSpins() const = 0;
    [[nodiscard]] virtual bool autoPlayFreeSpins() const = 0;
    virtual void addFreeSpins(int count) = 0;

    // The bet the spin states accepted for the spin about to run, taken once by the conductor so that
    // the debit goes to the store together with the spin's journal. 0 for a free spin.
    [[nodiscard]] virtual std::int64_t takeAcceptedBet() = 0;

    virtual void setWinCoinCount(std::int64_t amount) = 0;
    virtual void showFxWinCoin() = 0;
    virtual void setAddWildCount(int count) = 0;

    virtual void increaseProgressMiniGame(float percent) = 0;
    [[nodiscard]] virtual float miniGameProgressValue() const = 0;
    virtual void resetProgressMiniGame() = 0;

    [[nodiscard]] virtual std::vector<JackPot*> jackPots() const = 0;
    // One flag per reel for the reels the hold feature keeps in place; empty without one.
    [[nodiscard]] virtual std::vector<bool> heldReels() const = 0;
};

}  // namespace slots
