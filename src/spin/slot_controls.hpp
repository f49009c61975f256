#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "slot/machine_controls.hpp"
#include "slot/signal.hpp"

namespace slots {

class HoldFeature;
class JackPot;
struct Machine;

// The machine's own settings for its control panel.
struct SlotControlsSettings {
    bool manualStop = false;
    bool holdToAutoSpin = true;
    bool saveData = false;
    int maxLineBet = 20;
    int defLineBet = 1;
    bool autoPlayFreeSpins = true;
    int defAutoSpins = 1;
    int maxAutoSpins = INT_MAX;
    std::string coinsFormat = "0,0";
    // The scene's name and build index, for the stored auto-spin count.
    std::string sceneName;
    int sceneIndex = 0;
};

// What may be pressed: the menu, the pay-line selector and the other buttons, and the two spin
// buttons on their own.
struct ControlActivity {
    bool others = true;
    bool spin = true;
    bool autoSpin = true;
    bool operator==(const ControlActivity&) const = default;
};

// A counting win text: it jumps down at once and counts up at 100 coins a second, taking between
// 0.5 and 2 seconds.
class WinCounter {
  public:
    WinCounter() = default;
    void countTo(std::int64_t amount);
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double target() const { return to_; }

  private:
    double value_ = 0.0;
    double from_ = 0.0;
    double to_ = 0.0;
    double duration_ = 0.0;
    double elapsed_ = 0.0;
    Owner owner_;
};

// The control panel of one machine screen: bet, lines, free spins, the auto-spin run, what may be
// pressed, the win counters and the mini-game progress. The screen draws what it reads here and
// listens to the change notifications.
class SlotControls final : public MachineControls {
  public:
    static constexpr int kLineBetPerStep = 100;

    SlotControls(const Machine& machine, SlotControlsSettings settings, HoldFeature* hold = nullptr,
                 const std::vector<JackPot*>& jackpots = {});
    SlotControls(const SlotControls&) = delete;
    SlotControls& operator=(const SlotControls&) = delete;
    ~SlotControls() override = default;

    // Brings the panel to its opening state (the end of the screen's first frame).
    void open();

    [[nodiscard]] const SlotControlsSettings& settings() const { return settings_; }

    void setLineBet(int step);
    void lineBetPlusClick() { setLineBet(lineBet_ / kLineBetPerStep + 1); }
    void lineBetMinusClick() { setLineBet(lineBet_ / kLineBetPerStep - 1); }
    void addLineBet(int steps) { setLineBet(lineBet_ / kLineBetPerStep + steps); }
    void setMaxLineBet() { setLineBet(settings_.maxLineBet); }
    void maxBetClick();
    void loadLineBet() { setLineBet(settings_.defLineBet); }

    void setSelectedLinesCount(int count, bool burn);
    void linesPlusClick() { setSelectedLinesCount(selectedLines_ + 1, true); }
    void linesMinusClick() { setSelectedLinesCount(selectedLines_ - 1, false); }
    void addSelectedLinesCount(int n, bool burn) { setSelectedLinesCount(selectedLines_ + n, burn); }
    [[nodiscard]] bool anyLineSelected() const { return selectedLines_ > 0; }
    [[nodiscard]] int holdMultiplier() const;
    [[nodiscard]] bool useHold() const { return hold_ != nullptr; }
    // The hold multiplier changed: the bet texts follow.
    void holdMultiplierChanged();

    // Accepts one paid spin when the balance covers it. The coins leave the balance when the spin's
    // outcome is journaled, in the same save, so a crash can neither lose nor double them.
    [[nodiscard]] bool applyBet();

    void setFreeSpinsCount(int count);
    [[nodiscard]] bool applyFreeSpin();
    void loadFreeSpins() { setFreeSpinsCount(0); }

    void setAutoSpinsCount(int count);
    void autoSpinPlusClick() { setAutoSpinsCount(autoSpinCount_ + 1); }
    void autoSpinMinusClick() { setAutoSpinsCount(autoSpinCount_ - 1); }
    void addAutoSpins(int n) { setAutoSpinsCount(autoSpinCount_ + n); }
    void loadAutoSpins() { setAutoSpinsCount(settings_.defAutoSpins); }
    void setAutoSpinsMode();
    void setAutoSpinsCounter(int counter);
    [[nodiscard]] bool useManualStop() const { return settings_.manualStop && !auto_; }
    [[nodiscard]] bool holdToAutoSpin() const { return settings_.holdToAutoSpin; }

    void setControlActivity(bool activity);
    void setControlActivity(bool activity, bool spinButtonActivity);
    void setControlActivity(bool activity, bool spinButtonActivity, bool autoSpinButtonActivity);
    [[nodiscard]] const ControlActivity& activity() const { return activity_; }
    void setSpinButtonText(const std::string& text);
    [[nodiscard]] const std::string& spinButtonText() const { return spinText_; }

