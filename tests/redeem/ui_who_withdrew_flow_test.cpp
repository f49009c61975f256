#include "redeem/ui_who_withdrew.hpp"

#include <gtest/gtest.h>

#include "platform/core/frame_loop.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/recording_renderer.hpp"
#include "platform/scene/rich_text.hpp"
#include "platform/scene/text_measure.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem/who_withdrew_helper.hpp"

namespace slots {
namespace {

class Ticker : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        gameRandom().reseed(11);
    }
    void TearDown() override {
        scheduler().clear();
        tweens().killAll();
    }
    static void run(double seconds) {
        // The last step is shortened to fit the time asked for; the 1e-9 margin keeps a rounding
        // remainder from costing an extra frame.
        for (double left = seconds; left > 1e-9; left -= 1.0 / 60.0) frameLoop().step(std::min(left, 1.0 / 60.0));
    }
};

TEST_F(Ticker, LinesFollowEachOtherWithTheGapAndCrossAtConstantSpeed) {
    WhoWithdrewTicker ticker("ticker", 3);
    ticker.show();
    run(1.0 / 60.0);
    const auto& lines = ticker.lines();
    const float start = lines[0]->position().x;
    // One frame at 200 units a second covers 200 / 60, about 3.33 units.
    EXPECT_NEAR(start, WhoWithdrewHelper::kStartX - 200.0f / 60.0f, 0.01f);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The gap runs from the right edge of one line to the left edge of the next, whatever
        // their widths.
        EXPECT_NEAR(lines[i]->position().x - (lines[i - 1]->position().x + lines[i - 1]->width()), 200.0f, 0.01f) << i;
    }
    run(1.0);
    EXPECT_NEAR(lines[0]->position().x, start - 200.0f, 0.5f);

    // When the first line has crossed it comes back behind the line that is last now.
    const double crossing = WithdrawMarquee::travelSeconds(WhoWithdrewHelper::kStartX, lines[0]->width());
    // With the frame and the second already run, this ends one frame past the first line's
    // crossing. A frame covers 3.33 units, hence the tolerance of 4 below.
    run(crossing - 1.0);
    EXPECT_GT(lines[0]->position().x, lines[2]->position().x);
    EXPECT_NEAR(lines[0]->position().x - (lines[2]->position().x + lines[2]->width()), 200.0f, 4.0f);

    ticker.hide();
    const float stopped = lines[1]->position().x;
    run(1.0);
    EXPECT_EQ(lines[1]->position().x, stopped);
}

TEST_F(Ticker, TextFollowsTheCashSwitch) {
    UIWhoWithdrew line;
    line.showAtLocalPosX(0, {});
    const bool cash = RedeemHelper::isRdmEnabled();
    const std::string shown = plainText(line.textContent().text());
    EXPECT_NE(shown.find(cash ? " withdrew $1,000 at " : " redeemed 10,000,000 coins at "), std::string::npos) << shown;
    EXPECT_GT(line.width(), measureLineWidth("withdrew", TextStyle{32}));
}

TEST(TickerWidth, LongerTextIsWiderAndTagsTakeNoRoom) {
    const auto width = [](std::string_view markup, float size) { return measureLineWidth(markup, TextStyle{size}); };
    EXPECT_FLOAT_EQ(width("<color=#FF5858>abc</color>", 32), width("abc", 32));
    EXPECT_GT(width("a.very.long.account@example.com", 32), width("ab@x.io", 32));
    EXPECT_FLOAT_EQ(width("<size=64>ab</size>", 32), width("ab", 64));
}

TEST(TickerWidth, TheInstalledRendererMeasures) {
    RecordingRenderer renderer;
    setTextMeasurer(&renderer);
    const float measured = measureLineWidth("ab<size=64>cd</size>", TextStyle{32});
    setTextMeasurer(nullptr);
    EXPECT_FLOAT_EQ(measured, renderer.measureText("ab", TextStyle{32}).x + renderer.measureText("cd", TextStyle{64}).x);
}

}  // namespace
}  // namespace slots
