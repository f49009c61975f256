#include "platform/sdk/attribution_helper.hpp"

#include <memory>

namespace slots {

namespace {
std::unique_ptr<AttributionHelper>& current() {
    static std::unique_ptr<AttributionHelper> one;
    return one;
}
}  // namespace

AttributionHelper& AttributionHelper::instance() {
    if (!current()) current() = std::make_unique<AttributionHelper>();
    return *current();
}

void AttributionHelper::reset() {
    // The next instance() builds a fresh helper that can deliver again; references taken earlier
    // dangle.
    current().reset();
}

void AttributionHelper::setAttributionInfo(const AttributionInfo& info) {
    info_ = info;
    deliverOnce();
}

void AttributionHelper::setAttributionInfoListener(Listener listener) {
    attributionInfoDelegate_ = std::move(listener);
    deliverOnce();
}

void AttributionHelper::deliverOnce() {
    if (hasCall_ || !info_ || !attributionInfoDelegate_) return;
    // Set before the call, so a listener that calls a setter stops at the check above.
    hasCall_ = true;
    // Copies: the listener may set a new listener or info while it runs.
    const Listener listener = attributionInfoDelegate_;
    const AttributionInfo info = *info_;
    listener(info);
}

}  // namespace slots
