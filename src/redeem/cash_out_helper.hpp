#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/currency.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

// The phase of one cash-out item; the numbers are stored.
enum class RedeemItemStatus : int { Redeem = 0, Delivery = 1, PreOrder = 2, Order = 3, Congrats = 4, Disappeared = 5 };

// The phase of the whole-balance PayPal cash-out; the numbers are stored.
enum class Redeem24hStatus : int { Redeem = 0, Pending = 1, Processing = 2, Successful = 3, Disappeared = 4 };

// The persisted bookkeeping of cash-out orders, all in the protected store. An item is named by its
// currency and its position in that currency's item list. Dates are stored as ISO 8601 text, so a
// change of the device's language or region never moves a phase.
class CashOutHelper {
public:
    static constexpr std::string_view kItemStatus = "rdm_item_status";
    static constexpr std::string_view kDateStartDelivery = "rdm_date_start_delivery";
    static constexpr std::string_view kNumAdsOnDelivery = "rdm_num_ads_on_delivery";
    static constexpr std::string_view kDateStartOrder = "rdm_date_start_order";
    static constexpr std::string_view kNumAdsOnOrder = "rdm_num_ads_on_order";
    static constexpr std::string_view kDateRedeemed = "rdm_date_redeemed";
    static constexpr std::string_view kNumBreakPbOnDelivery = "rdm_num_break_pb_on_delivery";
    static constexpr std::string_view kBreakPiggyBankNumber = "break_piggy_bank_number";

    static constexpr std::string_view kDateStart24hRedeemed = "date_start24h_redeemed";
    static constexpr std::string_view kDateStart24hRedeemedStime = "date_start24h_redeemed_stime";
    static constexpr std::string_view k24hRedeemEmail = "24h_redeem_email";
    static constexpr std::string_view kRdm24hStatus = "rdm_24h_status";
    static constexpr std::string_view kAmountCashOut24h = "amount_cashout_24h";
    static constexpr std::string_view kDateStart24hPending = "date_start24h_pending";
    static constexpr std::string_view kDateStart24hPendingStime = "date_start24h_pending_stime";
    static constexpr std::string_view kNumAdsOn24hPending = "rdm_num_ads_on_24h_pending";
    static constexpr std::string_view kDateStart24hProcessing = "date_start24h_processing";
    static constexpr std::string_view kNumAdsOn24hProcessing = "rdm_num_ads_on_24h_processing";
    static constexpr std::string_view kDateStart24hSuccessful = "date_start24h_successfull";

    // "rdm_item_status" + "PayPal" + "0".
    [[nodiscard]] static std::string itemKey(std::string_view base, Currency currency, int index);
    // The wall clock now, in whole seconds.
    [[nodiscard]] static text::DateTime now();

    [[nodiscard]] static RedeemItemStatus getRedeemItemStatus(Currency currency, int index);
    static void setRedeemItemStatus(Currency currency, int index, RedeemItemStatus status);
    // Missing dates read as the earliest date: the phase has run out.
    [[nodiscard]] static text::DateTime getDateStartDelivery(Currency currency, int index);
    static void setDateStartDelivery(Currency currency, int index, text::DateTime t);
    // A counter never stored reads as the current ad counter: nothing watched since.
    [[nodiscard]] static int getNumAdsOnDelivery(Currency currency, int index);
    static void setNumAdsOnDelivery(Currency currency, int index, int count);
    [[nodiscard]] static text::DateTime getDateStartOrder(Currency currency, int index);
    static void setDateStartOrder(Currency currency, int index, text::DateTime t);
    [[nodiscard]] static int getNumAdsOnOrder(Currency currency, int index);
    static void setNumAdsOnOrder(Currency currency, int index, int count);
    [[nodiscard]] static text::DateTime getDateRedeemed(Currency currency, int index);
    static void setDateRedeemed(Currency currency, int index, text::DateTime t);
    [[nodiscard]] static int getNumBreakPbOnDelivery(Currency currency, int index);

    [[nodiscard]] static int getBreakPiggyBankNumber();
    static void increaseBreakPiggyBankNumber();

    // The request was just submitted: its date, the counters at submission, Delivery (saved).
    static void setDataOnRedeemAnItem(Currency currency, int index);
    // The request did not go through: the item is redeemable again and keeps no submission data.
    static void clearDataOnRedeemAnItem(Currency currency, int index);

    [[nodiscard]] static std::string exchangeSecondsToFormattedTime(std::int64_t seconds);
    [[nodiscard]] static std::string exchangeSecondsToFormattedTime2(std::int64_t seconds);

    // The 24-hour cash-out.
    [[nodiscard]] static Redeem24hStatus get24hStatus();
    static void set24hStatus(Redeem24hStatus status);
    // The start of the 24-hour wait, created (with its server mark) the first time it is asked for.
    [[nodiscard]] static text::DateTime getDateStart24hRedeem();
    static void setDateStart24hRedeem(text::DateTime t);
    [[nodiscard]] static std::optional<std::string> get24hRedeemEmail();
    static void set24hRedeemEmail(std::string_view account);
    [[nodiscard]] static float getAmountCashOut24h();
    static void setAmountCashOut24h(float amount);
    [[nodiscard]] static text::DateTime getDateStartPending24h();
    static void setDateStartPending24h(text::DateTime t);
    [[nodiscard]] static int getNumAdsOn24hPending();
    static void setNumAdsOn24hPending(int count);
    [[nodiscard]] static text::DateTime getDateStartProcessing24h();
    static void setDateStartProcessing24h(text::DateTime t);
    [[nodiscard]] static int getNumAdsOn24hProcessing();
    static void setNumAdsOn24hProcessing(int count);
    [[nodiscard]] static text::DateTime getDateStartSuccessful24h();
    static void setDateStartSuccessful24h(text::DateTime t);
};

}  // namespace slots
