/*
 * Checks how a win is graded against its bet, then plays the win popups through simulated time to
 * pin when they count, close and call back. The fixture resets the shared scheduler, tweens, back
 * handler, stores and cash hooks around each test, and builds a canvas on its own stage. A test
 * opens a popup with a callback that counts calls, advances the clock with run(), and reads text,
 * state and counters between steps. Time moves only inside run(), so expected moments are sums of
 * the run() arguments since opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_loop.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/cash_features.hpp"
#include "progress/coin_helper.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "spin/celebrations.hpp"

namespace slots {
namespace {

TEST(WinGrade, EachGradeStartsJustAboveThreeFiveAndSevenTotalBets) {
    // Thresholds are strict: exactly 5'000 on 1'000 is still Big, and 5'001 is Mega. Dividing in
    // whole numbers would lose that, since 5'001 / 1'000 truncates to 5. A zero bet or a negative
    // win must grade as None.
    const struct {
        std::int64_t win;
        std::int64_t bet;
        WinGrade grade;
    } cases[] = {
        {3'000, 1'000, WinGrade::None}, {3'001, 1'000, WinGrade::Big},  {5'000, 1'000, WinGrade::Big},
        {5'001, 1'000, WinGrade::Mega}, {7'000, 1'000, WinGrade::Mega}, {7'001, 1'000, WinGrade::Super},
        {0, 1'000, WinGrade::None},     {900, 0, WinGrade::None},       {-5'000, 1'000, WinGrade::None},
    };
    for (const auto& c : cases) EXPECT_EQ(winGradeFor(c.win, c.bet), c.grade) << c.win << " on " << c.bet;
    EXPECT_STREQ(winGradeTemplate(WinGrade::Super), "PopupSuperWin");
    EXPECT_STREQ(winGradeTemplate(WinGrade::Mega), "PopupMegaWin");
    EXPECT_STREQ(winGradeTemplate(WinGrade::Big), "PopupBigWin");
}

// The celebrations built from the game's own templates on a stage of their own.
class Celebrations : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        CashFeatures::isRdmEnabled = nullptr;
        CashFeatures::showCollectWithEvent = nullptr;
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        // The canvas goes first, while the stage it was built on still exists. The hooks set by
        // cashOn() capture this fixture, so they must be emptied before it is destroyed.
        canvas_.reset();
        CashFeatures::isRdmEnabled = nullptr;
        CashFeatures::showCollectWithEvent = nullptr;
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // Advances in 1/60 s frames, with a shorter last one if the time doesn't divide evenly.
        // The 1e-9 bound keeps a rounding leftover from adding an extra, almost empty frame.
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    void cashOn() {
        CashFeatures::isRdmEnabled = [] { return true; };
        CashFeatures::showCollectWithEvent = [this](Currency c, const std::string& event,
                                                    std::function<void()> done) {
            // Records the request and holds its completion callback, so the test decides when the
            // collect finishes.
            collects_.push_back(std::string(currencyName(c)) + " " + event);
            pendingCollect_ = std::move(done);
        };
    }

    Stage stage_;
    // Declared after stage_ so that it is destroyed before it.
    std::unique_ptr<CanvasGlobal> canvas_;
    std::vector<std::string> collects_;
    std::function<void()> pendingCollect_;
};

TEST_F(Celebrations, BigWinCountsUpWhatWasPaidAndCreditsNothing) {
    // The spin's payout credits the win before the popup opens.
    const std::int64_t before = CoinHelper::coins();
    CoinHelper::update(30'000);
    int chainClosed = 0;
    PopupBigWin* popup = showPopupBigWin(WinGrade::Big, 30'000, [&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    // Times are absolute from opening; the loop runs only the difference. Half the win at 2.5 s
    // fits a count running from about 1 s to 4 s.
    const struct {
        double until;
        const char* shown;
    } steps[] = {{0.9, "0"}, {2.5, "15,000"}, {4.05, "30,000"}};
    double t = 0;
    for (const auto& s : steps) {
        run(s.until - t);
        t = s.until;
        EXPECT_EQ(popup->textCoinAmount()->text(), s.shown) << "at " << s.until << " s";
    }
    EXPECT_EQ(popup->phase(), 1);
    // Now at 5.45 s and still open; closing must begin by 5.65 s, and the callback must come by
    // 6.25 s.
    run(1.4);
    EXPECT_EQ(popup->state(), Popup::State::Open);
    run(0.2);
    EXPECT_EQ(popup->state(), Popup::State::Closing);
    EXPECT_EQ(chainClosed, 0);
    run(0.6);
    EXPECT_EQ(chainClosed, 1);
    run(5);
    EXPECT_EQ(chainClosed, 1);
    EXPECT_EQ(CoinHelper::coins(), before + 30'000) << "a big win raises the balance by exactly the win";
}

TEST_F(Celebrations, TapDuringTheCountShowsTheWholeWinAndCloses) {
    int chainClosed = 0;
    PopupBigWin* popup = showPopupBigWin(WinGrade::Mega, 52'500, [&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    run(1.5);
    popup->onClickBackground();
    EXPECT_EQ(popup->textCoinAmount()->text(), "52,500");
    EXPECT_EQ(popup->phase(), 1);
    // A second tap must not shorten the wait: the callback is still due between 1.9 and 2.1 s
    // after the taps.
    popup->onClickBackground();
    run(1.9);
    EXPECT_EQ(chainClosed, 0);
    run(0.2);
    EXPECT_EQ(chainClosed, 1);
    EXPECT_EQ(popup->textCoinAmount()->text(), "52,500") << "the killed count writes nothing afterwards";
}

TEST_F(Celebrations, WithCashOnTheCountIsShorterAndThePayPalCollectComesBeforeTheSpinGoesOn) {
    cashOn();
    int chainClosed = 0;
    PopupBigWin* popup = showPopupBigWin(WinGrade::Super, 80'000, [&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    run(3.05);
    EXPECT_EQ(popup->textCoinAmount()->text(), "80,000");
    run(0.65);
    EXPECT_EQ(collects_, std::vector<std::string>{"PayPal BigWinPP"});
    EXPECT_EQ(chainClosed, 0) << "the spin waits for the collect";
    // Calling an empty std::function would throw, so the test stops here if no collect was
    // requested.
    ASSERT_TRUE(pendingCollect_);
    pendingCollect_();
    EXPECT_EQ(chainClosed, 1);
}

TEST_F(Celebrations, BackKeyClosesTheBigWinButItsChainStillEnds) {
    int chainClosed = 0;
    PopupBigWin* popup = showPopupBigWin(WinGrade::Big, 9'000, [&] { ++chainClosed; });
    ASSERT_NE(popup, nullptr);
    run(0.5);
    BackPressHandler::onBackKey();
    run(1.0);
    EXPECT_FALSE(popup->visible());
    // Runs well past the normal ending to show that the early close neither loses the callback nor
    // fires it twice.
    run(6);
    EXPECT_EQ(chainClosed, 1);
}

TEST_F(Celebrations, FreeSpinsPopupShowsTheCountIgnoresBackAndReportsItsCloseOnce) {
    int closed = 0;
    PopupWinFreeSpin* popup = showPopupWinFreeSpin(12, [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    run(0.5);
    EXPECT_EQ(popup->textSpinAmount1()->text(), "+12");
    BackPressHandler::onBackKey();
    run(1);
    EXPECT_EQ(popup->state(), Popup::State::Open);
    popup->onClickButtonStart();
    // The second click must not report another close.
    popup->onClickButtonStart();
    run(1);
    EXPECT_EQ(closed, 1);
    // Reopened for the next series: only the new callback hears its close.
    int closedAgain = 0;
    // The same popup object is reused, so a leftover first callback would raise closed to 2.
    ASSERT_EQ(showPopupWinFreeSpin(3, [&] { ++closedAgain; }), popup);
    run(0.5);
    popup->onClickButtonStart();
    run(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedAgain, 1);
}

TEST_F(Celebrations, AddWildPopupTellsTheSpinsAndHandsThemOverOnCollect) {
    std::vector<int> collected;
    PopupWinAddWild* popup = showPopupWinAddWild(20, [&](int n) { collected.push_back(n); });
    ASSERT_NE(popup, nullptr);
    run(0.5);
    EXPECT_EQ(popup->textIntro()->text(),
              "Add <i><b><color=#F5E15C>WILD</color></b></i> symbol in your next 20 spins");
    EXPECT_EQ(popup->textAmount1()->text(), "+20");
    EXPECT_FALSE(popup->onBackPress());
    popup->onClickButtonCollect();
    popup->onClickButtonCollect();
    // No time is run after the clicks, so the spins must be handed over within the first click,
    // and the second must add nothing.
    EXPECT_EQ(collected, std::vector<int>{20});
}

}  // namespace
}  // namespace slots
