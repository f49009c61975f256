/*
 * Builds the real lobby on a private stage and checks what it shows and where its buttons lead:
 * themes, jackpots, wheel countdown, badges, cash switch, mini-game popups and the first tutorial.
 * The Lobby fixture gives each test empty in-memory stores and a manual wall clock, and open()
 * builds a lobby from whatever the test has stored by then. Frame time and wall time are separate
 * here: run() moves tweens and countdowns, while the calendar day changes only through the clock.
 * The last two tests drive the left panel and the menu button on bare nodes without a lobby.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "minigames/mini_game_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/texture_preload.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "progress/cash_features.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/date_time_text.hpp"
#include "shell/number_format.hpp"
#include "shell/popup.hpp"
#include "shell/toast.hpp"
#include "shell/tutorial_director.hpp"
#include "shell/tutorial_flags.hpp"
#include "slot/jackpot.hpp"
#include "slot/jackpot_info.hpp"
#include "slot/machine_loader.hpp"
#include "slot/slot_controller.hpp"
#include "spin/game_menu_button.hpp"
#include "spin/ingame_left_panel.hpp"
#include "spin/lobby_controller.hpp"
#include "spin/theme_helper.hpp"

namespace slots {
namespace {

// Levels are reached through experience: this stores the XP at which the level begins, so the
// player stands exactly on its threshold and not somewhere inside it.
void reachLevel(int level) {
    LevelHelper::setXpToLocal(static_cast<std::int64_t>(LevelHelper::getXpOfLevel(level)));
}

// The lobby built from the game's own templates on a stage of its own, with a day of its own.
class Lobby : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        // The stores come before initCoins and initLevel, because the level is read from the store
        // and would otherwise carry over from an earlier test.
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        clock_->setLocal(2026, 3, 14, 10, 0, 0);
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        CashFeatures::isRdmEnabled = nullptr;
        registerLobbyScene({});
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        // The lobby goes before the canvas, the reverse of the order in which they were made, so
        // it never outlives the canvas that holds its toasts and popups.
        stage_.sceneLayer().destroyChildren();
        canvas_.reset();
        CashFeatures::isRdmEnabled = nullptr;
        // The level lives in memory beyond the store: later suites start from level 1.
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        LevelHelper::initLevel();
        MiniGameGates::setSources({});
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    // A lobby whose first-game tutorial was seen on an earlier day, unless `fresh`.
    LobbyController& open(bool fresh = false) {
        if (!fresh) prefs().setInt(TutorialFlags::kFirstGame, 1);
        // The former lobby is destroyed and flushed before the new one is built, so its listeners
        // do not answer beside the new ones. A reference from an earlier open() is dead after this
        // call.
        stage_.sceneLayer().destroyChildren();
        flushDestroyedNodes();
        LobbyHooks hooks;
        // The hook records the scene number and goes nowhere. With realTransitions_ set it stays
        // empty and the lobby makes its own transition, so a test has to set the flag before it
        // calls open().
        if (!realTransitions_) hooks.openScene = [this](int scene) { opened_.push_back(scene); };
        // Reads cash_ at the time of each call, so a test can flip the switch while the lobby
        // stands.
        hooks.cashEnabled = [this] { return cash_; };
        auto& lobby = stage_.sceneLayer().addChild(std::make_unique<LobbyController>(std::move(hooks)));
        EXPECT_TRUE(lobby.ready());
        run(1.0 / 60.0);
        return lobby;
    }
    [[nodiscard]] std::string toast() const { return canvas_->toast().textMessage().text(); }

    ScopedManualWallClock clock_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    std::vector<int> opened_;
    bool cash_ = false;
    bool realTransitions_ = false;  // a theme's tap fades to the machine scene instead of `opened`
};

TEST_F(Lobby, ThemesOpenFromTheirLevelAndLockedOnesOnlyToast) {
    // The levels sit on both sides of each threshold: 9 and 10 around the second theme, 19 and 20
    // around the third. An "at least" turned into "more than" would fail at 10 or 20.
    const struct {
        int level;
        bool unlocked[3];
    } cases[] = {
        {1, {true, false, false}}, {9, {true, false, false}}, {10, {true, true, false}},
        {19, {true, true, false}}, {20, {true, true, true}},
    };
    for (const auto& c : cases) {
        reachLevel(c.level);
        LobbyController& lobby = open();
        ASSERT_EQ(lobby.listTheme().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const ThemeRow& item = *lobby.listTheme()[static_cast<std::size_t>(i)];
            EXPECT_EQ(ThemeHelper::isThemeUnlocked(item.themeInfo().id), c.unlocked[i]) << c.level << " " << i;
            // Compared with a filled optional, so an item whose state is empty fails too and does
            // not pass as locked.
            EXPECT_EQ(item.nodeButtonPlayLockedLevel()->state(), std::optional<bool>(c.unlocked[i]))
                << "level " << c.level << ", theme " << i;
        }
    }
    reachLevel(9);
    LobbyController& lobby = open();
    ThemeRow& chinese = *lobby.listTheme()[1];
    EXPECT_EQ(chinese.themeInfo().id, "chinese_fes");
    EXPECT_EQ(chinese.textLockedByLevel()->text(), "Lv. 10");
    opened_.clear();
    // At level 9 the theme is one level short: the tap must leave opened_ empty and name the
    // missing level in the toast.
    chinese.onClick();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(toast(), "Unlock at level 10");

    lobby.listTheme()[0]->onClick();
    // Scene numbers run two ahead of the list index here: theme 0 opens scene 2 and theme 1 opens
    // scene 3.
    EXPECT_EQ(opened_, std::vector<int>{2});

    reachLevel(10);
    EXPECT_FLOAT_EQ(LevelHelper::level(), 10.0f);
    LobbyController& later = open();
    later.listTheme()[1]->onClick();
    // The list was not cleared in between, so it holds both taps in order, and the one on the
    // locked theme is still absent.
    EXPECT_EQ(opened_, (std::vector<int>{2, 3}));
}

// Opening a machine asks for its pictures ahead of its screen, from the folder its id names (the
// chinese_fes machine's are under art/china), and for the celebration titles its wins will show.
TEST_F(Lobby, OpeningAMachineAsksForItsOwnPicturesAhead) {
    std::vector<std::string> asked;
    // The preloader holds a reference to the local vector, so it is replaced further down before
    // the vector goes out of scope.
    setTexturePreloader([&asked](std::string_view texture) { asked.emplace_back(texture); });
    reachLevel(10);
    realTransitions_ = true;
    LobbyController& lobby = open();
    log::setQuiet(true);
    lobby.listTheme()[1]->onClick();
    run(0.5);
    log::setQuiet(false);
    setTexturePreloader({});

    EXPECT_NE(std::find(asked.begin(), asked.end(), "art/china/background"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "art/ui/title_big_win"), asked.end());
    // Finding the two names is not enough: another machine's folder among the requests would mean
    // pictures loaded for nothing, so each name must start with one of the two allowed prefixes.
    for (const std::string& name : asked) {
        EXPECT_TRUE(name.starts_with("art/china/") || name.starts_with("art/ui/title_")) << name;
    }
}

TEST(ThemeHelper, ShardsAddUpInTheProtectedStoreAndUnknownThemesStayShut) {
    installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
    // Shards are added to the stored count and do not replace it: 3 and then 4 make 7. The key is
    // the prefix joined to the theme's id with no separator, so changing either one would lose the
    // counts already saved.
    ThemeHelper::updateCollectedShards("olympic", 3);
    ThemeHelper::updateCollectedShards("olympic", 4);
    EXPECT_EQ(ThemeHelper::getCollectedShardsOfTheme("olympic"), 7);
    EXPECT_EQ(protectedPrefs().getInt("collected_shardsolympic"), 7);
    EXPECT_EQ(ThemeHelper::getCollectedShardsOfTheme("mysterious"), 0);

    // This theme asks for 8 shards. With 7 collected it stays shut, and the single shard added
    // next opens it at exactly 8.
    const ThemeInfo byShards{"olympic", ThemeUnlockingStyle::Shard, 8, 4};
    EXPECT_FALSE(ThemeHelper::isThemeUnlocked(byShards));
    ThemeHelper::updateCollectedShards("olympic", 1);
    EXPECT_TRUE(ThemeHelper::isThemeUnlocked(byShards));

    EXPECT_EQ(ThemeHelper::getThemeInfo("atlantis"), nullptr);
    // An id that no theme has counts as locked, so a caller may ask by id without first checking
    // getThemeInfo for null.
    EXPECT_FALSE(ThemeHelper::isThemeUnlocked("atlantis"));
    EXPECT_EQ(ThemeHelper::machineOfScene(3), "chinese_fes");
    EXPECT_EQ(ThemeHelper::machineOfScene(7), "");
}

TEST_F(Lobby, WheelCountdownRunsOnlyOnceTheDaysSpinsAreUsed) {
    LobbyController& waiting = open();
    EXPECT_EQ(waiting.textWheelTimeLeft()->text(), "00:00:00");
    run(3);
    EXPECT_EQ(waiting.textWheelTimeLeft()->text(), "00:00:00");

    // Each call uses up one spin, and the loop ends when none is left. Only then does the lobby
    // have a wait to show; until that point the label stays at zero however long it runs.
    while (TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount > 0) {
        (void)TimedRewardHelper::countToNextReward(TimedRewardId::DailyWheel);
    }
    const std::int64_t left = TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).secondsLeft;
    // More than three seconds must remain, since the checks below follow the countdown down by
    // three and would otherwise reach its end.
    ASSERT_GT(left, 3);
    LobbyController& counting = open();
    // Hours, minutes and seconds by whole division: 3661 s gives 3661 / 3600 = 1, 61 % 60 = 1 and
    // 3661 % 60 = 1, so "01:01:01".
    const auto hms = [](std::int64_t s) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                      static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
        return std::string(buffer);
    };
    EXPECT_EQ(counting.textWheelTimeLeft()->text(), hms(left));
    // Runs slightly past the full second so that the tick has surely happened. With the 2 s after
    // it that makes 3.05 s, which is three ticks. The wall clock is not moved, so the label counts
    // frame time.
    run(1.05);
    EXPECT_EQ(counting.textWheelTimeLeft()->text(), hms(left - 1));
    run(2.0);
    EXPECT_EQ(counting.textWheelTimeLeft()->text(), hms(left - 3));
}

TEST_F(Lobby, WheelCountdownReadsTheDayAgainWhenItRunsOut) {
    // Three seconds before midnight the wait is short enough to run out within the test; the
    // bounds below check that it is.
    clock_->setLocal(2026, 3, 14, 23, 59, 57);
    while (TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount > 0) {
        (void)TimedRewardHelper::countToNextReward(TimedRewardId::DailyWheel);
    }
    LobbyController& lobby = open();
    const std::int64_t left = TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).secondsLeft;
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 10);
    // The wall clock moves into the new day before the frames run, because the lobby asks for the
    // day again when its countdown ends. With 3 s left the clock stands at 00:00:01 and the frames
    // cover 4.5 s. On the old day no spins would be back, and the label could not settle at zero.
    clock_->advanceSeconds(static_cast<double>(left) + 1);
    run(static_cast<double>(left) + 1.5);
    EXPECT_EQ(lobby.textWheelTimeLeft()->text(), "00:00:00");
}

TEST_F(Lobby, CashBalancesAndThePhoneButtonFollowTheCashSwitch) {
    // Checks that the buttons spread evenly between a margin m on each side. Three buttons with
    // 0.1 stand at 0.1, 0.5 and 0.9; four with 0.08 step by 0.28 and stand at 0.08, 0.36, 0.64 and
    // 0.92.
    const auto expectSpread = [](const std::vector<float>& anchors, float m) {
        // Guards the division by size - 1 below. A failed ASSERT leaves only this lambda, and the
        // test itself goes on.
        ASSERT_GE(anchors.size(), 2u);
        const float step = (1 - 2 * m) / static_cast<float>(anchors.size() - 1);
        for (std::size_t i = 0; i < anchors.size(); ++i)
            EXPECT_NEAR(anchors[i], m + step * static_cast<float>(i), 1e-5f) << i;
    };
    LobbyController& off = open();
    EXPECT_EQ(off.nodeCurrencyUIRdm()->state(), std::optional<bool>(false));
    Button* phone = off.bottomBar()->buttonIphone();
    ASSERT_NE(phone, nullptr);
    EXPECT_FALSE(phone->visible());
    EXPECT_EQ(off.bottomBar()->listAllButton().size(), 3u);
    expectSpread(off.bottomBar()->anchors(), 0.1f);
    EXPECT_NEAR(off.bottomBar()->anchors().back(), 0.9f, 1e-5f);

    // The reward service answers while the lobby shows.
    cash_ = true;
    // The event makes the standing lobby ask its cash hook again. The phone button taken earlier
    // must be the one that appears, so the bar shows and hides its button and does not build a new
    // one.
    EventManager::triggerEvent(RedeemStatusChangedEvent{});
    EXPECT_EQ(off.nodeCurrencyUIRdm()->state(), std::optional<bool>(true));
    EXPECT_TRUE(phone->visible());
    EXPECT_EQ(off.bottomBar()->listAllButton().size(), 4u);
    expectSpread(off.bottomBar()->anchors(), 0.08f);

    // A prize redeemed more than 30 days ago leaves the bar for good.
    protectedPrefs().setInt(IphonePieceHelper::kStatusKey, static_cast<int>(RedeemIphoneStatus::Congrats));
    // One day past the 30-day limit on the manual clock, cut to whole seconds before it is written
    // as text.
    const auto redeemed = std::chrono::time_point_cast<std::chrono::seconds>(clock_->now() - std::chrono::days(31));
    protectedPrefs().setString(IphonePieceHelper::kDateRedeemedKey, text::formatDateTime(redeemed));
    LobbyController& later = open();
    EXPECT_EQ(IphonePieceHelper::getStatus(), RedeemIphoneStatus::Disappeared);
    EXPECT_FALSE(later.bottomBar()->buttonIphone()->visible());
    // Cash is still on here, so the narrower bar comes from the old prize alone.
    expectSpread(later.bottomBar()->anchors(), 0.1f);
}

// The machine cards carry their machine's jackpots at the amounts the machine will pay: stored ones
// (never below the start), then whatever the machine broadcasts for that same jackpot.
TEST_F(Lobby, MachineCardsShowTheirJackpotsAndFollowTheMachines) {
    // Reads the start amount from the machine's own data, so the test keeps up when the amounts
    // are retuned. A wrong jackpot name marks the test as failed and returns 0, since a lambda
    // with a result cannot use the fatal assertions, which return nothing.
    const auto startOf = [](const std::string& file, const std::string& name) -> std::int64_t {
        const MachineLoad load = loadMachine(paths::assetsDir() / "machines" / (file + ".json"));
        for (const JackPotData& jp : load.machine->jackPots) {
            if (jp.jpName == name) return jp.startAmount;
        }
        ADD_FAILURE() << file << " has no jackpot " << name;
        return 0;
    };
    const auto shown = [](std::int64_t amount) { return text::formatNumber(amount, "0,0"); };
    // One stored amount lies above its start and must be shown as it is; the other, 10, lies below
    // and must give way to the start. The second is stored under "china" although the machine's
    // file is chinese_fes, so the card has to use the jackpot's own machine name.
    const std::int64_t grand = startOf("mysterious", "Grand") + 12345;
    protectedPrefs().setString(JackPot::key("mysterious", "Grand"), std::to_string(grand));
    protectedPrefs().setString(JackPot::key("china", "Fortune"), "10");
    LobbyController& lobby = open();
    // A path that leads nowhere and a node of another type both give "(none)", so a missing label
    // shows up as a readable mismatch and not as a crash.
    const auto amount = [&](const std::string& card, const std::string& name) -> std::string {
        auto* info = dynamic_cast<JackPotInfo*>(lobby.findPath(card + "/jackpots/" + name + "/amount"));
        return info != nullptr ? info->amountText().text() : "(none)";
    };
    EXPECT_EQ(amount("lobby/machine_1", "Grand"), shown(grand));
    EXPECT_EQ(amount("lobby/machine_1", "Major"), shown(startOf("mysterious", "Major"))) << "never stored: its start";
    EXPECT_EQ(amount("lobby/machine_2", "Fortune"), shown(startOf("chinese_fes", "Fortune"))) << "stored below its start";
    EXPECT_EQ(lobby.findPath("lobby/machine_3/jackpots"), nullptr) << "the Olympic machine has none";

    // A card must match both machine and jackpot. The last broadcast is also called Grand but
    // belongs to china: a listener that compared names alone would put 2 on the first card, where
    // grand + 1 is expected.
    GameEvents::changeJackpotEvent()("mysterious", "Grand", grand + 1);
    GameEvents::changeJackpotEvent()("mysterious", "Minor", 1);
    GameEvents::changeJackpotEvent()("china", "Grand", 2);
    EXPECT_EQ(amount("lobby/machine_1", "Grand"), shown(grand + 1));
    EXPECT_EQ(amount("lobby/machine_1", "Major"), shown(startOf("mysterious", "Major")));
    EXPECT_EQ(amount("lobby/machine_2", "Fortune"), shown(startOf("chinese_fes", "Fortune")));

    stage_.sceneLayer().destroyChildren();
    flushDestroyedNodes();
    // Sent after the lobby is destroyed: a listener left behind would write to labels that no
    // longer exist.
    GameEvents::changeJackpotEvent()("mysterious", "Grand", grand + 2);
    EXPECT_EQ(GameEvents::changeJackpotEvent().size(), 0u) << "a lobby gone listens no more";
}

TEST_F(Lobby, BadgesRecountWhenTheCountsChange) {
    LobbyController& lobby = open();
    ItemText* lucky = lobby.badge(MiniGameGates::Gate::LuckySpin);
    ASSERT_NE(lucky, nullptr);
    const int before = TimedRewardHelper::getRewardSnapshot(TimedRewardId::LuckySpin).rewardCount;
    ASSERT_GT(before, 0);
    EXPECT_EQ(lucky->text(), std::to_string(before));
    (void)TimedRewardHelper::countToNextReward(TimedRewardId::LuckySpin);
    EXPECT_EQ(lucky->text(), std::to_string(before));
    // The badge does not follow the count by itself. It keeps the old number after a spin is used,
    // until this event makes it count again.
    EventManager::triggerEvent(NotificationCountChangedEvent{});
    // A count of zero is shown as an empty text and not as "0".
    EXPECT_EQ(lucky->text(), before > 1 ? std::to_string(before - 1) : "");
}

TEST_F(Lobby, EachMiniGameButtonOpensItsPopup) {
    const struct {
        const char* button;
        const char* popup;
    } cases[] = {
        {"lobby/meta/wheel", "PopupWheelBonus"},
        {"lobby/meta/scratch", "PopupScratchCard"},
        {"lobby/meta/plinko", "PopupMiniPlinko"},
        {"lobby/bottom_bar/daily_login", "PopupDailyReward"},
        {"lobby/bottom_bar/mission", "Popup3DayMission"},
        {"lobby/bottom_bar/stamps", "PopupStamp"},
    };
    MiniGameHelper::init();  // plinko opens only with balls
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        LobbyController& lobby = open();
        const Node* button = lobby.findPath(c.button);
        ASSERT_NE(button, nullptr);
        // The press goes through the stage at the button's place on screen, with a frame between
        // down and up, so a button that is covered or out of place fails here even if its handler
        // works.
        stage_.pointerDown(button->worldCenter());
        run(1.0 / 60.0);
        stage_.pointerUp(button->worldCenter());
        run(1.0);
        Popup* popup = canvas_->cached(c.popup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->state(), Popup::State::Open);
        popup->close();
        // The canvas outlives the lobby that the next round replaces, so the popup gets time to
        // close before the next button is pressed underneath it.
        run(1.5);
    }
}

TEST_F(Lobby, MidnightRecountsTheDailyPlays) {
    clock_->setLocal(2026, 3, 14, 23, 59, 58);
    // Three plays use up the day's cards, which leaves the badge empty before midnight.
    for (int i = 0; i < 3; ++i) (void)TimedRewardHelper::countToNextReward(TimedRewardId::MegaScratch);
    LobbyController& lobby = open();
    ItemText* scratch = lobby.badge(MiniGameGates::Gate::Scratch);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch->text(), "");
    // Clock and frames advance together in quarter seconds, 3 s in all: from 23:59:58 to 00:00:01.
    // The lobby has to notice the new day during its own updates.
    for (int i = 0; i < 12; ++i) {
        clock_->advanceSeconds(0.25);
        run(0.25);
    }
    EXPECT_EQ(scratch->text(), "3") << "the new day's cards, with no other event to recount them";
}

TEST_F(Lobby, FirstGameTutorialShowsOnceAndEndsInTheFirstMachine) {
    LobbyController& lobby = open(true);
    // The flag is stored as soon as the lobby opens, before the tutorial is on screen, so a player
    // who leaves at once does not get it again.
    EXPECT_TRUE(TutorialFlags::wasShown(TutorialFlags::kFirstGame));
    EXPECT_TRUE(lobby.layoutTutorialFirstGame()->children().empty());
    run(0.6);
    ASSERT_EQ(lobby.layoutTutorialFirstGame()->children().size(), 1u);
    auto* tutorial = dynamic_cast<TutorialDirector*>(lobby.layoutTutorialFirstGame()->children()[0].get());
    ASSERT_NE(tutorial, nullptr);
    // Skipping ends the tutorial the way finishing it does here: the first machine, scene 2,
    // opens.
    tutorial->skipTuts();
    run(0.6);
    EXPECT_EQ(opened_, std::vector<int>{2});

    // Passing true only leaves the flag alone and does not clear it. The second lobby finds what
    // the first one stored and shows no tutorial.
    LobbyController& again = open(true);
    run(1.0);
    EXPECT_TRUE(again.layoutTutorialFirstGame()->children().empty());
}

TEST(IngameLeftPanel, StartsShownOnWideScreensAndSlidesBothWays) {
    // The border is a ratio of 16:9, and exactly 16:9 still counts as wide. One more row of
    // pixels, 1920 by 1081, falls just below it and starts hidden.
    const struct {
        Vec2 screen;
        bool shown;
    } cases[] = {{{1920, 1080}, true}, {{2400, 1080}, true}, {{1600, 1200}, false}, {{1920, 1081}, false}};
    for (const auto& c : cases) {
        Node panel;
        panel.setPosition({0, 300});
        Node arrow;
        Node container;
        IngameLeftPanel left(panel, -400, &arrow, container, c.screen);
        EXPECT_EQ(left.isShowing(), c.shown) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(container.visible(), c.shown);
        EXPECT_FLOAT_EQ(panel.position().x, c.shown ? 0.0f : -400.0f);
    }

    scheduler().clear();
    tweens().killAll();
    Node panel;
    Node arrow;
    Node container;
    IngameLeftPanel left(panel, -400, &arrow, container, {1600, 1200});
    // The state, the arrow's mirroring and the contents change at once, while the panel itself
    // takes until the end of the slide to arrive.
    left.toggle();
    EXPECT_TRUE(left.isShowing());
    EXPECT_TRUE(container.visible());
    EXPECT_FLOAT_EQ(arrow.scale().x, -1);
    frameLoop().runFor(0.35);
    EXPECT_NEAR(panel.position().x, 0, 1e-3);
    left.toggle();
    EXPECT_FALSE(left.isShowing());
    EXPECT_FLOAT_EQ(arrow.scale().x, 1);
    // Part of the way out the contents must still be visible, or the panel would slide away empty.
    // They are hidden once the slide has ended, 0.35 s after the toggle.
    frameLoop().runFor(0.1);
    EXPECT_TRUE(container.visible()) << "the contents stay until the panel is out";
    frameLoop().runFor(0.25);
    EXPECT_NEAR(panel.position().x, -400, 1e-3);
    EXPECT_FALSE(container.visible());
}

TEST(GameMenuButton, SlidesOpenAndShutAndTakesNoClickMidway) {
    scheduler().clear();
    tweens().killAll();
    Button button;
    Node menu;
    menu.setPosition({0, -200});
    Node end;
    end.setPosition({0, 120});
    GameMenuButtonBeh beh(button, &menu, &end);
    beh.onClick();
    // The button is off while the menu moves and comes back when the slide ends, so a second click
    // cannot start a slide from halfway.
    EXPECT_FALSE(button.enabled());
    EXPECT_FALSE(beh.start());
    frameLoop().runFor(0.12);
    EXPECT_TRUE(button.enabled());
    EXPECT_NEAR(menu.position().y, 120, 1e-3);
    beh.onClick();
    frameLoop().runFor(0.12);
    EXPECT_NEAR(menu.position().y, -200, 1e-3);
    EXPECT_TRUE(beh.start());

    // Without a menu there is no slide whose end could switch the button on again, so the click
    // has to leave both the button and the state untouched.
    Button lone;
    GameMenuButtonBeh without(lone, nullptr, &end);
    without.onClick();
    EXPECT_TRUE(without.start());
    EXPECT_TRUE(lone.enabled());
}

}  // namespace
}  // namespace slots
