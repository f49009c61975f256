/*
 * Takes the iPhone program through its three parts: the sign-in week, the lucky wheel and the
 * redeem form. Each test opens the program popup and works its sections directly, while the pieces
 * are kept as the cash balance of the iPhone13 currency. The fixture replaces the sign-in and spin
 * allowances with two plain counters, so a test grants another day by setting a number instead of
 * moving the clock. A reward is 2 pieces and the goal is 10.
 */
#include <gtest/gtest.h>

#include <string>

#include "cash_test_env.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "redeem/popup_redeem_iphone.hpp"
#include "shell/toast.hpp"

namespace slots {
namespace {

// Builds a configuration with a single currency and one rule for each listed event, so that
// sign-in days and wheel cells have something to pay. The item value of 10 becomes the goal shown
// as 0/10.
std::string phoneConfig() {
    std::string rules;
    for (const char* e : {"iP1", "iP2", "iP3", "iP4", "iP5", "iP6", "iP7", "PuzzleiP1", "PuzzleiP2", "PuzzleiP3",
                          "PuzzleiP4", "TaskiP1"}) {
        // The comma goes before each rule but the first, which keeps the JSON array valid.
        if (!rules.empty()) rules += ",";
        rules += std::string(R"({"name":"event_with_rate","pick_condition":"nopop","param":"100","event":")") + e + "\"}";
    }
    return std::string(R"({"isSuccess":true,"data":{"mulit_currency":[
      {"currency":"iPhone13","is_float":"1",
       "item_configs":[{"item_name":"iPhone 13","value":"10","item_conditions":[]}],
       "pop_rules":[)") + rules + R"(],
       "cash_rule":{"name":"cost_total","params":[{"param":"0,2,2"}]}}]}})";
}

class IphoneProgramFlow : public testing::CashFixture {
protected:
    void SetUp() override {
        CashFixture::SetUp();
        RedeemSdk::destroy();
        // The text is kept in a member because openService() takes a plain pointer, which would
        // dangle if it came from a temporary that had already ended.
        config_ = phoneConfig();
        openService(config_.c_str());
        // The hooks are static but capture this fixture, so TearDown has to clear them before it
        // is destroyed.
        IphoneProgramAllowances::signInCount = [this] { return signIns_; };
        IphoneProgramAllowances::consumeSignIn = [this] { --signIns_; };
        IphoneProgramAllowances::spinCount = [this] { return spins_; };
        IphoneProgramAllowances::consumeSpin = [this] { --spins_; };
    }
    void TearDown() override {
        IphoneProgramAllowances::signInCount = nullptr;
        IphoneProgramAllowances::consumeSignIn = nullptr;
        IphoneProgramAllowances::spinCount = nullptr;
        IphoneProgramAllowances::consumeSpin = nullptr;
        CashFixture::TearDown();
    }
    std::string toast() const { return canvas_->toast().textMessage().text(); }

    std::string config_;
    int signIns_ = 1;
    int spins_ = 1;
};

TEST_F(IphoneProgramFlow, SignInWalksTheWeekOneDayPerAllowance) {
    PopupRedeemIphone* program = showPopupRedeemIphone();
    ASSERT_NE(program, nullptr);
    run(0.1);
    EXPECT_FLOAT_EQ(IphonePieceHelper::maxValue(), 10);
    RedeemIphoneSectionSignIn& sign = *program->sectionSignIn();
    EXPECT_EQ(sign.textDay(0).text(), "Today");
    EXPECT_EQ(sign.textDay(1).text(), "Day 2");
    EXPECT_TRUE(sign.signOffered());
    EXPECT_EQ(program->textProgress().text(), "0/10");

    sign.onClickButtonSign();
    EXPECT_FALSE(sign.signOffered());
    EXPECT_TRUE(sign.statusDone(0).visible());
    EXPECT_FLOAT_EQ(RedeemApi::getCash("iPhone13"), 2);
    EXPECT_EQ(program->textProgress().text(), "2/10") << "the popup follows the pieces";
    // The balance text counts up over time, so it is read only after the animation has had its
    // frames.
    run(1.2);
    auto* pieces = dynamic_cast<Text*>(program->findPath("root/window/pieces/value"));
    ASSERT_NE(pieces, nullptr) << "the popup shows the piece balance";
    EXPECT_EQ(pieces->text(), "2.0") << "and counts the signed day's pieces up";
    sign.init();
    EXPECT_EQ(sign.textDay(0).text(), "Today") << "today's reward is used: day 1 keeps the label";
    sign.onClickButtonSigned();
    EXPECT_EQ(toast(), "You've signed today, comeback tomorrow");

    for (int day = 2; day <= 7; ++day) {
        // Signing used up the allowance. Setting it to 1 again and calling init() makes the
        // section read it anew, as on the next day.
        signIns_ = 1;
        sign.init();
        EXPECT_EQ(sign.textDay(day - 1).text(), "Today");
        ASSERT_TRUE(sign.signOffered());
        sign.onClickButtonSign();
    }
    EXPECT_EQ(IphonePieceHelper::getSignedDay(), 7);
    // An allowance is available again here, so it is the finished week and not a missing allowance
    // that closes the sign-in.
    signIns_ = 1;
    sign.init();
    EXPECT_FALSE(sign.signOffered()) << "the seventh day ends the sign-in";
    sign.onClickButtonSigned();
    EXPECT_EQ(toast(), "You've claimed all rewards");
    // Seven days of 2 pieces make 14, which is past the goal of 10 and so enables redeeming.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("iPhone13"), 14);
    EXPECT_TRUE(program->nodeButtonRedeem().positive()->visible());
}

