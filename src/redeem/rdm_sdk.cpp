#include "redeem/rdm_sdk.hpp"

#include "platform/sdk/quillo_sdk.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_store.hpp"

namespace slots {

namespace {
std::unique_ptr<RdmSdk>& instance() {
    static std::unique_ptr<RdmSdk> sdk;
    return sdk;
}
}  // namespace

std::string RdmSdk::ruleUrl() {
    return RdmBase::baseUrl() + "/mulitConfigV2_1";
}
std::string RdmSdk::cashUrl() {
    return RdmBase::baseUrl() + "/submitV2_1";
}
std::string RdmSdk::timeUtl() {
    return RdmBase::baseUrl() + "/timestamp";
}

RdmSdk::RdmSdk() = default;
RdmSdk::~RdmSdk() = default;

RdmSdk& RdmSdk::create() {
    auto& sdk = instance();
    if (sdk) {
        RdmBase::log("rdm:object exists!");
        return *sdk;
    }
    sdk.reset(new RdmSdk());
    sdk->rdmCallbackManager = std::make_unique<RdmCallbackManager>(*sdk);
    sdk->achievementManager = std::make_unique<RdmAchievementManager>(sdk->owner_);
    return *sdk;
}

RdmSdk* RdmSdk::getInstance() {
    return instance().get();
}

void RdmSdk::destroy() {
    instance().reset();
    status_ = RdmStatus::NotInit;
}

void RdmSdk::init(const InitInfo& info, OpenRdmSuccess onSuccess, OpenRdmFail onFail) {
    openRdmSuccess = std::move(onSuccess);
    openRdmFail = std::move(onFail);
    if (hasInit) return;
    initInfo = info;
    RdmBase::log("rdm:init the sdk object!");
    hasInit = true;
    status_ = RdmStatus::INITING;
    configManager_ = std::make_unique<RdmConfigManager>(
        owner_, [this](std::shared_ptr<const RdmConfig> config) { onConfigLoaded(std::move(config)); },
        initInfo);
    configManager_->loadConfig();
}

void RdmSdk::onConfigLoaded(std::shared_ptr<const RdmConfig> config) {
    if (!config) {
        status_ = RdmStatus::RdmClose;
        if (openRdmFail) openRdmFail("did not pass the rule");
        return;
    }
    rdmConfig = config;
    uploadLog("rdm_open",
              Json{{"rdm_sdk_version", std::string(kRdmSdkVersion)},
                   {"is_open", config->isSuccess ? "True" : "False"},
                   {"open_times", std::to_string(RdmStore::getInt(RdmAchievementManager::kOpenTimes, 0))}});
    if (!config->isSuccess) {
        status_ = RdmStatus::RdmClose;
        if (openRdmFail) openRdmFail("did not pass the rule");
        return;
    }
    rdmPopManager = std::make_unique<RdmPopManager>(*config);
    status_ = RdmStatus::RdmOpen;
    // Cash-outs an earlier run sent without hearing the answer are settled before anything else.
    rdmCallbackManager->settleUnsettled();
    if (openRdmSuccess) openRdmSuccess(config);
    OrderedJson archieves = OrderedJson::object();
    for (const auto& [key, value] : RdmStore::getAll()) archieves[key] = value;
    uploadLog("rdm_status", Json{{"archieves", archieves.dump()}});
}

void RdmSdk::uploadLog(std::string_view eventName, const Json& parameters) {
    QuilloSDK::log(eventName, parameters);
}

}  // namespace slots
