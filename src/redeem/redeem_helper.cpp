#include "redeem/redeem_helper.hpp"

#include <string>

#include "ads/analytic_helper.hpp"
#include "platform/core/log.hpp"
#include "progress/cash_features.hpp"
#include "redeem/cash_out_order.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "shell/bus_events.hpp"

namespace slots {

void RedeemHelper::reInit() {
    const RedeemStatus status = RedeemApi::getRedeemStatus();
    log::info("RdmStatus = " + std::string(rdmStatusName(status)));
    const bool enabled = status == RedeemStatus::Open;
    if (enabled != isRdmEnabled_) {
        isRdmEnabled_ = enabled;
        EventManager::triggerEvent(RedeemStatusChangedEvent{});
    }
    if (missionInit_) missionInit_();
    IphonePieceHelper::initMaxValue();
}

void RedeemHelper::installHooks() {
    CashFeatures::isRdmEnabled = [] { return isRdmEnabled(); };
    CashFeatures::showCollectWithEvent = [](Currency currency, const std::string& eventName,
                                            std::function<void()> done) {
        RedeemCurrencyHelper::showCollectWithEvent(currency, eventName, std::move(done));
    };
    AnalyticHelper::setRdmEnabledSource([] { return isRdmEnabled(); });
    RedeemCallbackManager::setSettlementHandler(
        [](const std::string& tag, bool accepted) { CashOutOrder::settleLate(tag, accepted); });
}

void RedeemHelper::resetForTests() {
    isRdmEnabled_ = false;
    missionInit_ = nullptr;
    RedeemCallbackManager::setSettlementHandler(nullptr);
    RedeemCurrencyHelper::resetHeldBack();
}

}  // namespace slots
