#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "platform/core/random.hpp"
#include "shell/bus_events.hpp"
#include "shell/event_manager.hpp"
#include "slot/machine.hpp"
#include "slot/machine_view.hpp"
#include "slot/reel_motion.hpp"
#include "slot/signal.hpp"
#include "slot/spin_journal.hpp"
#include "slot/spin_services.hpp"
#include "slot/step_sequence.hpp"
#include "slot/wild_features.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots {

class JackPot;
class MachineControls;

enum class WinLineFlashing { All = 0, Sequenced = 1, None = 2 };

// Broadcasts of every machine, for listeners outside a machine (the mini slot, the lobby displays).
struct GameEvents {
    static Signal<const std::string&>& spinEvent();
    static Signal<const std::string&>& winEvent();
    static Signal<const std::string&, int>& winCoinsEvent();
    // Machine id, jackpot name, amount.
    static Signal<const std::string&, const std::string&, std::int64_t>& changeJackpotEvent();
};

// Which side features the machine screen carries.
struct MachineFeatures {
    bool piggyBank = false;
    bool paypalGiftBox = false;
    bool flyingGift = false;
};

// Everything one spin was decided to be before its reels turned.
struct SpinOutcome {
    std::vector<int> stops;
    Window window;
    std::int64_t totalBet = 0;
    bool hasWin = false;
    std::int64_t coins = 0;  // lines and scatters, multiplied
    struct JackpotWin {
        JackPot* jackpot = nullptr;
        int index = 0;
        std::int64_t amount = 0;
    };
    std::vector<JackpotWin> jackpots;
    int freeSpins = 0;
    WinPresentation presentation;
    [[nodiscard]] std::int64_t total() const;
};

// The conductor of one machine: it sets the machine up when its screen opens, runs a spin from the
// draw to the evaluated result, and then the long sequence that pays and celebrates a win or closes a
// loss. The spin states decide when; the control panel owns bet, lines and counters; the screen
// draws. Every wait of a sequence is bound to this machine: leave() ends them all.
class SlotController : public Listener<RedeemStatusChangedEvent> {
  public:
    static constexpr int kBigWinRatio = slots::kBigWinRatio;
    static constexpr int kMegaWinRatio = slots::kMegaWinRatio;
    static constexpr int kSuperWinRatio = slots::kSuperWinRatio;

    SlotController(Machine machine, MachineControls& controls, MachineView& view, SpinServices services = {},
                   MachineFeatures features = {}, Random* random = nullptr);
    ~SlotController() override;
    SlotController(const SlotController&) = delete;
    SlotController& operator=(const SlotController&) = delete;

    // The machine's screen opened.
    void start();
    // The player leaves the machine: every running sequence and timer ends, and a spin whose coins
    // were not all paid yet is paid now.
    void leave();
    // The redeem economy was switched (on start and on its status change).
    void redeemSetUp();
    void onEvent(const RedeemStatusChangedEvent& e) override;

    [[nodiscard]] static SlotController* currentSlot();

    void runSlot();
    void runEndless();
    void stopSlot();
    void winShow(std::function<void()> onDone);
    void freeInputWinShow(std::function<void(bool needSpin)> onDone);
    void loseShow(std::function<void(bool needSpin)> onDone);

    // The last win's presentation.
    void winEffectsShow(bool flashingLines, bool showSymbolParticles);
    void winShowCancel();
    void resetWin();

    void onClickPiggyBank();
    void onClickIngameGiftbox(Currency currency);
    void clearPiggyBank();
    void onClickButtonAddWild();
    void performAddWild(int amount);
    // The add-wild booster places the machine's own wild; a machine whose reels never show one has
    // no booster to offer.
    [[nodiscard]] bool offersAddWild() const;

    [[nodiscard]] const Machine& machine() const { return machine_; }
    [[nodiscard]] const WinController& winController() const { return win_; }
    [[nodiscard]] const WildFeature* wildFeature() const { return wild_.get(); }
    [[nodiscard]] const std::optional<SpinOutcome>& outcome() const { return outcome_; }
    // The machine's reels, built when the machine starts (null before): where each rests and where it
    // turns to. The screen turns and draws these very reels, so a held reel is scored on the stop
    // the player sees.
    [[nodiscard]] SlotReels* reels() { return reels_.get(); }
    [[nodiscard]] const SlotReels* reels() const { return reels_.get(); }
    // Steers the next spin: every reel stops at its entry of `stops` (one per reel), as an arranged
    // outcome; the machine's own arranging rules may still change a reel. None: a free draw.
    void setForcedStops(std::optional<std::vector<int>> stops) { forcedStops_ = std::move(stops); }
    // The journal's record of the spin now running (its number and what it pays).
    [[nodiscard]] const JournaledSpin& journaledSpin() const { return journaled_; }
    [[nodiscard]] bool needSpin() const;

