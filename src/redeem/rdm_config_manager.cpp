/*
 * Gets the reward configuration and reports it once through the finish callback. LoadConfig asks
 * the server; a readable answer is saved and delivered, and anything else goes to loadFromFile,
 * which delivers the saved copy. Only when that fails too does retry wait and start LoadConfig
 * again, until tryTimes runs out and the callback gets nullptr.
 */
#include "redeem/rdm_config_manager.hpp"

#include "platform/core/json.hpp"
#include "platform/core/scheduler.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_sdk.hpp"

namespace slots {

RdmConfigManager::RdmConfigManager(const Owner& host, LoadConfigFinish loadConfigFinish, InitInfo initInfo)
    : host_(host), loadConfigFinish_(std::move(loadConfigFinish)), initInfo_(std::move(initInfo)) {}

void RdmConfigManager::LoadConfig() {
    OrderedJson request;
    request["gameId"] = initInfo_.gameId;
    request["system"] = initInfo_.system;
    request["packageName"] = initInfo_.packageName;
    request["deviceId"] = initInfo_.deviceId;
    request["idfa"] = initInfo_.idfa;
    request["channel"] = initInfo_.channel;
    request["appVersion"] = initInfo_.appVersion;
    const std::string body = request.dump();
    const std::string url = RdmSdk::RULE_URL();
    RdmBase::Log("read to send " + url + " " + body);

    RdmBase::HttpPostJson(
        host_, url, body, RdmBase::TransportKey(),
        [this](const std::optional<std::string>& text) {
            auto config = text ? RdmConfig::Parse(*text) : nullptr;
            if (!config) {
                loadFromFile();
                return;
            }
            RdmBase::Log("save config to file " + std::string(fileName));
            // Saved only after it has parsed, so an unreadable answer cannot replace a good copy.
            // A failed save does not hold back the delivery.
            if (!RdmBase::SaveFile(std::string(fileName), *text)) {
                RdmBase::Log("the configuration could not be saved; the earlier copy stays");
            }
            finish(std::move(config));
        },
        [this](long code, const std::string& error) {
            RdmBase::Log("load http config error" + std::to_string(code) + " " + error);
            loadFromFile();
        });
}

void RdmConfigManager::loadFromFile() {
    RdmBase::Log("load config from file " + std::string(fileName));
    const auto text = RdmBase::LoadFile(std::string(fileName));
    if (!text) {
        RdmBase::Log("load from file error");
        retry();
        return;
    }
    auto config = RdmConfig::Parse(*text);
    if (!config) {
        RdmBase::Log("parse file error");
        retry();
        return;
    }
    RdmBase::Log("load from file success");
    finish(std::move(config));
}

// Counts down before testing: starting from 3, two failures each lead to a wait and a new request,
// and the third ends with nullptr.
void RdmConfigManager::retry() {
    tryTimes -= 1;
    RdmBase::Log("wait " + std::to_string(waitSeconds) + " seconds and try again. try times " +
                 std::to_string(tryTimes));
    if (tryTimes >= 1) {
        scheduler().after(host_, waitSeconds, [this] { LoadConfig(); });
        return;
    }
    RdmBase::Log("load config fail with try all times");
    finish(nullptr);
}

void RdmConfigManager::finish(std::shared_ptr<const RdmConfig> config) {
    // The callback runs at most once; a result from a later load is dropped.
    if (finished_) return;
    finished_ = true;
    if (loadConfigFinish_) loadConfigFinish_(std::move(config));
}

}  // namespace slots
