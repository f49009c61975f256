#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/random.hpp"
#include "slot/arranging_rules.hpp"
#include "slot/machine.hpp"
#include "slot/window.hpp"

namespace slots {

// The timing of one reel's turn, taken from the machine's reel settings.
struct ReelTurn {
    Ease mainEase = Ease::Linear;
    Ease inEase = Ease::Linear;
    Ease outEase = Ease::Linear;
    float mainTime = 4.0f;
    float mainSpread = 0.1f;  // fraction of mainTime
    float inTime = 0.3f;
    float outTime = 0.3f;
    float inAngle = 7.0f;
    float outAngle = 7.0f;
};

// One reel's motion on the game clock: where it rests, where it is going and at which angle the drawn
// cylinder stands. It draws nothing; the screen reads `angle()` and the window reads the stop.
class ReelMotion {
public:
    enum class Phase { Idle, Waiting, WindUp, Endless, Main, Settle };

    ReelMotion(const Reel& reel, int tilesCount) : reel_(&reel), tiles_(tilesCount) {}

    // Turns the reel to `target`, or keeps it turning when the target is -1 until SetNextOrder.
    void nextRotateCylinderEase(const ReelTurn& turn, int target, std::function<void()> landed, Random& random);
    void setNextOrder(int stop) {
        if (nextOrderPosition == -1) nextOrderPosition = stop;
    }
    void cancelRotation() { phase_ = Phase::Idle; }
    void advance(double dt);
    // Puts the reel on a stop at once, as building the machine with a random start position does.
    void restOn(int stop);

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] bool turning() const { return phase_ != Phase::Idle; }
    [[nodiscard]] double angle() const { return angle_; }
    [[nodiscard]] double anglePerTile() const { return 360.0 / tiles_; }

    int nextOrderPosition = 0;
    int currentOrderPosition = 0;
    bool simulate = false;
    int simPos = 0;

private:
    void enter(Phase phase, double duration, double delta, Ease ease);
    void nextPhase();

    const Reel* reel_;
    int tiles_;
    ReelTurn turn_;
    Phase phase_ = Phase::Idle;
    double elapsed_ = 0.0;
    double duration_ = 0.0;
    double fromAngle_ = 0.0;
    double delta_ = 0.0;
    Ease ease_ = Ease::Linear;
    double angle_ = 0.0;
    double startDelay_ = 0.0;
    double mainDuration_ = 0.0;
    std::function<void()> landed_;
};

// The reels of one machine: the spins, the manual stop and the arranged outcomes.
class SlotReels {
public:
    SlotReels(const Machine& machine, Random& random);

    // `holdReels` holds reels in place when it has exactly one flag per reel.
    void rotateSlots(std::span<const int> randomSymbol, std::span<const bool> holdReels, std::function<void()> onDone);
    void rotateSlotsEndless(std::span<const int> randomSymbol, std::span<const bool> holdReels,
                            std::function<void()> onDone);
    void stopSlot();
    void advance(double dt);
    // The spread of the reels' start delays and turn times comes from `random` from now on: a screen
    // that turns the reels keeps its timing apart from the draws of the outcomes.
    void setMotionRandom(Random& random) { motionRandom_ = &random; }

    // Arranged outcomes (the rules are in arranging_rules.hpp); a later one wins on a reel both touch.
    void arrange(const ArrangeAction& action);
    void arrangeAWinRow(std::string_view name, int minSymbolCount);
    void addSymbolToRandomCell(std::string_view name);
    // The same by the symbol's id; an id the machine lacks does nothing.
    void addSymbolToRandomCell(int symbolId);
    void clearArrangedWin();

    [[nodiscard]] bool spinning() const { return spinning_; }
    [[nodiscard]] std::vector<int> stops() const;
    [[nodiscard]] Window window() const;
    [[nodiscard]] ReelMotion& reel(int i) { return reels_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const ReelMotion& reel(int i) const { return reels_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] int count() const { return static_cast<int>(reels_.size()); }
    [[nodiscard]] const std::vector<int>& randsCache() const { return randsCache_; }

    // Called with the reel's index as each started reel lands (the reel-stop sound), before the spin's
    // own callback.
    std::function<void(int)> onReelLanded;

private:
    void start(std::span<const int> randomSymbol, std::span<const bool> holdReels, bool endless,
               std::function<void()> onDone);
    [[nodiscard]] ReelTurn turnOf() const;

    const Machine* machine_;
    Random* random_;
    Random* motionRandom_;
    std::vector<ReelMotion> reels_;
    std::vector<int> randsCache_;
    bool spinning_ = false;
    int turningCount_ = 0;
    std::function<void()> onDone_;
};

}  // namespace slots
