/*
 * Holds the single reward service and takes it from creation to an open or closed state. After
 * create, init starts loading the configuration, and onConfigLoaded receives the result, builds
 * the pop rules if it passed and calls one of the two stored callbacks. The status is static, so
 * it can be read even when no service exists.
 */
#include "redeem/redeem_sdk.hpp"

#include "platform/sdk/quillo_sdk.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_store.hpp"

namespace slots {

namespace {
std::unique_ptr<RedeemSdk>& instance() {
    static std::unique_ptr<RedeemSdk> sdk;
    return sdk;
}
}  // namespace

std::string RedeemSdk::ruleUrl() {
    return RedeemBase::baseUrl() + "/mulitConfigV2_1";
}
std::string RedeemSdk::cashUrl() {
    return RedeemBase::baseUrl() + "/submitV2_1";
}
std::string RedeemSdk::timeUrl() {
    return RedeemBase::baseUrl() + "/timestamp";
}

RedeemSdk::RedeemSdk() = default;
RedeemSdk::~RedeemSdk() = default;

RedeemSdk& RedeemSdk::create() {
    auto& sdk = instance();
    if (sdk) {
        RedeemBase::log("rdm:object exists!");
        return *sdk;
    }
    // The object has to exist before its two managers, since one is given a reference to it and
    // the other its owner_.
    sdk.reset(new RedeemSdk());
    sdk->rdmCallbackManager = std::make_unique<RedeemCallbackManager>(*sdk);
    sdk->achievementManager = std::make_unique<RedeemAchievementManager>(sdk->owner_);
    return *sdk;
}

RedeemSdk* RedeemSdk::getInstance() {
    return instance().get();
}

void RedeemSdk::destroy() {
    instance().reset();
    // The status does not go away with the object, so it is put back by hand for the next create.
    status_ = RedeemStatus::NotInit;
}

void RedeemSdk::init(const InitInfo& info, OpenRedeemSuccess onSuccess, OpenRedeemFail onFail) {
    openRdmSuccess = std::move(onSuccess);
    openRdmFail = std::move(onFail);
    // A repeated call only swaps the callbacks; the first initInfo and the load already started
    // are kept.
    if (hasInit) return;
    initInfo = info;
    RedeemBase::log("rdm:init the sdk object!");
    hasInit = true;
    // Set before loadConfig, so that an answer arriving within that call is not overwritten by
    // Initializing.
    status_ = RedeemStatus::Initializing;
    configManager_ = std::make_unique<RedeemConfigManager>(
        owner_, [this](std::shared_ptr<const RedeemConfig> config) { onConfigLoaded(std::move(config)); },
        initInfo);
    configManager_->loadConfig();
}

void RedeemSdk::onConfigLoaded(std::shared_ptr<const RedeemConfig> config) {
    if (!config) {
        status_ = RedeemStatus::Closed;
        if (openRdmFail) openRdmFail("did not pass the rule");
        return;
    }
    rdmConfig = config;
    // Sent for a refused configuration as well as a passed one, but not when none was loaded.
    uploadLog("rdm_open",
              Json{{"rdm_sdk_version", std::string(kRedeemSdkVersion)},
                   {"is_open", config->isSuccess ? "True" : "False"},
                   {"open_times", std::to_string(RedeemStore::getInt(RedeemAchievementManager::kOpenTimes, 0))}});
    if (!config->isSuccess) {
        status_ = RedeemStatus::Closed;
        if (openRdmFail) openRdmFail("did not pass the rule");
        return;
    }
    // The rules are in place before the status says Open, so whoever sees Open through this path
    // finds them built.
    rdmPopManager = std::make_unique<RedeemPopManager>(*config);
    status_ = RedeemStatus::Open;
    // Cash-outs an earlier run sent without hearing the answer are settled before anything else.
    rdmCallbackManager->settleUnsettled();
    if (openRdmSuccess) openRdmSuccess(config);
    OrderedJson archieves = OrderedJson::object();
    for (const auto& [key, value] : RedeemStore::getAll()) archieves[key] = value;
    uploadLog("rdm_status", Json{{"archieves", archieves.dump()}});
}

void RedeemSdk::uploadLog(std::string_view eventName, const Json& parameters) {
    QuilloSDK::log(eventName, parameters);
}

}  // namespace slots
