#include "redeem/cash_out_order.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/core/log.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

namespace {

// A clock set back must not stretch a phase beyond its own length.
std::int64_t secondsLeft(text::DateTime start, std::int64_t length) {
    const std::int64_t left = (start - CashOutHelper::now()).count() + length;
    return std::clamp<std::int64_t>(left, 0, length);
}

bool expired(text::DateTime start, std::int64_t length) {
    return start + std::chrono::seconds(length) < CashOutHelper::now();
}

}  // namespace

int CashOutOrder::requiredAds(const RedeemItem& item) {
    for (const auto& condition : item.conditions) {
        if (condition.name == "show_ad_number") return condition.value;
    }
    return kDefaultDeliveryAds;
}

CashOutRowState CashOutOrder::evaluate(const RedeemItem& item, Currency currency, int index) {
    CashOutRowState state;
    const RedeemItemStatus status = CashOutHelper::getRedeemItemStatus(currency, index);
    state.panel = status;
    switch (status) {
        case RedeemItemStatus::Redeem: break;
        case RedeemItemStatus::Delivery: {
            const text::DateTime start = CashOutHelper::getDateStartDelivery(currency, index);
            if (expired(start, kDeliverySeconds)) {
                CashOutHelper::setRedeemItemStatus(currency, index, RedeemItemStatus::Redeem);
                state.panel = RedeemItemStatus::Redeem;
                break;
            }
            state.required = requiredAds(item);
            state.watched = RedeemApi::getShowAdNumber() - CashOutHelper::getNumAdsOnDelivery(currency, index);
            if (state.watched < state.required) {
                state.secondsLeft = secondsLeft(start, kDeliverySeconds);
                break;
            }
            CashOutHelper::setNumAdsOnOrder(currency, index, RedeemApi::getShowAdNumber());
            CashOutHelper::setRedeemItemStatus(currency, index, RedeemItemStatus::PreOrder);
            CashOutHelper::setDateStartOrder(currency, index, CashOutHelper::now());
            state.panel = RedeemItemStatus::PreOrder;
            state.watched = 0;
            state.required = kOrderAds;
            state.secondsLeft = kPreOrderSeconds;
            break;
        }
        case RedeemItemStatus::PreOrder: {
            const text::DateTime start = CashOutHelper::getDateStartOrder(currency, index);
            if (expired(start, kPreOrderSeconds)) {
                CashOutHelper::setRedeemItemStatus(currency, index, RedeemItemStatus::Redeem);
                state.panel = RedeemItemStatus::Redeem;
                break;
            }
            state.required = kOrderAds;
            state.watched = watchedSinceOrder(currency, index);
            state.secondsLeft = secondsLeft(start, kPreOrderSeconds);
            break;
        }
        case RedeemItemStatus::Congrats:
            if (expired(CashOutHelper::getDateRedeemed(currency, index), kCongratsSeconds)) {
                CashOutHelper::setRedeemItemStatus(currency, index, RedeemItemStatus::Disappeared);
                state.panel = RedeemItemStatus::Disappeared;
            }
            break;
        default: break;
    }
    return state;
}

int CashOutOrder::watchedSinceOrder(Currency currency, int index) {
    return RedeemApi::getShowAdNumber() - CashOutHelper::getNumAdsOnOrder(currency, index);
}

std::int64_t CashOutOrder::preOrderSecondsLeft(Currency currency, int index) {
    return secondsLeft(CashOutHelper::getDateStartOrder(currency, index), kPreOrderSeconds);
}

bool CashOutOrder::requestOrder(Currency currency, int index) {
    if (CashOutHelper::getRedeemItemStatus(currency, index) != RedeemItemStatus::PreOrder) return false;
    if (watchedSinceOrder(currency, index) < kOrderAds) return false;
    CashOutHelper::setDateRedeemed(currency, index, CashOutHelper::now());
    CashOutHelper::setRedeemItemStatus(currency, index, RedeemItemStatus::Congrats);
    return true;
}

std::optional<std::string> CashOutOrder::checkAccount(const std::string& account, const std::string& confirmation) {
    if (account.size() < 3) return std::string("Please input a valid account");
    if (account != confirmation) return std::string("The confirmation account is not correct");
    return std::nullopt;
}

void CashOutOrder::submit(const RedeemItem& item, Currency currency, int index, const std::string& account,
                          std::function<void(bool)> done) {
    CashOutHelper::setDataOnRedeemAnItem(currency, index);
    RedeemedItem redeemed{item.currency, item.name, item.value, index};
    RedeemApi::sendReviewByItem(
        account, account, item,
        [redeemed, done](const std::string& reviewId, int timestamp) {
            log::info("send review success: " + reviewId + ", time = " + std::to_string(timestamp));
            EventManager::triggerEvent(RedeemEmailSuccessEvent{redeemed});
            RedeemCurrencyHelper::refreshCashWidgets();
            if (done) done(true);
        },
        [currency, index, done](long code, const std::string& message) {
            log::info("send review fail: " + std::to_string(code) + ", error = " + message);
            if (auto* canvas = CanvasGlobal::instance()) canvas->showToast("Redeem failed: " + message, 1.5);
            // Nothing was debited, so there is no order to watch ads for. Should the server have
            // taken the request after all, its late answer puts the order back (settleLate).
            CashOutHelper::clearDataOnRedeemAnItem(currency, index);
            if (done) done(false);
        },
        settlementTag(currency, index));
}

std::string CashOutOrder::settlementTag(Currency currency, int index) {
    return "order:" + std::to_string(static_cast<int>(currency)) + ":" + std::to_string(index);
}

std::optional<CashOutOrder::OrderTag> CashOutOrder::parseSettlementTag(std::string_view tag) {
    constexpr std::string_view kPrefix = "order:";
    if (!tag.starts_with(kPrefix)) return std::nullopt;
    tag.remove_prefix(kPrefix.size());
    const auto number = [](std::string_view digits) -> std::optional<int> {
        // Plain digits as settlementTag writes them: no sign, no leading zero.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
        if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
        int value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    const auto colon = tag.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto currency = number(tag.substr(0, colon));
    const auto index = number(tag.substr(colon + 1));
    if (!currency || !index) return std::nullopt;
    const auto which = static_cast<Currency>(*currency);
    if (which != Currency::PayPal && which != Currency::Amazon && which != Currency::IPhone13) return std::nullopt;
    return OrderTag{which, *index};
}

void CashOutOrder::settleLate(const std::string& tag, bool accepted) {
    if (tag == CashOut24h::kSettlementTag) return CashOut24h::settleLate(accepted);
    const auto order = parseSettlementTag(tag);
    if (!order) {
        log::warn("a late cash-out answer names no order: " + tag);
        return;
    }
    const Currency which = order->currency;
    const int index = order->index;
    const RedeemItemStatus status = CashOutHelper::getRedeemItemStatus(which, index);
    log::info(std::string("a cash-out sent earlier was ") + (accepted ? "accepted" : "refused") + " (" + tag +
              ")");
    if (accepted && status == RedeemItemStatus::Redeem) {
        CashOutHelper::setDataOnRedeemAnItem(which, index);
        if (const RedeemItem* item = RedeemApi::getRedeemItemByIndex(std::string(currencyName(which)), index)) {
            EventManager::triggerEvent(
                RedeemEmailSuccessEvent{{item->currency, item->name, item->value, index}});
        }
    } else if (!accepted && status == RedeemItemStatus::Delivery) {
        CashOutHelper::clearDataOnRedeemAnItem(which, index);
    }
    RedeemCurrencyHelper::refreshCashWidgets();
}

}  // namespace slots
