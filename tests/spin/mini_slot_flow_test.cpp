/*
 * Covers the lucky-spin scene: how it steers spins, counts the day's spins down, shows what a
 * visit has won, and where it sends the player on leaving. The scene wraps a machine screen, so a
 * test either presses that machine's spin button or calls the scene's own handlers, then runs the
 * virtual clock. The wall clock is set by hand, because the number of spins left depends on the
 * day. Coin wins reach the scene through a global event, which tests can raise or listen to
 * themselves. The name of the previous scene is static and has to be set before the scene opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/mini_game_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/event_manager.hpp"
#include "shell/tutorial_flags.hpp"
#include "slot/machine_loader.hpp"
#include "slot/slot_controller.hpp"
#include "spin/machine_screen.hpp"
#include "spin/mini_slot_controller.hpp"
#include "spin/playable_machine.hpp"
#include "spin/slot_controls.hpp"

namespace slots {
namespace {

// Counts badge events for as long as it exists. Registering in the constructor and removing in the
// destructor means no event can reach a counter that has gone out of scope, and the place where it
// is declared decides which events are counted.
struct BadgeCounter : Listener<NotificationCountChangedEvent> {
    BadgeCounter() { EventManager::addListener<NotificationCountChangedEvent>(*this); }
    ~BadgeCounter() override { EventManager::removeListener<NotificationCountChangedEvent>(*this); }
    void onEvent(const NotificationCountChangedEvent&) override { ++count; }
    int count = 0;
};

// The lucky-spin scene from the game's own machine and templates, on a stage of its own.
class MiniSlot : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        // Written after the stores are installed, since replacing them would lose the flag, and
        // before any scene opens that may read it.
        prefs().setInt(TutorialFlags::kLuckySpin, 1);
        // The day is fixed before the mini-game data is set up, so the day's spins are counted
        // from a known date and not from the real one.
        clock_->setLocal(2026, 3, 14, 10);
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        MiniGameHelper::init();
        gameRandom().reseed(11);
        UICoinDirector::registerWidget();
        UILevelDirector::registerWidget();
        // Static, so it would carry over from one test to the next; it is cleared at both ends.
        MiniSlotController::previousScene.clear();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
        canvas_.reset();
        MiniSlotController::previousScene.clear();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    MiniSlotController& open() {
        MiniSlotHooks hooks;
        // Leaving only records the name of the target. The scene stays on the stage until the test
        // replaces it, so it can still be read after its lobby button was clicked.
        hooks.leaveTo = [this](const std::string& scene) { left_.push_back(scene); };
        auto scene = std::make_unique<MiniSlotController>(std::move(hooks));
        EXPECT_TRUE(scene->ready());
        auto& ref = static_cast<MiniSlotController&>(stage_.setScene(std::move(scene)));
        run(0.1);
        return ref;
    }
    // Takes the scene down in the middle of a test and lets frames pass, so what happens on
    // leaving is done before the test goes on. References from open() are no longer good after
    // this.
    void close() {
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // Steps of at most 1/60 second with a shorter last one, so waits such as 1.9 and 2.1
        // seconds fall on the intended side of an animation's end.
        for (double t = seconds; t > 1e-9; t -= frame) {
            const double dt = std::min(frame, t);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    // Asks the reward store and not the scene, so it also works with no scene open and can check
    // the number the scene shows.
    static int spinsLeft() { return TimedRewardHelper::getRewardSnapshot(TimedRewardId::LuckySpin).rewardCount; }

    // The first member, so the manual clock is in place before the stage and the scenes are made
    // and is given back only after they are gone.
    ScopedManualWallClock clock_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    std::vector<std::string> left_;
};

TEST(MiniSlotSteering, HalfTheSpinsLineEveryReelUpOnOneSymbol) {
    MachineLoad load = loadMachine(paths::assetsDir() / "machines" / "lucky_spin.json");
    ASSERT_TRUE(load) << load.error;
    const Machine& machine = *load.machine;
    Random random(3);
    int forced = 0;
    std::vector<int> bySymbol(machine.slotIcons.size(), 0);
    constexpr int kSpins = 4000;
    for (int i = 0; i < kSpins; ++i) {
        // An empty result leaves the spin to a free draw. A filled one holds a stop index for each
        // reel, and symbOrder turns such an index into the symbol found there.
        const auto stops = MiniSlotController::arrangeSpin(machine, random);
        if (!stops) continue;
        ++forced;
        ASSERT_EQ(stops->size(), machine.reels.size());
        // The first reel's symbol is the reference; the steering is right when the other reels
        // show the same one, even though their stop indexes may differ.
        const int symbol = machine.reels[0].symbOrder[static_cast<std::size_t>((*stops)[0])];
        ++bySymbol[static_cast<std::size_t>(symbol)];
        for (std::size_t k = 0; k < stops->size(); ++k)
            EXPECT_EQ(machine.reels[k].symbOrder[static_cast<std::size_t>((*stops)[k])], symbol) << "reel " << k;
    }
    // Over 4000 spins this accepts 1840 to 2160 forced ones. For an even chance the standard
    // deviation is about 32 spins, so the margin of 160 is five times that.
    EXPECT_NEAR(static_cast<double>(forced) / kSpins, 0.5, 0.04);
    for (std::size_t s = 0; s < bySymbol.size(); ++s) EXPECT_GT(bySymbol[s], 0) << machine.slotIcons[s].name;
}

TEST_F(MiniSlot, EverySpinStopsWhereItWasSteeredOrWhereTheDrawFell) {
    MiniSlotController& scene = open();
    SlotController& controller = *scene.machineScreen()->controller();
    int steered = 0;
    // Read once before the loop, because the number falls with each spin and a live condition
    // would end the loop halfway.
    const int spins = spinsLeft();
    for (int i = 0; i < spins; ++i) {
        SCOPED_TRACE(i);
        // Copied before the press: it belongs to the spin about to start, and by the time the
        // reels rest the scene may have arranged the next one.
        const std::optional<std::vector<int>> steer = scene.arrangement();
        scene.machineScreen()->machine()->spinButton().pointerDown();
        scene.machineScreen()->machine()->spinButton().pointerUp();
        run(12);
        ASSERT_TRUE(controller.outcome().has_value());
        if (!steer) continue;
        ++steered;
        EXPECT_EQ(controller.outcome()->stops, *steer);
        EXPECT_TRUE(controller.outcome()->hasWin) << "a steered spin lines one symbol up on every reel";
    }
    // The seeded visit has steered spins and free draws.
    EXPECT_GT(steered, 0);
    EXPECT_LT(steered, spins);
}

TEST_F(MiniSlot, ItsBetIsFixedAndNoButtonOffersToChangeIt) {
    MiniSlotController& scene = open();
    SlotControls& controls = *scene.machineScreen()->controls();
    const std::int64_t bet = controls.totalBet();
    const int lines = controls.selectedLinesCount();
    EXPECT_EQ(lines, 5) << "every line plays";
    // The handlers are called directly although their buttons are hidden, so the bet has to be
    // held by the controls themselves and not just by there being nothing to tap.
    controls.maxBetClick();
    controls.lineBetPlusClick();
    controls.linesMinusClick();
    EXPECT_EQ(controls.totalBet(), bet);
    EXPECT_EQ(controls.selectedLinesCount(), lines);
    for (const char* button : {"panel/bet_minus", "panel/bet_plus", "panel/lines_minus", "panel/lines_plus",
                               "panel/max_bet", "panel/auto", "top_bar/add_wild"}) {
        const Node* node = scene.findPath(std::string("machine_screen/machine/") + button);
        ASSERT_NE(node, nullptr) << button;
        // The nodes exist in the shared machine template, so the test finds them and checks that
        // they are hidden, rather than expecting them to be absent.
        EXPECT_FALSE(node->visibleInTree()) << button;
    }
    const Node* spin = scene.findPath("machine_screen/machine/panel/spin_slot/spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->visibleInTree());
}

TEST_F(MiniSlot, TheVisitPanelIsNotCoveredByARegularMachinesCashPieces) {
    MiniSlotController& scene = open();
    run(40);  // past a gift box's first turn
    for (const char* piece : {"machine/cash_rdm", "machine/piggy_bank_slot", "machine/gift_box_slot"}) {
        const Node* node = scene.findPath(std::string("machine_screen/") + piece);
        ASSERT_NE(node, nullptr) << piece;
        EXPECT_FALSE(node->visibleInTree()) << piece;
    }
    const Node* visit = scene.findPath("lucky_spin/rewards");
    ASSERT_NE(visit, nullptr);
    EXPECT_TRUE(visit->visibleInTree());
}

TEST_F(MiniSlot, TheDaysSpinsCountDownToTheOutOfSpinsLook) {
    const int start = spinsLeft();
    ASSERT_GT(start, 0);
    MiniSlotController& scene = open();
    EXPECT_EQ(scene.textSpinLeft()->text(), "Spin left: " + std::to_string(start));
    EXPECT_EQ(scene.nodeButtonSpinOutSpin()->state(), std::optional<bool>(true));
    // Counts what should be left after each click. With 3 spins the texts are 2, 1, 0, and the
    // button state is true, true, false: it turns on the very click that uses the last spin.
    for (int i = start - 1; i >= 0; --i) {
        scene.onClickButtonSpin();
        EXPECT_EQ(scene.textSpinLeft()->text(), "Spin left: " + std::to_string(i));
        EXPECT_EQ(scene.nodeButtonSpinOutSpin()->state(), std::optional<bool>(i > 0));
    }
    EXPECT_EQ(spinsLeft(), 0);
    // The next day brings the spins back.
    close();
    // The date changes while no scene is open, so the new visit has to work out the day's spins
    // from the clock when it starts.
    clock_->setLocal(2026, 3, 15, 10);
    MiniSlotController& tomorrow = open();
    EXPECT_EQ(tomorrow.textSpinLeft()->text(), "Spin left: " + std::to_string(start));
}

TEST_F(MiniSlot, ASpinOfTheMiniMachineCountsAsALuckySpin) {
    const int start = spinsLeft();
    MiniSlotController& scene = open();
    scene.machineScreen()->machine()->spinButton().pointerDown();
    scene.machineScreen()->machine()->spinButton().pointerUp();
    // Far too short for the reels to finish, which shows that a spin is counted when it starts and
    // not when it pays.
    run(0.2);
    EXPECT_EQ(spinsLeft(), start - 1);
    EXPECT_EQ(scene.textSpinLeft()->text(), "Spin left: " + std::to_string(start - 1));
}

TEST_F(MiniSlot, AnAutoRunStopsWithTheDaysLastSpin) {
    MiniSlotController& scene = open();
    auto& spin = scene.machineScreen()->machine()->spinButton();
    spin.pointerDown();
    // Holding the spin button for 2.5 seconds is what starts the auto run here, as the scene
    // offers no AUTO button; the release must not end it.
    run(2.5);
    spin.pointerUp();
    ASSERT_TRUE(scene.machineScreen()->controls()->isAutoMode());
    run(300);
    EXPECT_EQ(spinsLeft(), 0);
    EXPECT_FALSE(scene.machineScreen()->controls()->isAutoMode());
    EXPECT_EQ(scene.nodeButtonSpinOutSpin()->state(), std::optional<bool>(false));
    const int spun = static_cast<int>(scene.machineScreen()->controller()->spinCount);
    // Another minute with an unchanged count shows that the run is over and not merely between two
    // spins.
    run(60);
    EXPECT_EQ(static_cast<int>(scene.machineScreen()->controller()->spinCount), spun);
}

TEST_F(MiniSlot, CoinWinsCountUpAndLeavingAddsNothingMore) {
    MiniSlotController& scene = open();
    const std::int64_t before = CoinHelper::coins();
    // The event is raised by the test, so no machine has paid anything. The scene must count the
    // coins for display and leave the balance as it was.
    GameEvents::winCoinsEvent()("lucky_spin", 1000);
    run(0.75);
    // The number is still climbing at 0.75 seconds and has arrived by 1.55. A second win continues
    // from the first: 1000 + 2500 shows as 3,500.
    EXPECT_NE(scene.coinText()->text(), "1,000");
    run(0.8);
    EXPECT_EQ(scene.coinText()->text(), "1,000");
    GameEvents::winCoinsEvent()("lucky_spin", 2500);
    run(1.6);
    EXPECT_EQ(scene.coinText()->text(), "3,500");
    EXPECT_EQ(scene.winCoinCount(), 3500);

    // Created just before closing, so the single event it counts comes from leaving and not from
    // the wins above.
    BadgeCounter badges;
    close();
    EXPECT_EQ(CoinHelper::coins(), before) << "the machine paid those coins when they were won";
    EXPECT_EQ(badges.count, 1);
}

TEST_F(MiniSlot, AVisitRaisesTheBalanceByExactlyWhatItWon) {
    std::int64_t won = 0;
    // Connected before the scene opens, to hear the same wins the scene does. It captures a local
    // by reference and therefore has to be disconnected before the test returns.
    const auto link = GameEvents::winCoinsEvent().connect([&](const std::string&, int c) { won += c; });
    const std::int64_t before = CoinHelper::coins();
    MiniSlotController& scene = open();
    for (int i = 0; i < 8 && spinsLeft() > 0; ++i) {
        scene.machineScreen()->machine()->spinButton().pointerDown();
        scene.machineScreen()->machine()->spinButton().pointerUp();
        run(12);
    }
    // Read before closing, because the scene and its counter are gone afterwards.
    const std::int64_t counted = scene.winCoinCount();
    close();
    GameEvents::winCoinsEvent().disconnect(link);
    EXPECT_GT(won, 0) << "the seeded visit wins coins";
    EXPECT_EQ(counted, won);
    EXPECT_EQ(CoinHelper::coins() - before, won);
}

TEST_F(MiniSlot, KeyWinsGoToTheStoreAtOnceAndToTheIconAfterTheFlight) {
    // Ties a win handler to the reward row it fills, the keys it gives and a function that reads
    // those keys. The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        void (MiniSlotController::*win)();
        int reward;
        int amount;
        int (*keys)();
    } cases[] = {
        {&MiniSlotController::onWinScratch, 1, 3, [] { return MiniGameHelper::scratchKeys(); }},
        {&MiniSlotController::onWinPlinko, 2, 3, [] { return MiniGameHelper::plinkoKeys(); }},
        {&MiniSlotController::onWinStamp, 3, 5, [] { return MiniGameHelper::stampKeys(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        MiniSlotController& scene = open();
        const int keys = c.keys();
        (scene.*c.win)();
        // Checked with no time passed, so the keys are already safe if the player leaves during
        // the flight.
        EXPECT_EQ(c.keys(), keys + c.amount);
        run(1.9);
        // The flight ends between 1.9 and 2.1 seconds: just before that the row still shows x0,
        // just after it x3 for the first case. A second win adds to the row and gives x6.
        EXPECT_EQ(scene.rewardText(c.reward)->text(), "x0");
        run(0.2);
        EXPECT_EQ(scene.rewardText(c.reward)->text(), "x" + std::to_string(c.amount));
        (scene.*c.win)();
        run(2.1);
        EXPECT_EQ(scene.rewardText(c.reward)->text(), "x" + std::to_string(2 * c.amount));
        close();
    }
}

TEST_F(MiniSlot, LeavingReturnsToWhereThePlayerCameFrom) {
    const struct {
        std::string previous;
        std::string expected;
    } cases[] = {{"", "Lobby"}, {"Game", "Game"}};
    for (const auto& c : cases) {
        left_.clear();
        // Set before the scene opens. An empty name stands for no known origin and leads to the
        // lobby; any other name is returned to as it is.
        MiniSlotController::previousScene = c.previous;
        MiniSlotController& scene = open();
        scene.onClickButtonLobby();
        EXPECT_EQ(left_, std::vector<std::string>{c.expected});
        close();
    }
}

TEST_F(MiniSlot, MarkingAPrizeMovesTheMarkToItsRow) {
    MiniSlotController& scene = open();
    EXPECT_FALSE(scene.fxMarkPrize()->visible());
    const float x = scene.fxMarkPrize()->position().x;
    scene.markWonPrize(2);
    EXPECT_TRUE(scene.fxMarkPrize()->visible());
    EXPECT_FLOAT_EQ(scene.fxMarkPrize()->position().x, x);
    const float y2 = scene.fxMarkPrize()->position().y;
    scene.markWonPrize(0);
    // Row 0 lies above row 2 and y grows downwards, so its mark has the smaller y. The x stays the
    // same, since the mark moves only along the column.
    EXPECT_LT(scene.fxMarkPrize()->position().y, y2);
    scene.onClickButtonSpin();
    EXPECT_FALSE(scene.fxMarkPrize()->visible());
}

}  // namespace
}  // namespace slots
