/*
 * Turns each SDK operation into a method name with a JSON argument array and sends it through one
 * private call point to the platform object. Answers come back as JSON and are narrowed to a flag
 * or a StaticInfo, with false or a default-constructed StaticInfo as the fallback. A
 * function-local static holds the platform and the bridge built over it, both made on first use.
 */
#include "platform/sdk/quillo_sdk_bridge.hpp"

#include "platform/core/log.hpp"
#include "platform/sdk/desktop_sdk.hpp"

namespace slots {

namespace {
// The desktop has no activity; the stand-in only checks that one was handed over before "init".
constexpr std::string_view kDesktopActivity = "desktop";

// Null, which call also gives when there is no platform, reads as false without a log line. Any
// other non-boolean is logged first, so a number 1 still gives false.
bool answerFlag(const Json& answer, std::string_view method) {
    if (answer.is_boolean()) return answer.get<bool>();
    if (!answer.is_null())
        log::warn("QuilloSDK: " + std::string(method) + " answered " + answer.dump(-1) + ", not a flag");
    return false;
}
}  // namespace

Json QuilloSDKBridge::call(std::string_view method, Json args) {
    if (!platform_) return nullptr;
    return platform_->callStatic(method, args);
}

void QuilloSDKBridge::initWithConfig(std::string_view config) {
    call("setActivity", Json::array({kDesktopActivity}));
    call("init", Json::array({config}));
}

void QuilloSDKBridge::onResume() {
    call("onResume");
}

void QuilloSDKBridge::onPause() {
    call("onPause");
}

void QuilloSDKBridge::log(std::string_view eventName, const std::optional<Json>& params) {
    const Json record{{"eventName", eventName}, {"params", params ? *params : Json(nullptr)}};
    // Dumped to text first: the argument array holds one string, not a nested object.
    call("log", Json::array({record.dump()}));
}

StaticInfo QuilloSDKBridge::getStaticInfo() {
    const Json answer = call("getStaticInfo");
    if (answer.is_string()) return StaticInfo::parse(answer.get<std::string>());
    if (!answer.is_null()) log::warn("QuilloSDK: getStaticInfo did not answer a JSON text");
    return {};
}

bool QuilloSDKBridge::hasInterstitial() {
    return answerFlag(call("hasInterstitial"), "hasInterstitial");
}

void QuilloSDKBridge::showInterstitial(std::string_view scene) {
    call("showInterstitial", Json::array({scene}));
}

bool QuilloSDKBridge::hasReward() {
    return answerFlag(call("hasReward"), "hasReward");
}

void QuilloSDKBridge::showReward(std::string_view scene) {
    call("showReward", Json::array({scene}));
}

void QuilloSDKBridge::showOrReShowBanner(BannerPos pos) {
    // The position travels as its number, so BannerPos::Bottom is sent as 1.
    call("showOrReShowBanner", Json::array({static_cast<int>(pos)}));
}

void QuilloSDKBridge::hideBanner() {
    call("hideBanner");
}

namespace {
struct FactoryState {
    std::shared_ptr<NativeBridgeClass> platform;
    std::unique_ptr<QuilloSDKBridge> bridge;
};
FactoryState& factory() {
    static FactoryState state;
    return state;
}
}  // namespace

QuilloSDKBridge& QuilloSDKBridgeFactory::bridge() {
    auto& f = factory();
    if (!f.bridge) f.bridge = std::make_unique<QuilloSDKBridge>(platform());
    return *f.bridge;
}

void QuilloSDKBridgeFactory::setPlatform(std::shared_ptr<NativeBridgeClass> platform) {
    auto& f = factory();
    f.platform = std::move(platform);
    // The old bridge holds its own pointer to the previous platform, so it must go too. References
    // obtained earlier from bridge() dangle from here on.
    f.bridge.reset();
}

std::shared_ptr<NativeBridgeClass> QuilloSDKBridgeFactory::platform() {
    auto& f = factory();
    if (!f.platform) f.platform = std::make_shared<DesktopQuilloSdk>(DesktopSdkOptions::fromEnvironment());
    return f.platform;
}

void QuilloSDKBridgeFactory::reset() {
    auto& f = factory();
    f.bridge.reset();
    f.platform.reset();
}

}  // namespace slots
