/*
 * Holds the single reward service and takes it from creation to an open or closed state. Create
 * builds the object and its first managers, Init starts loading the configuration, and
 * onConfigLoaded turns the answer into a status and calls one of the two stored callbacks if it is
 * set. The pop rules exist only after a successful configuration.
 */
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

std::string RdmSdk::RULE_URL() {
    return RdmBase::BaseUrl() + "/mulitConfigV2_1";
}
std::string RdmSdk::CASH_URL() {
    return RdmBase::BaseUrl() + "/submitV2_1";
}
std::string RdmSdk::TIME_UTL() {
    return RdmBase::BaseUrl() + "/timestamp";
}

RdmSdk::RdmSdk() = default;
RdmSdk::~RdmSdk() = default;

RdmSdk& RdmSdk::Create() {
    auto& sdk = instance();
    if (sdk) {
        RdmBase::Log("rdm:object exists!");
        return *sdk;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    sdk.reset(new RdmSdk());
    sdk->rdmCallbackManager = std::make_unique<RdmCallbackManager>(*sdk);
    sdk->achievementManager = std::make_unique<RdmAchievementManager>(sdk->owner_);
    return *sdk;
}

RdmSdk* RdmSdk::GetInstance() {
    return instance().get();
}

void RdmSdk::Destroy() {
    instance().reset();
    status_ = RdmStatus::NOT_INIT;
}

void RdmSdk::Init(const InitInfo& info, OpenRdmSuccess onSuccess, OpenRdmFail onFail) {
    // Callbacks are replaced even on a repeated Init, so a load still running reports to the
    // latest pair; once it has reported, a repeated call triggers neither.
    openRdmSuccess = std::move(onSuccess);
    openRdmFail = std::move(onFail);
    if (hasInit) return;
    initInfo = info;
    RdmBase::Log("rdm:init the sdk object!");
    hasInit = true;
    status_ = RdmStatus::INITING;
    configManager_ = std::make_unique<RdmConfigManager>(
        owner_, [this](std::shared_ptr<const RdmConfig> config) { onConfigLoaded(std::move(config)); },
        initInfo);
    configManager_->LoadConfig();
}

void RdmSdk::onConfigLoaded(std::shared_ptr<const RdmConfig> config) {
    // Null means no configuration was obtained; nothing is uploaded then, unlike for a
    // configuration that arrived with isSuccess false.
    if (!config) {
        status_ = RdmStatus::RDM_CLOSE;
        if (openRdmFail) openRdmFail("did not pass the rule");
        return;
    }
    rdmConfig = config;
    UploadLog("rdm_open",
              Json{{"rdm_sdk_version", std::string(RDM_SDK_VERSION)},
                   {"is_open", config->isSuccess ? "True" : "False"},
                   {"open_times", std::to_string(RdmStore::GetInt(RdmAchievementManager::OPEN_TIMES, 0))}});
    if (!config->isSuccess) {
        status_ = RdmStatus::RDM_CLOSE;
        if (openRdmFail) openRdmFail("did not pass the rule");
        return;
    }
    // Built before the status turns to RDM_OPEN, so whoever sees the open status finds the rules
    // in place.
    rdmPopManager = std::make_unique<RdmPopManager>(*config);
    status_ = RdmStatus::RDM_OPEN;
    // Cash-outs an earlier run sent without hearing the answer are settled before anything else.
    rdmCallbackManager->settleUnsettled();
    if (openRdmSuccess) openRdmSuccess(config);
    // Gathered after openRdmSuccess, so keys the callback registered are included.
    OrderedJson archieves = OrderedJson::object();
    for (const auto& [key, value] : RdmStore::GetAll()) archieves[key] = value;
    UploadLog("rdm_status", Json{{"archieves", archieves.dump()}});
}

void RdmSdk::UploadLog(std::string_view eventName, const Json& parameters) {
    QuilloSDK::Log(eventName, parameters);
}

}  // namespace slots
