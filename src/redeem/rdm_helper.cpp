#include "redeem/rdm_helper.hpp"

#include <string>

#include "ads/analytic_helper.hpp"
#include "platform/core/log.hpp"
#include "progress/cash_features.hpp"
#include "redeem/cash_out_order.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "redeem/rdm_api.hpp"
#include "redeem/rdm_currency_helper.hpp"
#include "shell/bus_events.hpp"

namespace slots {

void RdmHelper::reInit() {
    const RdmStatus status = RdmApi::getRdmStatus();
    log::info("RdmStatus = " + std::string(rdmStatusName(status)));
    const bool enabled = status == RdmStatus::RdmOpen;
    if (enabled != isRdmEnabled_) {
        isRdmEnabled_ = enabled;
        EventManager::triggerEvent(RdmStatusChangedEvent{});
    }
    if (missionInit_) missionInit_();
    IphonePieceHelper::initMaxValue();
}

void RdmHelper::installHooks() {
    CashFeatures::isRdmEnabled = [] { return isRdmEnabled(); };
    CashFeatures::showCollectWithEvent = [](Currency currency, const std::string& eventName,
                                            std::function<void()> done) {
        RdmCurrencyHelper::showCollectWithEvent(currency, eventName, std::move(done));
    };
    AnalyticHelper::setRdmEnabledSource([] { return isRdmEnabled(); });
    RdmCallbackManager::setSettlementHandler(
        [](const std::string& tag, bool accepted) { CashOutOrder::settleLate(tag, accepted); });
}

void RdmHelper::resetForTests() {
    isRdmEnabled_ = false;
    missionInit_ = nullptr;
    RdmCallbackManager::setSettlementHandler(nullptr);
    RdmCurrencyHelper::resetHeldBack();
}

}  // namespace slots
