/*
 * Keeps the run's one ad front, built on first use over the factory's bridge; a reset drops it
 * together with its listeners.
 */
#include "platform/sdk/quillo_sdk_ad.hpp"

namespace slots {

namespace {
std::unique_ptr<BridgeAdapterInterface>& front() {
    static std::unique_ptr<BridgeAdapterInterface> one;
    return one;
}
}  // namespace

BridgeAdapterInterface& QuilloSDKAd::instance() {
    auto& one = front();
    if (!one) one = std::make_unique<BridgeAdapterInterface>(QuilloSDKBridgeFactory::bridge());
    return *one;
}

void QuilloSDKAd::reset() {
    front().reset();
}

}  // namespace slots
