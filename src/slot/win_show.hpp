#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "slot/machine_view.hpp"
#include "slot/win_evaluator.hpp"

namespace slots {

// What the win presentation drives on screen: the pay lines and the tiles' win effects.
class WinShowTarget {
  public:
    virtual ~WinShowTarget() = default;
    // Flashing also shows the line; its win text shows `pay` when positive.
    virtual void setLineFlashing(int line, bool on, int pay) = 0;
    virtual void setLineVisible(int line, bool on) = 0;
    virtual void showTileEffect(const Cell& cell, const std::string& tag) = 0;
    virtual void cancelTileEffect(const Cell& cell) = 0;
};

// The presentation of a spin's win after the coins were paid: each winning line in turn lights up
// while its tiles play their effect, then every jackpot's tiles, then the scatter tiles, and the
// cycle starts over until the next spin. All waits run on the game's scheduler, bound to this
// object, so cancelling (or destroying) it ends them without a callback.
class WinShowSequence {
  public:
    static constexpr double kLinePlaySeconds = 1.0;
    static constexpr double kMinLineWinShowTime = 3.0;

    explicit WinShowSequence(WinShowTarget& target) : target_(&target) {}

    struct Callbacks {
        std::function<void(const WinData&)> lineWin;
        std::function<void()> jackPotWin;
        std::function<void()> scatterWin;
        std::function<void()> complete;
    };

    // One pass over the win.
    void showOnce(const WinPresentation& win, bool flashLines, Callbacks callbacks);
    // The repeating presentation. `complete` runs once: after the first pass, or after `maxSeconds`
    // when that is positive and comes first (auto and free-spin play).
    void showContinuous(const WinPresentation& win, bool flashLines, double maxSeconds,
                        std::function<void()> complete);
    void cancel();

    [[nodiscard]] bool running() const { return running_; }
    // The shown time of jackpot and scatter tiles, never below 3 s.
    void setLineWinShowTime(double seconds) { lineWinShowTime_ = seconds; }
    [[nodiscard]] double lineWinShowTime() const { return std::max(kMinLineWinShowTime, lineWinShowTime_); }
    std::string winTag = "spritescale";

  private:
    void runLine(std::size_t index);
    void runJackpot(std::size_t index);
    void runScatter();
    void finishPass();
    void playCells(const std::vector<Cell>& cells, double seconds, std::function<void()> done);
    void cancelEffects();
    void repeat();

    WinShowTarget* target_;
    WinPresentation win_;
    bool flash_ = false;
    bool running_ = false;
    Callbacks callbacks_;
    std::function<void()> firstComplete_;
    double lineWinShowTime_ = 5.0;
    Owner owner_;
};

}  // namespace slots
