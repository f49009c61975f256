/*
 * Spins the bonus wheel through its popup and checks what a spin costs, where the wheel rests,
 * what it pays and what is heard. The wheel opens, becomes ready, spins and ends the spin, then
 * pays the sector it landed on and opens again with new prizes. Presses count only while it is
 * ready. A free spin takes a key first and a daily spin after that, while a spin for an ad takes
 * neither. Time moves through run(), so the waits follow the lengths of the animations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/ad_manager.hpp"
#include "minigame_test_env.hpp"
#include "minigames/bonus_wheel.hpp"
#include "minigames/popup_wheel_bonus.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/audio/memory_audio.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "shell/number_format.hpp"

namespace slots {
namespace {

class WheelBonusFlow : public testing::MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        AdManager::reset();
        // Lets the ad button give its spin; the test without ads turns this off again.
        AdManager::setEditorMode(true);
    }
    void TearDown() override {
        AdManager::reset();
        AdManager::setEditorMode(false);
        MiniGameFixture::TearDown();
    }
    PopupWheelBonus& open() {
        PopupWheelBonus* popup = showPopupWheelBonus();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Runs until the wheel is ready again, at most 20 s.
    void runUntilReady(PopupWheelBonus& wheel) {
        // Returns quietly when the limit is reached; the status checks in the tests tell whether
        // the wheel got there.
        for (int i = 0; i < 400 && wheel.status() != RouletteStatus::Ready; ++i) run(0.05);
    }
};

TEST_F(WheelBonusFlow, ExtraSpinsGoFirstAndEachSpinPaysTheSectorItLandsOn) {
    // Three keys and the two daily spins add up to the five shown.
    MiniGameHelper::updateWheelKeys(3);
    UICoinDirector balance;  // the lobby's, behind the wheel
    balance.update(0);
    PopupWheelBonus& wheel = open();
    EXPECT_EQ(wheel.spinLeftText().text(), "Free spins left: 5");
    EXPECT_EQ(wheel.status(), RouletteStatus::AnimIn);
    wheel.onClickButtonSpinFree();
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 3) << "ignored while the wheel opens";

    run(2.5);
    ASSERT_EQ(wheel.status(), RouletteStatus::Ready);
    const std::int64_t before = CoinHelper::coins();
    wheel.onClickButtonSpinFree();
    // The key goes at the press, not at the landing, and the two daily spins stay untouched while
    // keys remain.
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 2);
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount, 2);
    EXPECT_EQ(wheel.spinLeftText().text(), "Free spins left: 4");
    EXPECT_EQ(wheel.status(), RouletteStatus::Spinning);
    wheel.onClickButtonSpinFree();
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 2) << "a press while spinning does nothing";

    // Small steps stop the run soon after the landing, before the prize is paid, so the unchanged
    // balance can still be checked.
    for (int i = 0; i < 300 && wheel.status() != RouletteStatus::EndSpin; ++i) run(0.05);
    ASSERT_EQ(wheel.status(), RouletteStatus::EndSpin);
    const int sector = wheel.landedSector();
    ASSERT_GE(sector, 0);
    EXPECT_NEAR(std::fmod(wheel.wheelAngle(), 30.0f), 0.0f, 1e-3f) << "rests on a sector boundary";
    // One sector takes 30 degrees, and the modulo drops whole turns: 750 degrees is 25 sectors,
    // and 25 % 12 leaves sector 1.
    int under = static_cast<int>(std::lround(wheel.wheelAngle() / 30.0f)) % 12;
    EXPECT_EQ(under, sector) << "the sector shown under the pointer is the one paid";
    const int prize = wheel.listItem()[static_cast<std::size_t>(sector)].coinsReward;
    EXPECT_EQ(CoinHelper::coins(), before) << "paid once the prize has shown";

    run(1.6);
    EXPECT_EQ(CoinHelper::coins() - before, prize);
    run(1.0);
    EXPECT_EQ(wheel.totalWonCoins(), prize);
    EXPECT_EQ(balance.textValueUI()->text(), text::formatNumber(CoinHelper::coins(), "#,##0"))
        << "the balance behind counted the prize in";
    EXPECT_EQ(wheel.status(), RouletteStatus::AnimIn) << "refilled and opening again";
    runUntilReady(wheel);

    // The first press leaves the ready state at once, so two in a row cost one key, from 2 to 1.
    wheel.onClickButtonSpinFree();
    wheel.onClickButtonSpinFree();
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 1);
}

TEST_F(WheelBonusFlow, EveryPrizeReadsAlongItsSectorAndNoneStandsOnItsHead) {
    PopupWheelBonus& wheel = open();
    for (int i = 0; i < BonusWheel::kNumItems; ++i) {
        SCOPED_TRACE(i);
        const float rotation = wheel.listItem()[static_cast<std::size_t>(i)].root->rotation();
        // Direction of the radius through sector i: -90 degrees for sector 0, -180 for sector 3.
        const float outward = -30.0f * static_cast<float>(i) - 90.0f;
        // The remainder by 180 accepts text running outwards or inwards, since both lie along the
        // radius.
        EXPECT_NEAR(std::remainder(rotation - outward, 180.0f), 0.0f, 1e-3f) << "along the radius";
        // Decides between those two directions. For sector 3 both -180 and 0 lie on the radius,
        // but the cosine of -180 is -1, so only 0 passes. The small tolerance lets through text
        // standing at exactly 90 degrees.
        EXPECT_GE(std::cos(rotation * 3.14159265f / 180.0f), -1e-3f) << "never reading right to left";
    }
}

TEST_F(WheelBonusFlow, ThePointerTicksOnceForEachSectorEdgeThatPassesIt) {
    auto memory = std::make_unique<MemoryAudio>(4);
    // Ownership moves to the audio system on the next line. This plain pointer stays usable until
    // another device is installed at the end of the test.
    MemoryAudio* device = memory.get();
    installAudio(std::move(memory));
    {
        // The inner block ends the sound manager's life before its device is replaced.
        SoundManager player;
        const auto played = [device](const std::string& sound) {
            int count = 0;
            for (const auto& p : device->plays()) count += p.sound == sound ? 1 : 0;
            return count;
        };
        const auto ticks = [&] { return played("wheel_tick"); };
        PopupWheelBonus& wheel = open();
        run(0.45);
        EXPECT_EQ(played("wheel_open"), 0);
        run(0.1);
        EXPECT_EQ(played("wheel_open"), 1) << "half a second into the opening";
        // Completes 2.5 s since opening, after which the wheel is ready.
        run(1.95);
        ASSERT_EQ(wheel.status(), RouletteStatus::Ready);
        const float from = wheel.wheelAngle();
        run(1.0);
        EXPECT_EQ(ticks(), 0) << "a wheel at rest is silent";
        wheel.onClickButtonSpinFree();
        for (int i = 0; i < 300 && wheel.status() != RouletteStatus::EndSpin; ++i) run(0.05);
        ASSERT_EQ(wheel.status(), RouletteStatus::EndSpin);
        // Sectors are centred on multiples of 30 degrees, so their edges sit at 15 + 30k.
        const auto edges = [](float a) { return static_cast<int>(std::floor((a + 15.0f) / 30.0f)); };
        // Counts the edges between the two resting angles: from 0 to 40 degrees gives 1, the edge
        // at 15, and from 0 to 750 gives 25. The absolute value makes the direction of the spin
        // irrelevant.
        EXPECT_EQ(ticks(), std::abs(edges(wheel.wheelAngle()) - edges(from)));
        EXPECT_GT(ticks(), 12) << "a spin turns the wheel more than once";
        run(0.6);
        EXPECT_EQ(played("wheel_snap"), 1) << "the snap is heard as the wheel settles";
    }
    // Leaves a fresh device behind, so later tests do not play into this one's record.
    installAudio(std::make_unique<MemoryAudio>(8, std::nullopt, false));
}

TEST_F(WheelBonusFlow, DailySpinsAfterTheKeysThenTheAdSpinKeepsTheKeyCount) {
    PopupWheelBonus& wheel = open();
    for (int spin = 0; spin < 2; ++spin) {
        runUntilReady(wheel);
        wheel.onClickButtonSpinFree();
        EXPECT_EQ(wheel.status(), RouletteStatus::Spinning);
        // Long enough for the spin, its payout and the refill; runUntilReady covers what may
        // remain of the opening.
        run(14);
    }
    runUntilReady(wheel);
    EXPECT_EQ(wheel.spinLeft(), 0);
    EXPECT_EQ(wheel.spinNode().state(), std::optional<bool>(false)) << "the ad button shows";
    wheel.onClickButtonSpinFree();
    EXPECT_EQ(wheel.status(), RouletteStatus::Ready) << "no free spin left";

    wheel.onClickButtonSpinAd();
    EXPECT_EQ(wheel.status(), RouletteStatus::Spinning);
    EXPECT_EQ(MiniGameHelper::wheelKeys(), 0);
    // The ad spin leaves both counts at 0, neither using a spin nor leaving one behind.
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount, 0);
}

TEST_F(WheelBonusFlow, NoAdNoSpinAndASpinInFlightCannotBeClosed) {
    AdManager::setEditorMode(false);
    PopupWheelBonus& wheel = open();
    runUntilReady(wheel);
    wheel.onClickButtonSpinAd();
    EXPECT_EQ(wheel.status(), RouletteStatus::Ready);

    // A free spin needs no ad, so it starts even with ads unavailable.
    wheel.onClickButtonSpinFree();
    EXPECT_TRUE(wheel.onBackPress());
    EXPECT_EQ(wheel.state(), Popup::State::Open) << "the spin's prize is still to come";
    const std::int64_t before = CoinHelper::coins();
    run(14);
    EXPECT_GT(CoinHelper::coins(), before);
}

TEST_F(WheelBonusFlow, ReopeningStartsWithANewWheelAndNothingWon) {
    PopupWheelBonus& wheel = open();
    runUntilReady(wheel);
    wheel.onClickButtonSpinFree();
    run(14);
    EXPECT_GT(wheel.totalWonCoins(), 0);
    wheel.close();
    run(1);
    PopupWheelBonus& again = open();
    EXPECT_EQ(again.totalWonCoins(), 0);
    EXPECT_EQ(again.totalText().text(), "0");
    // The new opening resets the winnings but not the day's use: of two daily spins one is left.
    EXPECT_EQ(again.spinLeftText().text(), "Free spins left: 1");
    EXPECT_EQ(again.status(), RouletteStatus::AnimIn);
}

}  // namespace
}  // namespace slots
