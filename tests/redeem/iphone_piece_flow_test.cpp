#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_service.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/iphone_piece_helper.hpp"

namespace slots {
namespace {

// The item's value, 60, differs from the default of 100, so the test can tell which of the two was
// used.
const char* kPhoneConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"iPhone13","is_float":"1",
   "item_configs":[{"item_name":"iPhone 13","value":"60","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"nopop","param":"100","event":"iP1"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,2,2"}]}}]}})";

// Has no outer spaces and every field filled, so it serves both as valid input and as the expected
// result after trimming.
IphoneAddressInfo fullAddress() {
    return {"Ada Lovelace", "+44 20 7946 0000", "ada@example.com", "12 St James's Square", "Flat 2",
            "London",       "Greater London",   "United Kingdom",  "SW1Y 4JH"};
}

class IphonePieceFlow : public ::testing::Test {
protected:
    IphonePieceFlow() : http_(testing::installScriptedHttp()) {}
    void TearDown() override { RedeemHelper::resetForTests(); }

    testing::RedeemTestEnv env_;
    ScriptedHttpClient& http_;
    ScopedManualWallClock clock_;
};

TEST_F(IphonePieceFlow, PiecesNeededComeFromTheFirstPhoneItemWhileCashIsOn) {
    RedeemHelper::resetForTests();
    IphonePieceHelper::initMaxValue();
    EXPECT_FLOAT_EQ(IphonePieceHelper::maxValue(), 100);
    testing::openCashService(http_, kPhoneConfig);
    EXPECT_FLOAT_EQ(IphonePieceHelper::maxValue(), 60) << "the switch's refresh reads it again";
    RedeemSdk::destroy();
    RedeemHelper::reInit();
    EXPECT_FLOAT_EQ(IphonePieceHelper::maxValue(), 100);
}

TEST_F(IphonePieceFlow, AnAddressMissingAFieldOrTooLongIsRefused) {
    struct Case {
        const char* name;
        void (*edit)(IphoneAddressInfo&);
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"complete", [](IphoneAddressInfo&) {}, true},
        {"second address line empty", [](IphoneAddressInfo& a) { a.address2.clear(); }, true},
        {"first address line empty", [](IphoneAddressInfo& a) { a.address1 = "   "; }, true},
        {"both address lines empty", [](IphoneAddressInfo& a) { a.address1.clear(); a.address2 = " "; }, false},
        {"name only spaces", [](IphoneAddressInfo& a) { a.name = "  \t "; }, false},
        {"no postal code", [](IphoneAddressInfo& a) { a.postalCode.clear(); }, false},
        {"no e-mail", [](IphoneAddressInfo& a) { a.email.clear(); }, false},
        {"field at the length limit", [](IphoneAddressInfo& a) { a.city = std::string(120, 'c'); }, true},
        {"field past the length limit", [](IphoneAddressInfo& a) { a.address1 = std::string(121, 'a'); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IphoneAddressInfo a = fullAddress();
        c.edit(a);
        EXPECT_EQ(!IphonePieceHelper::validateAddress(a).has_value(), c.accepted);
    }
}

TEST_F(IphonePieceFlow, RedeemStoresTheTrimmedAddressInTheProtectedStoreAndNeverLogsIt) {
    log::clearMessages();
    IphoneAddressInfo entered = fullAddress();
    entered.name = "  Ada Lovelace ";
    IphoneAddressInfo refused = entered;
    refused.city.clear();
    EXPECT_FALSE(IphonePieceHelper::redeem(refused));
    EXPECT_EQ(IphonePieceHelper::getStatus(), RedeemIphoneStatus::Redeem);
    EXPECT_FALSE(protectedPrefs().hasKey("iadd_name"));

    ASSERT_TRUE(IphonePieceHelper::redeem(entered));
    EXPECT_EQ(IphonePieceHelper::getStatus(), RedeemIphoneStatus::Congrats);
    EXPECT_EQ(IphonePieceHelper::getAddress(), fullAddress());
    EXPECT_EQ(protectedPrefs().getString("iadd_postal_code"), "SW1Y 4JH");
    EXPECT_FALSE(prefs().hasKey("iadd_name")) << "not in the plain store";
    ASSERT_TRUE(IphonePieceHelper::getDateRedeemed().has_value());
    EXPECT_EQ(*IphonePieceHelper::getDateRedeemed(), CashOutHelper::now());
    EXPECT_TRUE(http_.history().empty()) << "the address is not sent anywhere";
    const std::string logged = log::lastMessages(200);
    for (const char* secret : {"Lovelace", "ada@example.com", "7946", "SW1Y"}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
}

TEST_F(IphonePieceFlow, SignedDaysAndAchievementsPersist) {
    EXPECT_EQ(IphonePieceHelper::getSignedDay(), 0);
    IphonePieceHelper::setSignedDay(3);
    EXPECT_FALSE(IphonePieceHelper::isAchievementCollected(7));
    IphonePieceHelper::setAchievementCollected(7);
    // Reads the store by key to show that the values were written and are not just held in memory.
    // The achievement's number is appended to the key, giving each achievement its own flag.
    EXPECT_TRUE(protectedPrefs().getBool("already_got_achiv_reward7"));
    EXPECT_EQ(protectedPrefs().getInt("iphone_signed_day"), 3);
}

}  // namespace
}  // namespace slots
