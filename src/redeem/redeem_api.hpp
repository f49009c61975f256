#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "redeem/can_show_result.hpp"
#include "redeem/init_info.hpp"
#include "redeem/redeem_callback_manager.hpp"
#include "redeem/redeem_config.hpp"
#include "redeem/redeem_sdk.hpp"
#include "redeem/redeem_status.hpp"

namespace slots {

// The reward service as the rest of the game sees it. Balances are read with GetCash, credited with
// CollectCash and debited only by an accepted cash-out.
class RedeemApi {
  public:
    using GetTimestampSuccess = std::function<void(int seconds)>;
    using GetTimestampFail = std::function<void(long code, const std::string& error)>;

    static void init(const InitInfo& initInfo, RedeemSdk::OpenRedeemSuccess openRdmSuccess,
                     RedeemSdk::OpenRedeemFail openRdmFail);
    [[nodiscard]] static RedeemStatus getRedeemStatus();

    [[nodiscard]] static CanShowResult showCollectWithEvent(const std::string& currency,
                                                            const std::string& eventName);
    // Open only: the amounts a reward of the event would credit now (what a prize cell may promise).
    [[nodiscard]] static std::optional<ValueLimit> amountRange(const std::string& currency,
                                                               const std::string& eventName);
    static void collectCash(const CanShowResult& result);
    static void addCashWithType(CoinRuleType coinRuleType, float value, const std::string& currency);
    [[nodiscard]] static float getCash(const std::string& currency);

    [[nodiscard]] static int getDayActive();
    static void setLevel(int level);
    [[nodiscard]] static int getLevel();
    static void setTollgate(int value);
    [[nodiscard]] static int getTollgate();
    static void incShowAdNumber();
    [[nodiscard]] static int getShowAdNumber();

    // Open only: nullopt / nullptr while the service is not open.
    [[nodiscard]] static std::optional<std::vector<std::string>> getAllCurrency();
    [[nodiscard]] static const std::vector<RedeemItem>* getAllItems(const std::string& currency);
    [[nodiscard]] static const RedeemItem* getRedeemItemByIndex(const std::string& currency, std::size_t index);
    static void sendReviewByItem(const std::string& email, const std::string& paypalAccount,
                                 const RedeemItem& item, RedeemCallbackManager::ReviewSuccessDelegate onSuccess,
                                 RedeemCallbackManager::ReviewFailDelegate onFail,
                                 const std::string& settlementTag = {});
    static void sendReviewWithAllAmount(const std::string& email, const std::string& paypalAccount,
                                        const std::string& currency,
                                        RedeemCallbackManager::ReviewSuccessDelegate onSuccess,
                                        RedeemCallbackManager::ReviewFailDelegate onFail,
                                        const std::string& settlementTag = {});

    // Asks the server's clock; the answer goes to this request's own callbacks (a later request does
    // not take them over). Callbacks run only while `host` lives.
    static void getTimestampFromNetwork(const Owner& host, GetTimestampSuccess onSuccess,
                                        GetTimestampFail onFail);
};

}  // namespace slots