    void cancelJackpotWin();
    void refresh();
    void loadMiniGameProgress();

    // The texts the panel shows.
    [[nodiscard]] std::string lineBetText() const;
    [[nodiscard]] std::string linesText() const;
    [[nodiscard]] std::string totalBetText() const;
    [[nodiscard]] std::string autoSpinCountText() const;
    [[nodiscard]] std::string freeSpinLabel() const;
    [[nodiscard]] std::string freeSpinCountText() const;
    [[nodiscard]] bool freeSpinGroupShown() const { return freeSpins_ > 0; }
    [[nodiscard]] bool autoGroupShown() const { return autoGroupShown_; }
    [[nodiscard]] const std::string& autoGroupText() const { return autoGroupText_; }
    [[nodiscard]] std::string infoText() const;
    [[nodiscard]] std::string winText() const;
    // The second win text, shown only while it is not empty.
    [[nodiscard]] std::string winPlusText() const;
    [[nodiscard]] int addWildCount() const { return addWildCount_; }
    [[nodiscard]] std::string miniGameProgressText() const;
    // Times the win-coin effect was asked for (the screen plays it on every change).
    [[nodiscard]] int winCoinFxCount() const { return winCoinFx_; }
    // The mini-game progress of each machine is kept for the run, so a machine left and opened
    // again goes on from where it was.
    [[nodiscard]] static float storedMiniGameProgress(const std::string& machineID);
    // A new run: every machine's progress back to empty.
    static void clearStoredMiniGameProgress();

    // MachineControls
    [[nodiscard]] int lineBet() const override { return lineBet_; }
    [[nodiscard]] int selectedLinesCount() const override { return selectedLines_; }
    [[nodiscard]] std::int64_t totalBet() const override;
    [[nodiscard]] bool isAutoMode() const override { return auto_; }
    [[nodiscard]] int autoSpinsCounter() const override { return autoSpinsCounter_; }
    [[nodiscard]] int autoSpinCount() const override { return autoSpinCount_; }
    void incAutoSpinsCounter() override { setAutoSpinsCounter(autoSpinsCounter_ + 1); }
    void resetAutoSpinsMode() override;
    [[nodiscard]] bool hasFreeSpin() const override { return freeSpins_ > 0; }
    [[nodiscard]] int freeSpins() const override { return freeSpins_; }
    [[nodiscard]] bool autoPlayFreeSpins() const override { return settings_.autoPlayFreeSpins; }
    void addFreeSpins(int count) override { setFreeSpinsCount(freeSpins_ + count); }
    [[nodiscard]] std::int64_t takeAcceptedBet() override;
    void setWinCoinCount(std::int64_t amount) override;
    void showFxWinCoin() override { ++winCoinFx_; }
    void setAddWildCount(int count) override { addWildCount_ = count; }
    void increaseProgressMiniGame(float percent) override;
    [[nodiscard]] float miniGameProgressValue() const override { return hasProgressBar_ ? progress_ : 0.0f; }
    void resetProgressMiniGame() override;
    [[nodiscard]] std::vector<JackPot*> jackPots() const override { return jackpots_; }
    [[nodiscard]] std::vector<bool> heldReels() const override;

    // The machine screen has no mini-game progress bar.
    void setHasProgressBar(bool has) { hasProgressBar_ = has; }

    Signal<std::int64_t> changeTotalBetEvent;
    Signal<int> changeLineBetEvent;
    Signal<int, bool> changeSelectedLinesEvent;
    Signal<int> changeFreeSpinsEvent;
    Signal<int> changeAutoSpinsEvent;
    Signal<int, int> changeAutoSpinsCounterEvent;
    Signal<bool> changeAutoSpinModeEvent;
    // The pay-line selector selects every line with its burn effect (max bet).
    Signal<> selectAllLinesEvent;
    Signal<const ControlActivity&> changeActivityEvent;
    Signal<> jackpotWinCancelEvent;

  private:
    void refreshAutoGroup();
    [[nodiscard]] int payLinesCount() const;

    const Machine* machine_;
    SlotControlsSettings settings_;
    HoldFeature* hold_;
    std::vector<JackPot*> jackpots_;
    int lineBet_ = kLineBetPerStep;
    int selectedLines_ = 0;
    int freeSpins_ = 0;
    bool auto_ = false;
    int autoSpinsCounter_ = 0;
    int autoSpinCount_ = 1;
    bool autoGroupShown_ = false;
    std::string autoGroupText_;
    ControlActivity activity_;
    std::string spinText_ = "SPIN";
    std::int64_t acceptedBet_ = 0;
    WinCounter winCounter_;
    WinCounter infoCounter_;
    bool infoFromCounter_ = false;
    int addWildCount_ = 0;
    int winCoinFx_ = 0;
    bool hasProgressBar_ = true;
    float progress_ = 0.0f;
};

}  // namespace slots
