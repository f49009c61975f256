#include "redeem/rdm_config_manager.hpp"

#include "platform/core/json.hpp"
#include "platform/core/scheduler.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_sdk.hpp"

namespace slots {

RdmConfigManager::RdmConfigManager(const Owner& host, LoadConfigFinish loadConfigFinish, InitInfo initInfo)
    : host_(host), loadConfigFinish_(std::move(loadConfigFinish)), initInfo_(std::move(initInfo)) {}

void RdmConfigManager::loadConfig() {
    OrderedJson request;
    request["gameId"] = initInfo_.gameId;
    request["system"] = initInfo_.system;
    request["packageName"] = initInfo_.packageName;
    request["deviceId"] = initInfo_.deviceId;
    request["idfa"] = initInfo_.idfa;
    request["channel"] = initInfo_.channel;
    request["appVersion"] = initInfo_.appVersion;
    const std::string body = request.dump();
    const std::string url = RdmSdk::ruleUrl();
    RdmBase::log("read to send " + url + " " + body);

    RdmBase::httpPostJson(
        host_, url, body, RdmBase::transportKey(),
        [this](const std::optional<std::string>& text) {
            auto config = text ? RdmConfig::parse(*text) : nullptr;
            if (!config) {
                loadFromFile();
                return;
            }
            RdmBase::log("save config to file " + std::string(kFileName));
            if (!RdmBase::saveFile(std::string(kFileName), *text)) {
                RdmBase::log("the configuration could not be saved; the earlier copy stays");
            }
            finish(std::move(config));
        },
        [this](long code, const std::string& error) {
            RdmBase::log("load http config error" + std::to_string(code) + " " + error);
            loadFromFile();
        });
}

void RdmConfigManager::loadFromFile() {
    RdmBase::log("load config from file " + std::string(kFileName));
    const auto text = RdmBase::loadFile(std::string(kFileName));
    if (!text) {
        RdmBase::log("load from file error");
        retry();
        return;
    }
    auto config = RdmConfig::parse(*text);
    if (!config) {
        RdmBase::log("parse file error");
        retry();
        return;
    }
    RdmBase::log("load from file success");
    finish(std::move(config));
}

void RdmConfigManager::retry() {
    tryTimes -= 1;
    RdmBase::log("wait " + std::to_string(waitSeconds) + " seconds and try again. try times " +
                 std::to_string(tryTimes));
    if (tryTimes >= 1) {
        scheduler().after(host_, waitSeconds, [this] { loadConfig(); });
        return;
    }
    RdmBase::log("load config fail with try all times");
    finish(nullptr);
}

void RdmConfigManager::finish(std::shared_ptr<const RdmConfig> config) {
    // The callback runs at most once; a result from a later load is dropped.
    if (finished_) return;
    finished_ = true;
    if (loadConfigFinish_) loadConfigFinish_(std::move(config));
}

}  // namespace slots
