#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/sdk/native_bridge_class.hpp"
#include "platform/sdk/quillo_payloads.hpp"

namespace slots {

enum class BannerPos { Top = 0, Bottom = 1 };

// The game's half of the SDK bridge: each operation is one call of the platform class by method
// name, with the arguments and answers the SDK expects.
class QuilloSDKBridge {
  public:
    explicit QuilloSDKBridge(std::shared_ptr<NativeBridgeClass> platform) : platform_(std::move(platform)) {}

    void initWithConfig(std::string_view config);
    void onResume();
    void onPause();
    // `params` is a JSON object or none.
    void log(std::string_view eventName, const std::optional<Json>& params);
    [[nodiscard]] StaticInfo getStaticInfo();
    [[nodiscard]] bool hasInterstitial();
    void showInterstitial(std::string_view scene);
    [[nodiscard]] bool hasReward();
    void showReward(std::string_view scene);
    void showOrReShowBanner(BannerPos pos);
    void hideBanner();

  private:
    Json call(std::string_view method, Json args = Json::array());
    std::shared_ptr<NativeBridgeClass> platform_;
};

// Makes the one bridge of the run. The desktop build puts it over the stand-in SDK; tests may
// install another platform class before the first use.
class QuilloSDKBridgeFactory {
  public:
    static QuilloSDKBridge& bridge();
    static void setPlatform(std::shared_ptr<NativeBridgeClass> platform);
    static std::shared_ptr<NativeBridgeClass> platform();
    static void reset();
};

}  // namespace slots
