#include "redeem/redeem_config_manager.hpp"

#include "platform/core/json.hpp"
#include "platform/core/scheduler.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_sdk.hpp"

namespace slots {

RedeemConfigManager::RedeemConfigManager(const Owner& host, LoadConfigFinish loadConfigFinish, InitInfo initInfo)
    : host_(host), loadConfigFinish_(std::move(loadConfigFinish)), initInfo_(std::move(initInfo)) {}

void RedeemConfigManager::loadConfig() {
    OrderedJson request;
    request["gameId"] = initInfo_.gameId;
    request["system"] = initInfo_.system;
    request["packageName"] = initInfo_.packageName;
    request["deviceId"] = initInfo_.deviceId;
    request["idfa"] = initInfo_.idfa;
    request["channel"] = initInfo_.channel;
    request["appVersion"] = initInfo_.appVersion;
    const std::string body = request.dump();
    const std::string url = RedeemSdk::ruleUrl();
    RedeemBase::log("read to send " + url + " " + body);

    RedeemBase::httpPostJson(
        host_, url, body, RedeemBase::transportKey(),
        [this](const std::optional<std::string>& text) {
            auto config = text ? RedeemConfig::parse(*text) : nullptr;
            if (!config) {
                loadFromFile();
                return;
            }
            RedeemBase::log("save config to file " + std::string(kFileName));
            if (!RedeemBase::saveFile(std::string(kFileName), *text)) {
                RedeemBase::log("the configuration could not be saved; the earlier copy stays");
            }
            finish(std::move(config));
        },
        [this](long code, const std::string& error) {
            RedeemBase::log("load http config error" + std::to_string(code) + " " + error);
            loadFromFile();
        });
}

void RedeemConfigManager::loadFromFile() {
    RedeemBase::log("load config from file " + std::string(kFileName));
    const auto text = RedeemBase::loadFile(std::string(kFileName));
    if (!text) {
        RedeemBase::log("load from file error");
        retry();
        return;
    }
    auto config = RedeemConfig::parse(*text);
    if (!config) {
        RedeemBase::log("parse file error");
        retry();
        return;
    }
    RedeemBase::log("load from file success");
    finish(std::move(config));
}

void RedeemConfigManager::retry() {
    tryTimes -= 1;
    RedeemBase::log("wait " + std::to_string(waitSeconds) + " seconds and try again. try times " +
                 std::to_string(tryTimes));
    if (tryTimes >= 1) {
        scheduler().after(host_, waitSeconds, [this] { loadConfig(); });
        return;
    }
    RedeemBase::log("load config fail with try all times");
    finish(nullptr);
}

void RedeemConfigManager::finish(std::shared_ptr<const RedeemConfig> config) {
    if (finished_) return;
    finished_ = true;
    if (loadConfigFinish_) loadConfigFinish_(std::move(config));
}

}  // namespace slots
