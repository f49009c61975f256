#pragma once

#include <functional>
#include <optional>

#include "platform/sdk/quillo_payloads.hpp"

namespace slots {

// Hands the install attribution to the one start-up listener, whichever of the two arrives first.
// The listener runs exactly once; later infos and later listeners are kept but never delivered.
class AttributionHelper {
  public:
    using Listener = std::function<void(const AttributionInfo&)>;

    static AttributionHelper& instance();
    static void reset();

    void setAttributionInfo(const AttributionInfo& info);
    void setAttributionInfoListener(Listener listener);

    [[nodiscard]] const std::optional<AttributionInfo>& info() const { return info_; }
    [[nodiscard]] bool hasCall() const { return hasCall_; }

  private:
    void deliverOnce();

    std::optional<AttributionInfo> info_;
    Listener attributionInfoDelegate_;
    bool hasCall_ = false;
};

}  // namespace slots
