/*
 * Plays the balance widget, the level bar and the two reward popups against simulated time. A test
 * changes coins or experience through the helpers, starts an effect and then steps the frame loop
 * and the stage together, checking texts and phases at chosen moments. Coins are credited when a
 * popup is shown, so the animations that follow merely display a balance that is already final.
 * The scheduler, the tweens, the stores and the cash hooks are shared by the whole process, which
 * is why the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_loop.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/cash_features.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "progress/popup_coin_reward.hpp"
#include "progress/popup_level_up.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"

namespace slots {
namespace {

// A machine-like scene with the balance and level widgets, and the popups from the game's templates.
class CoinLevelWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        // The helpers load from the installed stores, so the stores have to be replaced before
        // initCoins and initLevel; otherwise a balance from an earlier test could leak in.
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        CashFeatures::isRdmEnabled = nullptr;
        CashFeatures::showCollectWithEvent = nullptr;
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
        auto scene = std::make_unique<Node>("scene");
        coins_ = &scene->addChild(std::make_unique<UICoinDirector>());
        coins_->setPosition({400, 60});
        level_ = &scene->addChild(std::make_unique<UILevelDirector>());
        level_->setPosition({1400, 60});
        stage_.setScene(std::move(scene));
        // The widgets need a frame before the balance widget is listed and shows its text, which
        // the tests take for granted.
        run(0.02);
    }
    void TearDown() override {
        // The canvas was built on the stage's overlay layer and goes first. The frames run
        // afterwards let pending work finish before the shared queues are emptied.
        canvas_.reset();
        stage_.setScene(std::make_unique<Node>());
        run(0.02);
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    // Advances in frames of 1/60 s with a shorter last one, so the total is exact: 0.02 s becomes
    // one full frame and one of about 0.0033 s. The 1e-9 limit keeps rounding residue from adding
    // an extra, almost empty frame.
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    [[nodiscard]] std::string balanceText() const { return coins_->textValueUI()->text(); }
    // The number a "#,##0" or "+#,##0" text shows.
    static double amountOf(const std::string& text) {
        std::string digits;
        for (const char c : text) {
            if (c >= '0' && c <= '9') digits += c;
        }
        return digits.empty() ? -1 : std::stod(digits);
    }

    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    UICoinDirector* coins_ = nullptr;
    UILevelDirector* level_ = nullptr;
};

TEST_F(CoinLevelWidgets, BalanceWidgetIsListedOnlyWhileItCanBeSeen) {
    EXPECT_EQ(InstanceStack<UICoinDirector>::instance(), coins_);
    EXPECT_EQ(balanceText(), "1,000,000");
    coins_->setVisible(false);
    run(0.02);
    EXPECT_EQ(InstanceStack<UICoinDirector>::instance(), nullptr);
    // The credit arrives while the widget is hidden and unlisted, so its text has to be brought up
    // to date when it is shown again.
    CoinHelper::update(5'000);
    coins_->setVisible(true);
    run(0.02);
    EXPECT_EQ(balanceText(), "1,005,000") << "a widget shown again shows the true balance";
}

TEST_F(CoinLevelWidgets, CoinTextCountsUpFromBeforeTheCreditToTheBalance) {
    // The credit comes first and the count follows: the text runs from the balance less the
    // amount, 1,002,000 - 2,000, up to the balance.
    CoinHelper::update(2'000);
    bool done = false;
    coins_->raiseUpCoinText(2'000, 1.0, [&] { done = true; });
    EXPECT_EQ(balanceText(), "1,000,000");
    run(0.5);
    EXPECT_EQ(balanceText(), "1,001,000");
    EXPECT_FALSE(done);
    run(0.55);
    EXPECT_TRUE(done);
    EXPECT_EQ(balanceText(), "1,002,000");
}

TEST_F(CoinLevelWidgets, CollectingEffectFliesThirtyCoinsAndCountsAfterASecond) {
    // The cases share one balance. The first goes from 1,000,000 to 1,030,000 and is at 1,015,000
    // midway; the second adds nothing, so its text stays at 1,030,000 while the icons fly all the
    // same.
    const struct {
        std::int64_t amount;
        double midway;
    } cases[] = {{30'000, 1'015'000}, {0, 1'030'000}};
    for (const auto& c : cases) {
        CoinHelper::update(c.amount);
        const std::string before = balanceText();
        int completed = 0;
        coins_->showCollectingFx({960, 540}, c.amount, [&] { ++completed; });
        // 0.925 s lies between the releases at 0.90 and 0.95 s, so frame rounding cannot change
        // the count: one icon at the start and 18 more make 19.
        run(0.925);
        EXPECT_EQ(balanceText(), before) << "the text waits a second";
        EXPECT_EQ(coins_->flyingIcons(), 19) << "one icon every 0.05 s";
        run(0.825);  // 1.75 s: halfway through the count
        // The count runs from 1 s to 2.5 s, about 333 coins per frame in the first case, so a
        // tolerance of 600 allows for less than two frames.
        EXPECT_NEAR(amountOf(balanceText()), c.midway, 600);
        EXPECT_GT(coins_->flyingIcons(), 0);
        EXPECT_LT(coins_->flyingIcons(), 30) << "the first icons landed after 1 s and went 0.3 s later";
        run(0.8);
        EXPECT_EQ(completed, 1);
        run(0.5);
        EXPECT_EQ(coins_->flyingIcons(), 0);
    }
}

TEST_F(CoinLevelWidgets, CoinRewardCreditsOnceCountsFliesAndCloses) {
    PopupCoinReward* popup = showPopupCoinReward(50'000);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(CoinHelper::coins(), 1'050'000) << "credited when set";
    // Half of the 1.5 s count, hence half of 50,000. The next 0.8 s carry it past the end and into
    // the flying phase.
    run(0.75);
    EXPECT_EQ(popup->textCoinAmount()->text(), "25,000");
    EXPECT_EQ(popup->phase(), 0);
    EXPECT_FALSE(popup->onBackPress());
    run(0.8);
    EXPECT_EQ(popup->phase(), 1);
    EXPECT_GT(coins_->flyingIcons(), 0);
    run(2.6);
    EXPECT_EQ(popup->state(), Popup::State::Closing);
    EXPECT_EQ(balanceText(), "1,050,000");
    EXPECT_EQ(CoinHelper::coins(), 1'050'000);
}

TEST_F(CoinLevelWidgets, TappingTheCoinRewardSkipsToTheFlyingCoins) {
    PopupCoinReward* popup = showPopupCoinReward(12'345);
    ASSERT_NE(popup, nullptr);
    run(0.3);
    popup->onClickBackground();
    EXPECT_EQ(popup->textCoinAmount()->text(), "12,345");
    EXPECT_EQ(popup->phase(), 1);
    // A second tap while the coins fly must neither restart the count nor credit again, so the
    // balance ends at 1,000,000 + 12,345.
    popup->onClickBackground();
    run(0.5);
    EXPECT_EQ(popup->textCoinAmount()->text(), "12,345");
    run(2.5);
    EXPECT_EQ(popup->state(), Popup::State::Closing);
    EXPECT_EQ(CoinHelper::coins(), 1'012'345);
}

TEST_F(CoinLevelWidgets, WithoutABalanceOnScreenTheRewardClosesAtOnceAfterItsCount) {
    coins_->setVisible(false);
    run(0.02);
    PopupCoinReward* popup = showPopupCoinReward(1'000);
    ASSERT_NE(popup, nullptr);
    // A hidden widget is not listed and gives the coins nowhere to fly, so the popup closes right
    // after its 1.5 s count.
    run(1.55);
    EXPECT_EQ(popup->state(), Popup::State::Closing);
    EXPECT_EQ(CoinHelper::coins(), 1'001'000);
}

TEST_F(CoinLevelWidgets, LevelUpPaysTheNewLevelsRewardOnceAndEndsItsChain) {
    // Starts one point below the level 2 threshold of 150, so the single point added next causes
    // exactly one level-up. Level 2 pays 40,000.
    LevelHelper::setXpToLocal(149);
    level_->refresh();
    LevelHelper::updateXp(1);
    int chainClosed = 0;
    PopupLevelUp* popup = showPopupLevelUp([&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    run(0.05);
    EXPECT_EQ(popup->textLevel1()->text(), "Level 2");
    EXPECT_EQ(popup->coinReward(), 40'000);
    EXPECT_EQ(CoinHelper::coins(), 1'040'000);
    // 2.55 s have passed, 1.55 s of them in the count: about 20,667 of 40,000, inside the
    // tolerance of 1,000.
    run(2.5);  // 1 s delay, then half of the 3 s count
    EXPECT_EQ(popup->textCoinAmount()->text().front(), '+');
    EXPECT_NEAR(amountOf(popup->textCoinAmount()->text()), 20'000, 1'000);
    run(1.6);
    EXPECT_EQ(popup->phase(), 1);
    run(2.6);  // the coins land, then 1.5 s and 0.5 s of closing
    EXPECT_EQ(popup->phase(), 2);
    run(2.0);
    EXPECT_EQ(chainClosed, 1);
    EXPECT_EQ(CoinHelper::coins(), 1'040'000);
}

TEST_F(CoinLevelWidgets, TappingTheLevelUpClosesWithoutFlyingCoins) {
    LevelHelper::setXpToLocal(900);  // level 5
    int chainClosed = 0;
    PopupLevelUp* popup = showPopupLevelUp([&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    run(0.5);
    popup->onClickBackground();
    // The tap writes the final amount without the plus sign that the running count carries.
    EXPECT_EQ(popup->textCoinAmount()->text(), "85,000");
    EXPECT_EQ(popup->phase(), 2);
    // Brackets the 2 s between the tap and the end of the chain: nothing at 1.9 s, done at 2.1 s.
    run(1.9);
    EXPECT_EQ(chainClosed, 0);
    run(0.2);
    EXPECT_EQ(chainClosed, 1);
    EXPECT_EQ(coins_->flyingIcons(), 0);
    EXPECT_EQ(CoinHelper::coins(), 1'085'000);
}

TEST_F(CoinLevelWidgets, WithCashOnTheLevelUpEndsAfterTheAmazonCollect) {
    std::vector<std::string> collects;
    std::function<void()> finish;
    CashFeatures::isRdmEnabled = [] { return true; };
    // Keeps the completion callback instead of calling it, so the test decides when the collect
    // ends and can see that the chain waits for it.
    CashFeatures::showCollectWithEvent = [&](Currency c, const std::string& event,
                                             std::function<void()> done) {
        collects.push_back(std::string(currencyName(c)) + " " + event);
        finish = std::move(done);
    };
    int chainClosed = 0;
    PopupLevelUp* popup = showPopupLevelUp([&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    run(0.1);
    popup->onClickBackground();
    run(0.65);
    EXPECT_EQ(collects, std::vector<std::string>{"Amazon UpgradeAM"});
    EXPECT_EQ(chainClosed, 0);
    finish();
    EXPECT_EQ(chainClosed, 1);
}

TEST_F(CoinLevelWidgets, LevelBarFillsOrWrapsAndTheTextFollowsAtTheWrap) {
    // 150 is the exact start of level 2, so refresh puts the bar at 0. The 75 points added next
    // are half of the 150 that lead to level 3, which makes the target 0.5.
    LevelHelper::setXpToLocal(150);  // level 2.0
    level_->refresh();
    LevelHelper::updateXp(75);  // 2.5: no level gained
    bool done = false;
    level_->smoothRefresh([&] { done = true; });
    run(0.15);
    EXPECT_NEAR(level_->levelSlider()->value(), 0.25f, 0.03f);
    run(0.2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(level_->levelSlider()->value(), 0.5f, 1e-4f);
    EXPECT_EQ(level_->textValueUI()->text(), "Lv. 2");

    // Level 3 spans 300 to 550, so 375 is 75/250 = 0.3 into it. The bar has to run from 0.5 to its
    // end, wrap to 0 and climb to 0.3, and the text may change no earlier than the wrap.
    LevelHelper::updateXp(150);  // 375 xp: level 3.3
    done = false;
    level_->smoothRefresh([&] { done = true; });
    run(0.1);
    EXPECT_GT(level_->levelSlider()->value(), 0.5f) << "first up to the end of the old level";
    EXPECT_EQ(level_->textValueUI()->text(), "Lv. 2");
    run(0.15);
    EXPECT_EQ(level_->textValueUI()->text(), "Lv. 3");
    EXPECT_LT(level_->levelSlider()->value(), 0.3f);
    run(0.2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(level_->levelSlider()->value(), LevelHelper::getCurrentLevelPercentage(), 1e-4f);
}

}  // namespace
}  // namespace slots
