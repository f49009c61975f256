#include <gtest/gtest.h>

#include <string>

#include "cash_service.hpp"
#include "platform/core/log.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/sdk/quillo_sdk.hpp"

namespace slots {
namespace {

using testing::CashOutAnswer;

constexpr const char* kEmail = "ada.secret@example.org";
constexpr const char* kAccount = "ada.paypal@example.net";

// The player's e-mail and payout account travel to the reward server inside the cash-out request,
// and the transport key seals it; none of the three may appear in a log line, whatever the answer,
// even with the SDK's debug flag on, when the reward service writes all it has to say.
TEST(LogSecrets, ACashOutLogsNeitherTheAccountNorTheKey) {
    QuilloSDK::instance().setDebug(true);
    struct Case {
        const char* name;
        bool wholeBalance;
        CashOutAnswer answer;
    };
    const Case cases[] = {
        {"item, accepted", false, CashOutAnswer::Accepted},
        {"item, refused", false, CashOutAnswer::Refused},
        {"item, no network", false, CashOutAnswer::NoNetwork},
        {"whole balance, accepted", true, CashOutAnswer::Accepted},
        {"whole balance, refused", true, CashOutAnswer::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RedeemTestEnv env;
        auto& http = testing::installScriptedHttp();
        log::clearMessages();
        testing::openCashService(http);
        RedeemApi::addCashWithType(CoinRuleType::Fixed, 600, "PayPal");
        if (c.wholeBalance) {
            RedeemApi::sendReviewWithAllAmount(kEmail, kAccount, "PayPal", nullptr, nullptr);
        } else {
            RedeemApi::sendReviewByItem(kEmail, kAccount, *RedeemApi::getRedeemItemByIndex("PayPal", 0), nullptr, nullptr);
        }
        // The request did carry them, so their absence from the log means something.
        const auto& sent = http.history().back().request;
        const auto plain = aes::decryptFromBase64(testing::kTestKey, sent.body);
        ASSERT_TRUE(plain.ok());
        ASSERT_NE(plain.text.find(kEmail), std::string::npos);
        ASSERT_NE(plain.text.find(kAccount), std::string::npos);
        testing::answerCashOut(http, c.answer);

        const std::string logged = log::lastMessages(256);
        EXPECT_NE(logged.find("/submitV2_1"), std::string::npos) << "the request is still logged";
        EXPECT_EQ(logged.find(kEmail), std::string::npos) << logged;
        EXPECT_EQ(logged.find(kAccount), std::string::npos) << logged;
        EXPECT_EQ(logged.find(testing::kTestKey), std::string::npos) << logged;
        RedeemSdk::destroy();
    }
    QuilloSDK::instance().setDebug(false);
}

}  // namespace
}  // namespace slots
