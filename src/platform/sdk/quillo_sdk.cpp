/*
 * Holds the single SDK host and starts the platform SDK from its configuration file. init()
 * registers the message receiver, reads the file and passes its text to the bridge, which also
 * serves the later calls. Without a configuration text the bridge is never started and pause
 * changes are ignored.
 */
#include "platform/sdk/quillo_sdk.hpp"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/sdk/native_receivers.hpp"
#include "platform/sdk/quillo_sdk_ad.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"
#include "platform/sdk/quillo_sdk_callback.hpp"

namespace slots {

namespace {
// The host sits in a resettable pointer, so resetQuilloSdk() can destroy it and the next
// instance() call builds a new one.
std::unique_ptr<QuilloSDK>& host() {
    static std::unique_ptr<QuilloSDK> one;
    return one;
}

std::optional<std::string> readConfig(const std::filesystem::path& path) {
    // Assets packed inside an application package would need a web request; the desktop build
    // always has them as plain files.
    if (path.string().find("://") != std::string::npos) {
        log::warn("QuilloSDK: cannot read packaged asset " + path.string());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty text, which initWithConfigText() treats like a missing file.
    text << in.rdbuf();
    return text.str();
}
}  // namespace

QuilloSDK& QuilloSDK::instance() {
    if (!host()) host() = std::make_unique<QuilloSDK>();
    return *host();
}

void QuilloSDK::init() {
    const std::string receiver(QuilloSDKCallback::kReceiverName);
    if (native_receivers::has(receiver)) {
        log::debug("find NativeInternalObject");
    } else {
        log::debug("add NativeInternalObject");
    }
    // Runs in both cases above, replacing a receiver already there, and before the bridge starts,
    // so the SDK's messages have somewhere to go.
    native_receivers::add(receiver, &QuilloSDKCallback::onMessage);

    const auto text = readConfig(paths::assetsDir() / kConfigFile);
    log::debug("config load finish and callback");
    initWithConfigText(text);
}

void QuilloSDK::initWithConfigText(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        log::debug("QuilloSDK fail to get any config from file or code");
        return;
    }
    const Json config = Json::parse(*text, nullptr, false);
    const auto flag = config.is_object() ? config.find("debug") : config.end();
    // Only a JSON true switches debugging on; 1, "true" or a text that does not parse leaves it
    // off. This overwrites an earlier setDebug().
    debug_ = flag != config.end() && flag->is_boolean() && flag->get<bool>();
    // The bridge gets the raw text, even when the parse above failed.
    QuilloSDKBridgeFactory::bridge().initWithConfig(*text);
    hasInit_ = true;
}

void QuilloSDK::onApplicationPause(bool paused) {
    if (!hasInit_) return;
    if (paused) {
        QuilloSDKBridgeFactory::bridge().onPause();
    } else {
        QuilloSDKBridgeFactory::bridge().onResume();
    }
}

void QuilloSDK::setAttributionInfoListener(AttributionHelper::Listener callback) {
    AttributionHelper::instance().setAttributionInfoListener(std::move(callback));
}

StaticInfo QuilloSDK::getStaticInfo() {
    return QuilloSDKBridgeFactory::bridge().getStaticInfo();
}

void QuilloSDK::log(std::string_view eventName, const std::optional<Json>& params) {
    QuilloSDKBridgeFactory::bridge().log(eventName, params);
}

void resetQuilloSdk() {
    // The ad front holds a plain reference to the bridge, so it is dropped before the bridge is.
    // References taken from instance() earlier are invalid afterwards.
    host().reset();
    QuilloSDKAd::reset();
    AttributionHelper::reset();
    native_receivers::clear();
    QuilloSDKBridgeFactory::reset();
}

}  // namespace slots
