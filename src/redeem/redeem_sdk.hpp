#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/core/owner.hpp"
#include "redeem/init_info.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_callback_manager.hpp"
#include "redeem/redeem_config.hpp"
#include "redeem/redeem_config_manager.hpp"
#include "redeem/redeem_pop_manager.hpp"
#include "redeem/redeem_status.hpp"

namespace slots {

// The reward service: one per run, created at start-up and kept across scenes. The rest of the game
// reaches it through RedeemApi.
class RedeemSdk {
  public:
    using OpenRedeemSuccess = std::function<void(std::shared_ptr<const RedeemConfig> config)>;
    using OpenRedeemFail = std::function<void(const std::string& reason)>;

    static constexpr std::string_view kRedeemSdkVersion = "rdmv2-v0.2.1";
    [[nodiscard]] static std::string ruleUrl();
    [[nodiscard]] static std::string cashUrl();
    [[nodiscard]] static std::string timeUrl();

    // Creates the service unless it exists (then logs and keeps the existing one).
    static RedeemSdk& create();
    [[nodiscard]] static RedeemSdk* getInstance();
    // Ends the service and its requests (end of the run; each test starts from here).
    static void destroy();

    [[nodiscard]] static RedeemStatus rdmStatus() { return status_; }

    void init(const InitInfo& info, OpenRedeemSuccess onSuccess, OpenRedeemFail onFail);
    static void uploadLog(std::string_view eventName, const Json& parameters);

    [[nodiscard]] const Owner& host() const { return owner_; }

    InitInfo initInfo;
    std::shared_ptr<const RedeemConfig> rdmConfig;
    bool hasInit = false;
    std::unique_ptr<RedeemCallbackManager> rdmCallbackManager;
    std::unique_ptr<RedeemAchievementManager> achievementManager;
    std::unique_ptr<RedeemPopManager> rdmPopManager;
    OpenRedeemSuccess openRdmSuccess;
    OpenRedeemFail openRdmFail;

    RedeemSdk(const RedeemSdk&) = delete;
    RedeemSdk& operator=(const RedeemSdk&) = delete;
    ~RedeemSdk();

  private:
    RedeemSdk();
    void onConfigLoaded(std::shared_ptr<const RedeemConfig> config);

    static inline RedeemStatus status_ = RedeemStatus::NotInit;
    std::unique_ptr<RedeemConfigManager> configManager_;
    Owner owner_;  // last: goes first, so no answer reaches a half-destroyed service
};

}  // namespace slots
