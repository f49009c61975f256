#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "slot/machine_view.hpp"

namespace slots {

// A machine screen with nothing on it, for headless runs and tests: it writes down what it was asked
// to do, and every wait ends after its own time on the game clock (0 by default: at the next frame).
class RecordingMachineView final : public MachineView {
  public:
    struct Timing {
        double reelsLand = 2.0;
        double linesFirstPass = 1.0;
        double coinText = 0.0;
        double levelBar = 0.3;
        double bigWin = 4.0;
        double levelUp = 3.0;
        double freeSpins = 1.0;
        double addWild = 1.0;
    };

    RecordingMachineView() = default;
    explicit RecordingMachineView(Timing timing) : timing_(timing) {}

    void spinReels(std::span<const int> stops, std::span<const bool> held, bool endless,
                   std::function<void()> landed) override;
    void stopReels() override;
    void hidePayLines() override { note("hidePayLines"); }
    void showWinEffects(const WinPresentation& win, bool flashLines, bool particles) override;
    void showWinLinesInTurn(const WinPresentation& win, bool sequenced, double maxSeconds,
                            std::function<void()> firstPass) override;
    void stopWinEffects() override;
    void showJackpotWin(int index, std::int64_t amount) override;
    void closeJackpotWin(int index) override;
    void refreshBalance() override { note("refreshBalance"); }
    void raiseCoinText(std::int64_t amount, double seconds, std::function<void()> done) override;
    void refreshLevel(std::function<void()> done) override;
    void showBigWin(WinGrade grade, std::int64_t amount, std::function<void()> closed) override;
    void showLevelUp(int level, std::function<void()> closed) override;
    void showFreeSpins(int count, std::function<void()> closed) override;
    void showAddWild(int count, std::function<void()> collected) override;
    [[nodiscard]] bool messagePopupOpen() const override { return messagePopupOpen_; }
    void showMessage(const std::string& text, double seconds) override;
    void playSound(std::string_view name) override;
    void stopSound(std::string_view name) override;
    void pulsePiggyBank() override { note("pulsePiggyBank"); }
    void setPiggyBankCoinsPlaying(bool playing) override {
        note(playing ? "piggyBankCoins on" : "piggyBankCoins off");
    }

    Timing& timing() { return timing_; }
    // Everything asked so far, one line each ("showBigWin Mega 6000").
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    [[nodiscard]] std::vector<std::string> callsStartingWith(std::string_view prefix) const;
    void clearCalls() { calls_.clear(); }
    [[nodiscard]] bool reelsTurning() const { return turning_; }
    [[nodiscard]] bool linesShowing() const { return linesShowing_; }
    [[nodiscard]] const std::vector<int>& lastStops() const { return stops_; }
    [[nodiscard]] const std::vector<std::string>& messages() const { return messages_; }
    // Holds the message layer open, as a popup of another feature would.
    void setMessagePopupOpen(bool open) { messagePopupOpen_ = open; }
    // The reels of an endless spin land this long after stopReels.
    double endlessStopDelay = 0.5;

  private:
    void note(std::string line) { calls_.push_back(std::move(line)); }
    void later(double seconds, std::function<void()> fn);

    Timing timing_;
    std::vector<std::string> calls_;
    std::vector<std::string> messages_;
    std::vector<int> stops_;
    std::function<void()> landed_;
    bool turning_ = false;
    bool linesShowing_ = false;
    bool messagePopupOpen_ = false;
    Owner reelsOwner_;
    Owner linesOwner_;
    Owner owner_;
};

}  // namespace slots
