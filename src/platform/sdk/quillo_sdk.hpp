#pragma once

#include <optional>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/sdk/attribution_helper.hpp"
#include "platform/sdk/quillo_payloads.hpp"

namespace slots {

// The SDK host: one for the whole run. `Init` binds the message receiver, reads
// "QuilloSDKConfig.json" from the assets and starts the platform SDK with it.
class QuilloSDK {
  public:
    static constexpr std::string_view kConfigFile = "QuilloSDKConfig.json";

    static QuilloSDK& instance();

    void init();
    // The application went to the background (true) or came back (false).
    void onApplicationPause(bool paused);
    [[nodiscard]] bool hasInit() const { return hasInit_; }
    // The SDK's debug flag: "debug" in its configuration (off when absent). Services built on the
    // SDK, such as the reward service, write their diagnostics only while it is on.
    [[nodiscard]] bool debug() const { return debug_; }
    void setDebug(bool on) { debug_ = on; }

    static void setAttributionInfoListener(AttributionHelper::Listener callback);
    [[nodiscard]] static StaticInfo getStaticInfo();
    static void log(std::string_view eventName, const std::optional<Json>& params = std::nullopt);

  private:
    void initWithConfigText(const std::optional<std::string>& text);

    bool hasInit_ = false;
    bool debug_ = false;
};

// Tests start each case from a fresh SDK: host, ad front, attribution, receivers and bridge.
void resetQuilloSdk();

}  // namespace slots
