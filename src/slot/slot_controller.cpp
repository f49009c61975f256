/*
 * Runs the spins of one machine, with the result settled before the reels turn. start prepares the
 * reels, the number source and the wild feature; runSpin draws stops, applies the arranging rules,
 * lets decide work out the wins, journals them together with the bet and then asks the view to
 * spin. When the view reports the landing, landed grows the jackpots, raises the events and adds
 * the statistics. The waits between steps belong to sequence_, which a new spin and leave both
 * end, so steps of an old spin do not run into a new one.
 */
#include "slot/slot_controller.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "ads/analytic_helper.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "progress/coin_sum.hpp"
#include "progress/sound_manager.hpp"
#include "slot/arranging_rules.hpp"
#include "slot/jackpot.hpp"
#include "slot/machine_controls.hpp"
#include "slot/machine_flags.hpp"
#include "slot/slot_statistic.hpp"

namespace slots {

namespace {

// Returns a reference so that callers can assign the one shared pointer as well as read it.
SlotController*& currentSlotRef() {
    static SlotController* current = nullptr;
    return current;
}

}  // namespace

// The game-wide events are function-local statics, created at first use, so they can be connected
// to whatever the initialisation order of other globals. They carry the machine's id because every
// machine raises the same ones.
Signal<const std::string&>& GameEvents::spinEvent() {
    static Signal<const std::string&> s;
    return s;
}
Signal<const std::string&>& GameEvents::winEvent() {
    static Signal<const std::string&> s;
    return s;
}
Signal<const std::string&, int>& GameEvents::winCoinsEvent() {
    static Signal<const std::string&, int> s;
    return s;
}
Signal<const std::string&, const std::string&, std::int64_t>& GameEvents::changeJackpotEvent() {
    static Signal<const std::string&, const std::string&, std::int64_t> s;
    return s;
}

// Free spins are not part of the sum, and a negative jackpot amount counts as 0 instead of
// lowering the line win.
std::int64_t SpinOutcome::total() const {
    std::int64_t w = coins;
    for (const auto& j : jackpots) w += std::max<std::int64_t>(0, j.amount);
    return w;
}

// win_ is built from the member machine_, since the parameter has been moved from by then. Without
// a random source the game's shared one is used.
SlotController::SlotController(Machine machine, MachineControls& controls, MachineView& view,
                               SpinServices services, MachineFeatures features, Random* random)
    : machine_(std::move(machine)),
      controls_(&controls),
      view_(&view),
      services_(std::move(services)),
      features_(features),
      random_(random != nullptr ? random : &gameRandom()),
      win_(machine_) {}

SlotController::~SlotController() {
    // Another machine may have registered itself already, and its entry must stay.
    if (currentSlotRef() == this) currentSlotRef() = nullptr;
}

SlotController* SlotController::currentSlot() {
    return currentSlotRef();
}

bool SlotController::rdmOn() const {
    return services_.isRdmEnabled && services_.isRdmEnabled();
}

void SlotController::start() {
    if (started_) return;
    needToShowTutorialWinLine = prefsFlag("tutorial_win_line") == 0;
    // Symbols have to leave the strips before the reels, the RNG and the wild feature are built
    // from machine_ below: SlotReels picks a random start from the strip's length at that moment.
    if (cashSymbolsLeaveStrips(machine_, rdmOn(), prefsFlag("free_pp") > 0, prefsFlag("free_am") > 0))
        removeCashSymbols(machine_);
    if (SoundManager* sound = SoundManager::instance()) {
        // Each machine plays its own loop; one without a loop of its own plays the machines' common one.
        const std::string own = "music_" + machine_.machineID;
        sound->playSceneMusic(audio().hasSound(own) ? own : std::string("music_machine"));
        sound->setMaxScaledMusicVolume(0.5f);
    }
    reels_ = std::make_unique<SlotReels>(machine_, *random_);
    rng_ = std::make_unique<RNG>(machine_);
    currentSlotRef() = this;
    // With neither kind of feature wild_ stays null, and runSpin and decide skip it.
    if (machine_.useWild && machine_.wildFeature == WildFeatureKind::Expanding) {
        wild_ = std::make_unique<ExpandingWildFeature>(machine_);
    } else if (machine_.useWild && machine_.wildFeature == WildFeatureKind::Tracking) {
        wild_ = std::make_unique<WildFeature>(machine_);
    }
    // The machine's own events are passed on to the game-wide ones with its id added. Connecting
    // them again would raise those twice, one reason for the started_ check at the top.
    startSpinEvent.connect([this] { GameEvents::spinEvent()(machine_.machineID); });
    anyWinEvent.connect([this] { GameEvents::winEvent()(machine_.machineID); });
    winCoinsEvent.connect(
        [this](double c) { GameEvents::winCoinsEvent()(machine_.machineID, static_cast<int>(c)); });

    if (!machine_.isMiniGame && prefsFlag("ingame_tutorial") == 0) {
        // The flag is set when the tutorial is scheduled, not when it is shown.
        setPrefsFlag("ingame_tutorial");
        scheduler().after(owner_, 0.5, [this] {
            if (services_.showTutorial) services_.showTutorial("TutorialIngame", [] {});
        });
    }
    if (features_.flyingGift) {
        scheduler().every(owner_, kFlyingGiftSeconds, [this] {
            if (services_.rewardedAdReady && services_.rewardedAdReady() && services_.createFlyingGift) {
                services_.createFlyingGift();
            }
        });
    }
    startGiftBoxes();
    redeemSetUp();
    EventManager::addListener<RedeemStatusChangedEvent>(*this);
    if (services_.hideBanner) services_.hideBanner();
    started_ = true;
}

void SlotController::onEvent(const RedeemStatusChangedEvent& e) {
    static_cast<void>(e);
    redeemSetUp();
}

// Runs at start and again whenever the redeem status changes.
void SlotController::redeemSetUp() {
    if (rdmOn()) clearPiggyBank();
    paypalSymbolId = machine_.findSymbolId(kSymbolNamePayPal);
    amazonSymbolId = machine_.findSymbolId(kSymbolNameAmazon);
}

// Pending steps are ended before any money is settled, so no timer of the spin runs on afterwards.
// Exchanging jackpotsToReset_ for an empty list keeps a second call from resetting the same
// jackpots again.
void SlotController::leave() {
    sequence_.endAll();
    giftBox_.endAll();
    owner_.endAll();
    EventManager::removeListener<RedeemStatusChangedEvent>(*this);
    // A jackpot left mid-display was paid (now, if not before): it starts again like any paid one.
    for (JackPot* jp : std::exchange(jackpotsToReset_, {})) jp->resetAmount();
    if (SpinJournal::open()) {
        const std::int64_t paid = SpinJournal::complete();
        if (paid > 0)
            log::info("machine: left mid-spin; the rest of its win was paid: " + std::to_string(paid));
    }
    if (currentSlotRef() == this) currentSlotRef() = nullptr;
}

bool SlotController::needSpin() const {
    return controls_->isAutoMode() || playFreeSpins;
}

void SlotController::after(double seconds, const Next& next) {
    scheduler().after(sequence_, seconds, next);
}

// Goes with popupShown, which raises isShowingPopup and lowers it when the popup closes. The wait
// ends unfinished if sequence_ is ended.
void SlotController::waitForPopups(const Next& next) {
    scheduler().waitUntil(
        sequence_, [this] { return !isShowingPopup; }, next);
}

void SlotController::waitForMessageLayer(const Next& next) {
    scheduler().waitUntil(
        sequence_, [this] { return !view_->messagePopupOpen(); }, next);
}

// The flag goes up at once, before the popup is opened, and the returned function is what the
// popup calls on closing. A popup that closes after its sequence has ended changes nothing.
std::function<void()> SlotController::popupShown(const Next& next) {
    isShowingPopup = true;
    const OwnerRef alive = sequence_.ref();
    return [this, alive, next] {
        if (!alive.alive()) return;
        isShowingPopup = false;
        next();
    };
}

void SlotController::runSlot() {
    if (machine_.isMiniGame) AnalyticHelper::logEvenSpinMiniSlot();
    runSpin(false);
}

void SlotController::runEndless() {
    log::debug("RunSlotEndLess");
    runSpin(true);
}

// The outcome was decided before the reels began to turn, so stopping affects when they land and
// not where.
void SlotController::stopSlot() {
    if (endless_ && !landed_) view_->stopReels();
}

// The order matters throughout: the draw comes first, forced stops and arranging rules are laid
// over it, decide reads the result, the journal records it, and the reels turn last.
void SlotController::runSpin(bool endless) {
    sequence_.endAll();
    // Jackpots won by the previous spin are reset before decide reads their amounts for this one.
    for (JackPot* jp : std::exchange(jackpotsToReset_, {})) jp->resetAmount();
    if (!reels_) start();
    rng_->draw(*random_);
    const std::vector<int> drawn = rng_->getRandomSymbols();
    startSpinEvent();
    jackPotsWinCoins = 0;
    reelsSpin = true;
    if (controls_->isAutoMode() && !isFreeSpin) controls_->incAutoSpinsCounter();
    ++spinCount;
    log::debug("Spins count from game start: " + std::to_string(spinCount));
    controls_->setWinCoinCount(0);
    view_->hidePayLines();
    view_->playSound("reel_spin");
    // Forced stops serve one spin, as the exchange empties them. They are entered as arranged
    // stops, so a reel beyond the end of the list keeps its drawn stop, and the rules applied next
    // may still change them.
    if (const auto forced = std::exchange(forcedStops_, std::nullopt)) {
        for (int i = 0; i < reels_->count() && i < static_cast<int>(forced->size()); ++i) {
            ReelMotion& r = reels_->reel(i);
            r.simulate = true;
            r.simPos = (*forced)[static_cast<std::size_t>(i)];
        }
    }
    applyArrangingRules();
    if (wild_) {
        // The expanded reels of the last spin get their own symbols back before this one is read.
        Window previous = outcome_ ? outcome_->window : Window{};
        wild_->startSpinEventHandler(previous);
    }

    outcome_ = decide(drawn);
    // decide has copied the arranged stops into outcome_; marks left on the reels would override
    // the next spin's draw.
    reels_->clearArrangedWin();

    // The bet leaves the balance in the same save that records what this spin will pay, before the
    // reels turn: whatever happens next, the spin is either fully undone or fully known.
    JournaledSpin record;
    record.machine = machine_.machineID;
    record.bet = controls_->takeAcceptedBet();
    record.freeSpin = isFreeSpin;
    record.stops = outcome_->stops;
    record.lineWin = outcome_->coins;
    for (const auto& j : outcome_->jackpots) {
        record.jackpotWins.push_back(j.amount);
        record.jackpotNames.push_back(j.jackpot->data().jpName);
    }
    // The reset waits until the next spin or leave, since the amount is still needed when this win
    // is shown.
    for (const auto& j : outcome_->jackpots) jackpotsToReset_.push_back(j.jackpot);
    record.freeSpinsWon = outcome_->freeSpins;
    journaled_ = SpinJournal::begin(std::move(record));
    if (journaled_.bet > 0) view_->refreshBalance();

    landed_ = false;
    endless_ = endless;
    const std::vector<bool> held = controls_->heldReels();
    // vector<bool> packs its bits and cannot be viewed as a span of bool, so the flags are copied
    // to an array. The array lives on this stack frame, so the view has to read the span during
    // the call.
    std::array<bool, kMaxReels> flags{};
    const std::size_t heldCount = std::min(held.size(), flags.size());
    std::copy_n(held.begin(), heldCount, flags.begin());
    const OwnerRef alive = sequence_.ref();
    view_->spinReels(outcome_->stops, std::span<const bool>(flags.data(), heldCount), endless, [this, alive] {
        if (!alive.alive()) return;
        restOnOutcome();
        view_->stopSound("reel_spin");
        landed_ = true;
    });
    // The landing is polled, so landed runs roughly 0.2 to 0.4 seconds after the view reports it.
    // Returning false ends the polling; going on would schedule landed again at each tick.
    scheduler().every(sequence_, 0.2, [this] {
        if (!landed_) return true;
        after(0.2, [this] { this->landed(); });
        return false;
    });
}

void SlotController::applyArrangingRules() {
    ArrangeContext context;
    context.rdmOn = rdmOn();
    context.spinCount = spinCount;
    context.addWild = numAddWildLeft > 0;
    // The three progress flags are read just for this machine while rdmOn holds; otherwise the
    // context keeps its defaults.
    if (context.rdmOn && isMachine(kMachineIdMysterious)) {
        context.freePayPalDone = prefsFlag("free_pp") != 0;
        context.freeAmazonDone = prefsFlag("free_am") != 0;
        context.firstBigWinDone = prefsFlag("first_big_win") != 0;
    }
    for (const ArrangeRule& rule : arrangingRules(machine_, context)) {
        // Each rule that relies on the booster uses up one of the wilds credited by
        // performAddWild.
        if (rule.usesAddWild) {
            --numAddWildLeft;
            controls_->setAddWildCount(numAddWildLeft);
        }
        // pick may give no action, which leaves the reels as they are; the rule's flag is set
        // either way.
        if (const ArrangeAction* action = rule.pick(*random_)) reels_->arrange(*action);
        if (rule.flag != nullptr) setPrefsFlag(rule.flag);
    }
}

// Works out the whole result without paying anything. For each reel a hold comes before an
// arranged stop, and an arranged stop before the drawn one.
SpinOutcome SlotController::decide(const std::vector<int>& drawn) {
    SpinOutcome o;
    o.totalBet = controls_->totalBet();
    const std::vector<bool> held = controls_->heldReels();
    // Holds count if there is exactly one flag per reel, the same test SlotReels::start makes.
    const bool useHold = held.size() == static_cast<std::size_t>(reels_->count());
    o.stops.resize(static_cast<std::size_t>(reels_->count()));
    for (int i = 0; i < reels_->count(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const ReelMotion& r = reels_->reel(i);
        if (useHold && held[k]) {
            // A held reel stays where the player sees it; a strip that lost its cash symbols since
            // may be shorter than the stop it rests on.
            const int n = static_cast<int>(machine_.reels[k].symbOrder.size());
            // A reel resting on stop 18 of a strip cut from 20 to 17 gives 18 % 17 = 1.
            o.stops[k] = n > 0 ? r.currentOrderPosition % n : 0;
        } else {
            o.stops[k] = r.simulate ? r.simPos : drawn[k];
        }
    }
    o.window = windowAt(machine_, o.stops);
    // The wild feature gets the window before the search, so the wins are read from the symbols it
    // leaves there.
    if (wild_) wild_->endSpinEventHandler(o.window);
    win_.setSelectedLinesCount(controls_->selectedLinesCount());
    win_.searchWinSymbols(o.window);
    bool lineWin = false;
    bool scatterWin = false;
    o.hasWin = win_.hasAnyWin(lineWin, scatterWin);
    const std::vector<JackPot*> jackpots = controls_->jackPots();
    for (std::size_t i = 0; i < jackpots.size(); ++i) {
        JackPot* jp = jackpots[i];
        jp->searchWin(o.window);
        if (!jp->haveWin()) continue;
        // The jackpot grows once at the end of every spin before it is paid, so the win is its
        // amount after this spin's growth.
        const std::int64_t amount = std::max(jp->data().startAmount, coins::add(jp->amount(), jp->increment()));
        // With a start amount of 5000, an amount of 5000 and an increment of 100 the win is 5100;
        // an amount of 3000 would be lifted to 5000. The index is the jackpot's place in the
        // controls' list.
        o.jackpots.push_back({jp, static_cast<int>(i), amount});
        o.hasWin = true;
    }
    o.coins = win_.winCoinsAtLineBet(controls_->lineBet());
    // The product is taken in 64 bits before it is narrowed: 10 spins with a multiplier of 2 give
    // 20.
    o.freeSpins =
        static_cast<int>(static_cast<std::int64_t>(win_.getWinSpins()) * win_.getFreeSpinsMultiplier());
    o.presentation.lines = win_.getWinLines();
    // lineWins runs parallel to lines. The dereference relies on getWinLines naming just lines
    // that hold a win.
    for (const int l : o.presentation.lines) o.presentation.lineWins.push_back(*win_.lineWin(l));
    if (win_.scatterWin) o.presentation.scatterCells = win_.scatterWin->symbols;
    // A jackpot without cells still adds an empty entry, so jackpotCells keeps the same order as
    // jackpots.
    for (const auto& j : o.jackpots)
        o.presentation.jackpotCells.push_back(j.jackpot->winSymbols.value_or(std::vector<Cell>{}));
    return o;
}

void SlotController::restOnOutcome() {
    // A screen that draws no reels reports the landing without turning them: they rest on the
    // outcome now, so the next hold keeps what this spin showed.
    for (int i = 0; i < reels_->count(); ++i) {
        ReelMotion& r = reels_->reel(i);
        const int stop = outcome_->stops[static_cast<std::size_t>(i)];
        // A reel still turning is left to land by itself. One already on its stop is not touched
        // either, as restOn would also reset the angle it has turned to.
        if (!r.turning() && r.currentOrderPosition != stop) r.restOn(stop);
    }
}

void SlotController::landed() {
    SpinOutcome& o = *outcome_;
    endSpinEvent();
    // This is the growth that decide already counted into the amounts, so each jackpot has to grow
    // once per spin, here and before it is paid.
    for (JackPot* jp : controls_->jackPots()) jp->increase();
    beginWinCalcEvent();
    jackPotWin.clear();
    for (const auto& j : o.jackpots) jackPotWin.push_back(j.jackpot);

    StatisticData stats;
    stats.bet = static_cast<double>(o.totalBet);
    stats.isFreeSpin = isFreeSpin;
    if (o.hasWin) {
        anyWinEvent();
        const std::int64_t w = o.total();
        // A win of free spins alone raises anyWinEvent and freeSpinWinEvent but no coin event.
        if (w > 0) winCoinsEvent(static_cast<double>(w));
        if (o.freeSpins > 0) freeSpinWinEvent(o.freeSpins);
        stats.winCoins = static_cast<double>(w);
        stats.lineWins = o.presentation.lineWins;
        stats.scatterWin = win_.scatterWin;
        for (const auto& j : o.jackpots) {
            WinData d;
            d.symbols = j.jackpot->winSymbols.value_or(std::vector<Cell>{});
            d.pay = static_cast<int>(j.amount);
            stats.jpWins.push_back(std::move(d));
        }
        SlotStatistic::add(std::move(stats));
        // The step is drawn from random_, the source of the stops as well, so removing or adding a
        // draw here changes the results that follow from the same seed.
        controls_->increaseProgressMiniGame(random_->rangeFloat(0.08f, 0.15f));
        view_->playSound("cheer");
        controls_->showFxWinCoin();
    } else {
        SlotStatistic::add(std::move(stats));
        controls_->increaseProgressMiniGame(0.04f);
    }
    endWinCalcEvent(o.hasWin);
    if (services_.hideBanner) services_.hideBanner();
}

// Expects isShowingPopup to be raised already and lowers it on each way out, which lets
// waitForPopups go on. The tutorial leads to the 24-hour redeem popup and that to closeAll; a
// service that is not set is skipped. The flag is set before anything is shown, so the chain
// starts once.
void SlotController::freePayPalTutorial() {
    if (prefsFlag("tut_free_pp") != 0) {
        isShowingPopup = false;
        return;
    }
    setPrefsFlag("tut_free_pp");
    const OwnerRef alive = sequence_.ref();
    auto closeAll = [this, alive] {
        if (alive.alive()) isShowingPopup = false;
    };
    auto then24h = [this, alive, closeAll] {
        if (!alive.alive()) return;
        if (services_.show24HourRedeem) {
            services_.show24HourRedeem(closeAll);
        } else {
            closeAll();
        }
    };
    if (services_.showTutorial) {
        services_.showTutorial("TutoriaFreePP", then24h);
    } else {
        then24h();
    }
}

}  // namespace slots
