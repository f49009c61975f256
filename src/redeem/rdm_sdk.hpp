#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/core/owner.hpp"
#include "redeem/init_info.hpp"
#include "redeem/rdm_achievement_manager.hpp"
#include "redeem/rdm_callback_manager.hpp"
#include "redeem/rdm_config.hpp"
#include "redeem/rdm_config_manager.hpp"
#include "redeem/rdm_pop_manager.hpp"
#include "redeem/rdm_status.hpp"

namespace slots {

// The reward service: one per run, created at start-up and kept across scenes. The rest of the game
// reaches it through RdmApi.
class RdmSdk {
  public:
    using OpenRdmSuccess = std::function<void(std::shared_ptr<const RdmConfig> config)>;
    using OpenRdmFail = std::function<void(const std::string& reason)>;

    static constexpr std::string_view kRdmSdkVersion = "rdmv2-v0.2.1";
    [[nodiscard]] static std::string ruleUrl();
    [[nodiscard]] static std::string cashUrl();
    [[nodiscard]] static std::string timeUtl();

    // Creates the service unless it exists (then logs and keeps the existing one).
    static RdmSdk& create();
    [[nodiscard]] static RdmSdk* getInstance();
    // Ends the service and its requests (end of the run; each test starts from here).
    static void destroy();

    [[nodiscard]] static RdmStatus rdmStatus() { return status_; }

    void init(const InitInfo& info, OpenRdmSuccess onSuccess, OpenRdmFail onFail);
    static void uploadLog(std::string_view eventName, const Json& parameters);

    [[nodiscard]] const Owner& host() const { return owner_; }

    InitInfo initInfo;
    std::shared_ptr<const RdmConfig> rdmConfig;
    bool hasInit = false;
    std::unique_ptr<RdmCallbackManager> rdmCallbackManager;
    std::unique_ptr<RdmAchievementManager> achievementManager;
    std::unique_ptr<RdmPopManager> rdmPopManager;
    OpenRdmSuccess openRdmSuccess;
    OpenRdmFail openRdmFail;

    RdmSdk(const RdmSdk&) = delete;
    RdmSdk& operator=(const RdmSdk&) = delete;
    ~RdmSdk();

  private:
    RdmSdk();
    void onConfigLoaded(std::shared_ptr<const RdmConfig> config);

    static inline RdmStatus status_ = RdmStatus::NotInit;
    std::unique_ptr<RdmConfigManager> configManager_;
    Owner owner_;  // last: goes first, so no answer reaches a half-destroyed service
};

}  // namespace slots
