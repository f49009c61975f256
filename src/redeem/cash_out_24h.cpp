#include "redeem/cash_out_24h.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "redeem/cash_out_order.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

namespace {

bool windowOver(text::DateTime start) {
    return start + std::chrono::seconds(CashOut24h::kWindowSeconds) <= CashOutHelper::now();
}

std::int64_t windowLeft(text::DateTime start) {
    const std::int64_t left = (start - CashOutHelper::now()).count() + CashOut24h::kWindowSeconds;
    return std::clamp<std::int64_t>(left, 0, CashOut24h::kWindowSeconds);
}

}  // namespace

std::int64_t CashOut24h::timeLeft() {
    const text::DateTime start = CashOutHelper::getDateStart24hRedeem();
    if (ServerTimeHelper::hasServerTime() &&
        ServerTimeHelper::hasMarkedTimestamp(CashOutHelper::kDateStart24hRedeemedStime)) {
        return static_cast<std::int64_t>(ServerTimeHelper::getMarkedTimestamp(CashOutHelper::kDateStart24hRedeemedStime)) +
               kWaitSeconds - ServerTimeHelper::nowTimestamp();
    }
    return (start - CashOutHelper::now()).count() + kWaitSeconds;
}

bool CashOut24h::isAvailable() {
    if (!CashOutHelper::get24hRedeemEmail()) return false;
    const RedeemItem* first = RedeemApi::getRedeemItemByIndex("PayPal", 0);
    if (first != nullptr && RedeemCurrencyHelper::cashPP() >= first->value) return true;
    return timeLeft() <= 0;
}

int CashOut24h::requiredPendingAds() {
    const RedeemItem* first = RedeemApi::getRedeemItemByIndex("PayPal", 0);
    return first == nullptr ? kDefaultPendingAds : CashOutOrder::requiredAds(*first);
}

void CashOut24h::openEntry() {
    if (CashOutHelper::get24hStatus() != Redeem24hStatus::Redeem) {
        CashOutScreens::open(CashOutScreens::showPopupCashOutPP);
        return;
    }
    CashOutScreens::open(isAvailable() ? CashOutScreens::showPopupCashOut24h : CashOutScreens::showPopupRedeem24h);
}

namespace {
void startPending() {
    RedeemCurrencyHelper::refreshCashWidgets();
    CashOutHelper::set24hStatus(Redeem24hStatus::Pending);
    CashOutHelper::setDateStartPending24h(CashOutHelper::now());
    CashOutHelper::setNumAdsOn24hPending(RedeemApi::getShowAdNumber());
}
}  // namespace

void CashOut24h::submit(std::function<void(bool)> done) {
    const auto account = CashOutHelper::get24hRedeemEmail().value_or("");
    CashOutHelper::setAmountCashOut24h(RedeemCurrencyHelper::cashPP());
    RedeemApi::sendReviewWithAllAmount(
        account, account, "PayPal",
        [done](const std::string& reviewId, int timestamp) {
            log::info("send review success: " + reviewId + ", time = " + std::to_string(timestamp));
            startPending();
            if (done) done(true);
        },
        [done](long code, const std::string& message) {
            log::info("send review fail: " + std::to_string(code) + ", error = " + message);
            if (auto* canvas = CanvasGlobal::instance()) canvas->showToast("Redeem failed: " + message, 1.5);
            if (done) done(false);
        },
        kSettlementTag);
}

void CashOut24h::settleLate(bool accepted) {
    log::info(std::string("the whole-balance cash-out sent earlier was ") +
              (accepted ? "accepted" : "refused"));
    if (accepted && CashOutHelper::get24hStatus() == Redeem24hStatus::Redeem) startPending();
}

CashOut24hRowState CashOut24h::evaluate() {
    CashOut24hRowState state;
    const Redeem24hStatus status = CashOutHelper::get24hStatus();
    state.panel = status;
    const int counter = RedeemApi::getShowAdNumber();
    switch (status) {
        case Redeem24hStatus::Pending: {
            text::DateTime start = CashOutHelper::getDateStartPending24h();
            state.required = requiredPendingAds();
            if (windowOver(start)) {
                start = CashOutHelper::now();
                CashOutHelper::setDateStartPending24h(start);
                CashOutHelper::setNumAdsOn24hPending(counter);
            } else if (counter - CashOutHelper::getNumAdsOn24hPending() >= state.required) {
                start = CashOutHelper::now();
                CashOutHelper::setDateStartProcessing24h(start);
                CashOutHelper::set24hStatus(Redeem24hStatus::Processing);
                CashOutHelper::setNumAdsOn24hProcessing(counter);
                state.panel = Redeem24hStatus::Processing;
                state.required = kProcessingAds;
                state.secondsLeft = kWindowSeconds;
                break;
            }
            state.watched = counter - CashOutHelper::getNumAdsOn24hPending();
            state.secondsLeft = windowLeft(start);
            break;
        }
        case Redeem24hStatus::Processing: {
            text::DateTime start = CashOutHelper::getDateStartProcessing24h();
            state.required = kProcessingAds;
            if (windowOver(start)) {
                start = CashOutHelper::now();
                CashOutHelper::setDateStartProcessing24h(start);
                CashOutHelper::setNumAdsOn24hProcessing(counter);
            } else if (counter - CashOutHelper::getNumAdsOn24hProcessing() >= kProcessingAds) {
                CashOutHelper::setDateStartSuccessful24h(CashOutHelper::now());
                CashOutHelper::set24hStatus(Redeem24hStatus::Successful);
                state.panel = Redeem24hStatus::Successful;
                break;
            }
            state.watched = counter - CashOutHelper::getNumAdsOn24hProcessing();
            state.secondsLeft = windowLeft(start);
            break;
        }
        case Redeem24hStatus::Successful:
            if (CashOutHelper::getDateStartSuccessful24h() + std::chrono::seconds(kSuccessfulSeconds) <
                CashOutHelper::now()) {
                CashOutHelper::set24hStatus(Redeem24hStatus::Disappeared);
                state.panel = Redeem24hStatus::Disappeared;
            }
            break;
        default: break;
    }
    return state;
}

}  // namespace slots
