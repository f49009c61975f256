#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "progress/currency.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/redeem_config.hpp"

namespace slots {

// What a cash-out row shows after its phase has been brought up to date.
struct CashOutRowState {
    // The panel: Redeem, Delivery, PreOrder or Congrats; Disappeared hides the row; Order (or a value
    // no flow assigns) leaves the row as it was.
    RedeemItemStatus panel = RedeemItemStatus::Redeem;
    int watched = 0;
    int required = 0;
    // Whole seconds left of the running phase (Delivery and PreOrder).
    std::int64_t secondsLeft = 0;
};

// The phases an item walks through after its cash-out was accepted: Delivery (a number of ads within
// a day), PreOrder (up to three days, or 50 more ads and a request), Congrats (15 days), gone. The
// phases move only when a row is set or its countdown ends.
class CashOutOrder {
public:
    static constexpr int kDefaultDeliveryAds = 100;
    static constexpr int kOrderAds = 50;
    static constexpr std::int64_t kDeliverySeconds = 86400;
    static constexpr std::int64_t kPreOrderSeconds = 3 * 86400;
    static constexpr std::int64_t kCongratsSeconds = 15 * 86400;

    // The item's "show_ad_number" condition, or 100.
    [[nodiscard]] static int requiredAds(const RedeemItem& item);
    // Applies the transitions that are due and tells what to show.
    [[nodiscard]] static CashOutRowState evaluate(const RedeemItem& item, Currency currency, int index);

    // Ads watched since the pre-order began, and seconds left of it.
    [[nodiscard]] static int watchedSinceOrder(Currency currency, int index);
    [[nodiscard]] static std::int64_t preOrderSecondsLeft(Currency currency, int index);
    // The player requests the order: Congrats once 50 ads were watched; false (nothing changed) before.
    [[nodiscard]] static bool requestOrder(Currency currency, int index);

    // Why an entered account cannot be used ("Please input a valid account", "The confirmation
    // account is not correct"), or nullopt.
    [[nodiscard]] static std::optional<std::string> checkAccount(const std::string& account,
                                                                 const std::string& confirmation);
    // Submits the cash-out of an item for `account`. The item is in Delivery while the request is
    // out; the server's success debits the balance and keeps it there, a refusal or a failed request
    // puts it back to Redeem without its submission data (after the toast). `done` tells which.
    static void submit(const RedeemItem& item, Currency currency, int index, const std::string& account,
                       std::function<void(bool accepted)> done);

    // The answer to a request sent in an earlier attempt (cut off by a kill or a timeout) came at
    // last: an accepted item is in Delivery, a refused one back to Redeem. `tag` names the order, as
    // given at submission; the 24-hour cash-out's tag goes to CashOut24h.
    static void settleLate(const std::string& tag, bool accepted);
    [[nodiscard]] static std::string settlementTag(Currency currency, int index);
    // The order a tag names: "order:<currency>:<index>" with a cash currency and an index of 0 or
    // more, in plain digits; nullopt for anything else (the tag comes back from the store).
    struct OrderTag {
        Currency currency;
        int index;
    };
    [[nodiscard]] static std::optional<OrderTag> parseSettlementTag(std::string_view tag);
};

}  // namespace slots
