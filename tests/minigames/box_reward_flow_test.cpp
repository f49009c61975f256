/*
 * Plays the reward boxes, the super box and the lobby gates through real popups on a stage, with
 * memory stores and time that moves only when a test runs frames. A box grants its plays when
 * shown, then closes by itself or leads into a game, and the caller's callback waits for the end
 * of that path. The game is a plain popup supplied through a hook, which also records the types
 * asked for. Play counts, coins, the scheduler and the tweens are global, so each test starts by
 * resetting them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "minigames/box_reward.hpp"
#include "minigames/mini_game_gates.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/popup_open_super_box.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/random.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/popup_coin_reward.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/toast.hpp"

namespace slots {
namespace {

// Counts the badge events sent during its lifetime. It registers itself on construction, so a
// fresh one inside a loop starts that case at zero.
struct BadgeEvents final : Listener<NotificationCountChangedEvent> {
    BadgeEvents() { EventManager::addListener<NotificationCountChangedEvent>(*this); }
    void onEvent(const NotificationCountChangedEvent&) override { ++heard; }
    int heard = 0;
};

class BoxRewardFlow : public ::testing::Test {
protected:
    // The empty stores go in before the helpers start, because init() takes the play counts from
    // the store; the other way round, a test would inherit the counts of the one before it.
    void SetUp() override {
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        MiniGameHelper::init();
        CoinHelper::initCoins();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
        // One popup is made on the first call and reused for every type. The layer owns it and
        // game_ only points to it, so playing() may be used only after this hook has run.
        BoxRewardHelper::openPlayingPopup = [this](BoxReward type) -> Popup* {
            opened_.push_back(type);
            if (game_ == nullptr) {
                game_ = &stage_.overlayLayer().addChild(std::make_unique<Popup>("plinko_game"));
            }
            auto* popup = static_cast<Popup*>(game_);
            popup->setActive(true);
            popup->open();
            return popup;
        };
    }
    // The hook captures the fixture, and the gate sources may capture a test's locals, so both are
    // cleared before those objects go away. Destroyed nodes are flushed last, after the canvas has
    // released its own.
    void TearDown() override {
        BoxRewardHelper::openPlayingPopup = nullptr;
        MiniGameGates::setSources({});
        canvas_.reset();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    // Time passes in frames of 1/60 second with a shorter last one, so run(1.9) is 114 frames and
    // not one big jump. The 1e-9 limit keeps rounding left over from the subtractions from adding
    // an almost empty frame.
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = left < frame ? left : frame;
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    // Null unless the popup is cached, has the asked type and is in the Open state, so one that
    // has been closed but is still cached does not count as open.
    template <class P>
    P* open() const {
        auto* popup = dynamic_cast<P*>(canvas_->cached(P::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }
    Popup& playing() const { return *static_cast<Popup*>(game_); }

    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    Node* game_ = nullptr;
    std::vector<BoxReward> opened_;
};

TEST_F(BoxRewardFlow, PlaysStartAtTheirDefaultsAndNeverGoBelowZero) {
    EXPECT_EQ(MiniGameHelper::plinkoKeys(), 3);
    EXPECT_EQ(MiniGameHelper::scratchKeys(), 0);
    EXPECT_EQ(MiniGameHelper::stampKeys(), 3);
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 0);
    // 3 - 5 stops at 0. The second init() then loads both counts again, which shows that they
    // reached the store and not just memory.
    MiniGameHelper::updatePlinkoKeys(-5);
    MiniGameHelper::updateWheelKeys(4);
    MiniGameHelper::init();
    EXPECT_EQ(MiniGameHelper::plinkoKeys(), 0);
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 4);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(protectedPrefs().getInt("plinko_key", -1), 0);
}

TEST_F(BoxRewardFlow, BoxRewardGrantsWhenShownAndClosesItselfAfterTwoSeconds) {
    struct Case {
        const char* popup;
        int value;
        const char* text;
        int (*keys)();
    };
    const std::vector<Case> cases = {
        {"PopupRewardScratch", 2, "+2 Cards", &MiniGameHelper::scratchKeys},
        {"PopupRewardPlinko", 3, "+3 Balls", &MiniGameHelper::plinkoKeys},
        {"PopupRewardStamp", 5, "+5 Stamps", &MiniGameHelper::stampKeys},
        {"PopupRewardWheel", 1, "+1 Extra Spins", &MiniGameHelper::wheelKeys},
    };
    // The counts carry over from case to case, so each grant is measured against the count just
    // before it. The check comes before any frame runs: the plays are granted by showing the box,
    // not by closing it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        BadgeEvents badges;
        const int before = c.keys();
        PopupBoxReward* box = showPopupBoxReward(c.popup, c.value);
        ASSERT_NE(box, nullptr);
        int closed = 0;
        box->setOnClosedCallback([&] { ++closed; });
        EXPECT_EQ(box->textValue().text(), c.text);
        EXPECT_EQ(c.keys(), before + c.value);
        EXPECT_EQ(badges.heard, 1);
        // At 1.9 seconds the box is still up; by 2.6 its two seconds and its closing are over. The
        // three seconds after that would expose a second call of the callback.
        run(1.9);
        EXPECT_EQ(closed, 0);
        run(0.7);
        EXPECT_EQ(closed, 1);
        run(3);
        EXPECT_EQ(closed, 1);
        // A box that closes by itself grants the plays but does not start the game.
        EXPECT_TRUE(opened_.empty());
    }
}

TEST_F(BoxRewardFlow, BoxButtonLeadsIntoTheGameAndTheCallbackWaitsForIt) {
    PopupBoxReward* box = showPopupBoxReward("PopupRewardPlinko", 3);
    ASSERT_NE(box, nullptr);
    int closed = 0;
    box->setOnClosedCallback([&] { ++closed; });
    box->onClickButton();
    // Three seconds is longer than an untouched box stays open, so its own timer has had the
    // chance to run the callback too early.
    run(3);
    EXPECT_EQ(opened_, std::vector<BoxReward>{BoxReward::Plinko});
    EXPECT_EQ(closed, 0) << "plinko is still open";
    playing().close();
    run(1);
    EXPECT_EQ(closed, 1);
    playing().open();
    playing().close();
    run(1);
    EXPECT_EQ(closed, 1) << "a later game of plinko does not run it again";
}

TEST_F(BoxRewardFlow, CoinBoxPaysThroughTheCoinRewardPopup) {
    const auto before = CoinHelper::coins();
    PopupBoxReward* box = showPopupBoxReward("PopupRewardCoin", 120000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textValue().text(), "+120,000");
    int closed = 0;
    box->setOnClosedCallback([&] { ++closed; });
    box->onClickButton();
    // Coins have no game to open, so the playing hook stays unused. The amount is already in the
    // balance before the next frame, and the callback has only the box's closing to wait for.
    EXPECT_TRUE(opened_.empty());
    EXPECT_NE(open<PopupCoinReward>(), nullptr);
    EXPECT_EQ(CoinHelper::coins(), before + 120000);
    run(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(BoxRewardFlow, SuperBoxBurstsIntoExactlyOneRewardWhichTakesOverItsCallback) {
    std::map<BoxReward, int> seen;
    // Each seed gives a repeatable draw, and twelve of them are enough to see more than one kind
    // of reward.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        gameRandom().reseed(seed);
        const int plays = MiniGameHelper::scratchKeys() + MiniGameHelper::plinkoKeys() + MiniGameHelper::stampKeys() +
                          MiniGameHelper::wheelKeys();
        int closed = 0;
        showPopupOpenSuperBox([&] { ++closed; });
        ASSERT_NE(open<PopupOpenSuperBox>(), nullptr);
        // Long enough for the burst to finish and the reward to open, yet short enough that the
        // reward has not closed itself again.
        run(3.5);
        std::vector<PopupBoxReward*> rewards;
        for (const auto& info : BoxRewardHelper::listBoxReward()) {
            auto* p = dynamic_cast<PopupBoxReward*>(canvas_->cached(BoxRewardHelper::getTypeReward(info.rewardType)));
            if (p != nullptr && p->state() == Popup::State::Open) rewards.push_back(p);
        }
        ASSERT_EQ(rewards.size(), 1u);
        ++seen[rewards[0]->type()];
        const int after = MiniGameHelper::scratchKeys() + MiniGameHelper::plinkoKeys() + MiniGameHelper::stampKeys() +
                          MiniGameHelper::wheelKeys();
        // The whole value must land in the four play counts. A reward paid in coins would leave
        // their sum unchanged and fail here.
        EXPECT_EQ(after - plays, rewards[0]->value());
        // The super box has given way to the reward by now, but the callback has moved on with it
        // and runs only when the reward closes.
        EXPECT_EQ(closed, 0);
        run(3);
        EXPECT_EQ(open<PopupOpenSuperBox>(), nullptr);
        EXPECT_EQ(closed, 1);
    }
    EXPECT_GT(seen.size(), 1u) << "the draw is not stuck on one reward";
}

TEST_F(BoxRewardFlow, LobbyGatesShowBadgesAndRefuseWithTheirToasts) {
    ScopedManualWallClock clock;
    // Timed rewards are counted by the day, so the clock is held at noon to keep midnight away
    // from the test.
    clock->setLocal(2026, 12, 23, 12, 0, 0);
    std::vector<MiniGameGates::Gate> entered;
    bool missionDone = true;
    // The first source says whether the mission is done and the second receives the gate being
    // entered. missionDone is captured by reference, so changing it later changes the gate's
    // answer.
    MiniGameGates::setSources({[&] { return missionDone; }, [&](MiniGameGates::Gate g) { entered.push_back(g); }});
    // A badge adds today's timed uses to the stored plays. The uses are read here rather than
    // written as numbers, so the test holds whatever the daily amounts are.
    const int scratchUses = TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount;
    const int wheelUses = TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount;
    MiniGameHelper::updateScratchKeys(2);
    MiniGameHelper::updateWheelKeys(1);
    EXPECT_EQ(MiniGameGates::badge(MiniGameGates::Gate::Scratch), scratchUses + 2);
    EXPECT_EQ(MiniGameGates::badge(MiniGameGates::Gate::Wheel), wheelUses + 1);
    EXPECT_EQ(MiniGameGates::badge(MiniGameGates::Gate::Plinko), 3);
    // Each call uses up one spin, and the loop ends when the day has none left.
    while (TimedRewardHelper::getRewardSnapshot(TimedRewardId::LuckySpin).rewardCount > 0) {
        (void)TimedRewardHelper::countToNextReward(TimedRewardId::LuckySpin);
    }

    struct Case {
        MiniGameGates::Gate gate;
        const char* toast;  // empty: it opens
    };
    // Takes the three balls a new store starts with, so the Plinko gate has a reason to refuse.
    MiniGameHelper::updatePlinkoKeys(-3);
    for (const Case c : {Case{MiniGameGates::Gate::LuckySpin, "Out of spins today, comeback tomorrow"},
                         Case{MiniGameGates::Gate::Mission, "You've finished this mission"},
                         Case{MiniGameGates::Gate::Plinko, "Spin slots to get more balls"},
                         Case{MiniGameGates::Gate::Scratch, ""}, Case{MiniGameGates::Gate::Wheel, ""}}) {
        // Both records are emptied for each gate; otherwise the last refusal's toast could be
        // taken for this one's. A refused gate must not reach the entering source, and an open one
        // reaches it once.
        entered.clear();
        canvas_->toast().textMessage().setText("");
        MiniGameGates::enter(c.gate);
        EXPECT_EQ(canvas_->toast().textMessage().text(), c.toast);
        EXPECT_EQ(entered.size(), *c.toast == '\0' ? 1u : 0u);
    }
    clock->advance(std::chrono::hours(24));
    missionDone = false;
    // check() returns the reason for refusing, so no value means the gate is open.
    EXPECT_EQ(MiniGameGates::check(MiniGameGates::Gate::LuckySpin), std::nullopt) << "a new day brings spins";
    EXPECT_EQ(MiniGameGates::check(MiniGameGates::Gate::Mission), std::nullopt);
}

}  // namespace
}  // namespace slots