    // Machine notifications, in the order a spin raises them.
    Signal<> startSpinEvent;
    Signal<> endSpinEvent;
    Signal<> beginWinCalcEvent;
    Signal<bool> endWinCalcEvent;
    Signal<> anyWinEvent;
    Signal<double> winCoinsEvent;
    Signal<int> freeSpinWinEvent;
    Signal<> startFreeGamesEvent;
    Signal<> endFreeGamesEvent;
    Signal<> anyWinShowEvent;
    // The cash symbols left the strips (after the free Amazon collect): the reels are drawn anew.
    Signal<> stripsChangedEvent;

    bool reelsSpin = false;
    bool isFreeSpin = false;
    unsigned int spinCount = 0;
    bool playFreeSpins = false;
    bool startFreeGames = false;
    bool endFreeGames = false;
    bool isShowingPopup = false;
    bool isShownUpRdmEvent = false;
    bool needToShowTutorialWinLine = false;
    int userLevelBeforeSpin = 1;
    std::vector<JackPot*> jackPotWin;
    std::int64_t jackPotsWinCoins = 0;
    int numAddWildLeft = 0;
    int piggyBankStockedTimes = 0;
    std::int64_t piggyBankStockedCoins = 0;
    int paypalSymbolId = -1;
    int amazonSymbolId = -1;
    WinLineFlashing winLineFlashing = WinLineFlashing::Sequenced;
    bool winSymbolParticles = true;
    float lineWinShowTime = 5.0f;
    Currency currentGiftbox = Currency::PayPal;

    static constexpr double kGiftBoxClosedSeconds = 31.0;
    static constexpr double kGiftBoxOpenSeconds = 21.0;
    static constexpr double kGiftBoxSwitchSeconds = 0.5;
    static constexpr double kFlyingGiftSeconds = 30.0;

  private:
    using Next = StepSequence::Next;

    void runSpin(bool endless);
    void applyArrangingRules();
    SpinOutcome decide(const std::vector<int>& drawn);
    void restOnOutcome();
    void landed();
    [[nodiscard]] bool rdmOn() const;
    [[nodiscard]] bool isMachine(std::string_view id) const { return machine_.machineID == id; }

    void after(double seconds, const Next& next);
    void waitForPopups(const Next& next);
    void waitForMessageLayer(const Next& next);
    // Marks a popup of this machine as showing; the returned callback clears the mark and goes on.
    std::function<void()> popupShown(const Next& next);

    void payJackpots(std::size_t index, const Next& next);
    void payLines(const Next& next);
    void bigWin(const Next& next);
    void freeSpinsWon();
    void scatterEvent(const Next& next);
    void cashSymbolChecks();
    void winLineCashCheck();
    void experience(bool won, const Next& next);
    void levelUp(const Next& next);
    void freeGamesStart(const Next& next);
    void superBox(const Next& next);
    void finishAutoRun();
    void collect(Currency currency, const std::string& eventName, std::function<void()> done);
    void freePayPalTutorial();
    void stockPiggyBank(std::int64_t coins);
    void startGiftBoxes();
    void giftBoxAppear();
    void switchGiftBox();

    Machine machine_;
    MachineControls* controls_;
    MachineView* view_;
    SpinServices services_;
    MachineFeatures features_;
    Random* random_;
    std::unique_ptr<SlotReels> reels_;
    std::unique_ptr<RNG> rng_;
    WinController win_;
    std::unique_ptr<WildFeature> wild_;
    std::optional<std::vector<int>> forcedStops_;
    std::optional<SpinOutcome> outcome_;
    std::vector<JackPot*> jackpotsToReset_;
    JournaledSpin journaled_;
    bool landed_ = false;
    bool endless_ = false;
    bool started_ = false;
    std::vector<std::size_t> broadcastIds_;
    // Sequences of the current spin; a new spin ends the previous one's.
    Owner sequence_;
    // The countdown of the gift box on screen.
    Owner giftBox_;
    // Everything else the machine runs while its screen is open.
    Owner owner_;
};

}  // namespace slots