TEST_F(IphoneProgramFlow, SpinOfFourRoundsLandsWhereItStartedAndPays) {
    PopupRedeemIphone* program = showPopupRedeemIphone();
    ASSERT_NE(program, nullptr);
    RedeemIphoneSectionLuckySpin& wheel = *program->sectionLuckySpin();
    EXPECT_FALSE(wheel.adSpinOffered());
    const int start = wheel.currentIndex();
    // Calls the wheel directly and so bypasses the allowance: spins_ is still 1 afterwards. Four
    // whole rounds must end on the cell they began with.
    wheel.spin(4.0f);
    EXPECT_EQ(wheel.phase(), 1);
    wheel.onClickButtonSpin();
    EXPECT_EQ(spins_, 1) << "no second spin while the wheel turns";
    // After about 2.77 s the wheel has stopped but not paid yet. The reward comes within the next
    // 1.1 s, when the phase also returns to 0.
    run(32.0 / 12.0 + 0.1);
    EXPECT_EQ(wheel.currentIndex(), start);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("iPhone13"), 0);
    run(1.1);
    EXPECT_EQ(wheel.phase(), 0);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("iPhone13"), 2) << "cell 0 asks PuzzleiP1";
    EXPECT_EQ(wheel.cellRange(0).text(), "2 pieces") << "and promised what the configuration gives";
    EXPECT_EQ(wheel.cellRange(5).text(), "No prize") << "no PayPal rule, no PayPal promise";

    wheel.onClickButtonSpin();
    EXPECT_EQ(spins_, 0);
    EXPECT_TRUE(wheel.adSpinOffered()) << "with the free spin used, the ad spin is offered";
}

TEST_F(IphoneProgramFlow, RedeemingWithAnAddressEndsTheProgram) {
    // Brings the balance to the goal at once, without signing in or spinning.
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 10, "iPhone13");
    PopupRedeemIphone* program = showPopupRedeemIphone();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->nodeButtonRedeem().positive()->visible());
    program->onClickButtonRedeem();
    auto* address = dynamic_cast<PopupInputAddressIphone*>(canvas_->cached(PopupInputAddressIphone::kTypeName));
    ASSERT_NE(address, nullptr);
    // Some address fields are empty, so the first save is refused with a toast.
    IphoneAddressInfo info{"Ada", "555 0100", "ada@example.com", "", "", "London", "-", "UK", "SW1"};
    address->enter(info);
    address->onClickButtonSave();
    EXPECT_EQ(toast(), "You have to fill up to all fields");
    // Filling address2 is enough although at least one other field stays empty, so not every field
    // is required.
    info.address2 = "1 Main Street";
    address->enter(info);
    address->onClickButtonSave();
    // The second tap comes before any frame has run, while the popup may still be closing. It must
    // not disturb the saved result.
    address->onClickButtonSave();
    run(1.2);
    EXPECT_EQ(IphonePieceHelper::getStatus(), RedeemIphoneStatus::Congrats);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("iPhone13"), 10) << "the pieces are not debited";
    EXPECT_EQ(program->sectionSignIn(), nullptr) << "the sections are gone";
    EXPECT_TRUE(program->nodeRedeemed().positive()->visible());
    // Opens the saved address again, which shows that the data went from the form into the
    // program's record.
    program->onClickButtonViewInfo();
    auto* view = dynamic_cast<PopupCongratIphone*>(canvas_->cached(PopupCongratIphone::kTypeName));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(4).text(), "1 Main Street");
    EXPECT_EQ(view->text(0).text(), "Ada");
}

}  // namespace
}  // namespace slots
