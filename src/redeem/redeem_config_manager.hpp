#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/owner.hpp"
#include "redeem/init_info.hpp"
#include "redeem/redeem_config.hpp"

namespace slots {

// Fetches the reward configuration: from the server, else from the copy saved after the last good
// answer, retrying the server a few times before giving up. Reports exactly once.
class RedeemConfigManager {
  public:
    using LoadConfigFinish = std::function<void(std::shared_ptr<const RedeemConfig> config)>;

    static constexpr std::string_view kFileName = "rdm_config.dat";

    RedeemConfigManager(const Owner& host, LoadConfigFinish loadConfigFinish, InitInfo initInfo);
    RedeemConfigManager(const RedeemConfigManager&) = delete;
    RedeemConfigManager& operator=(const RedeemConfigManager&) = delete;

    void loadConfig();

    int tryTimes = 3;
    int waitSeconds = 10;

  private:
    void loadFromFile();
    void retry();
    void finish(std::shared_ptr<const RedeemConfig> config);

    const Owner& host_;
    LoadConfigFinish loadConfigFinish_;
    InitInfo initInfo_;
    bool finished_ = false;
};

}  // namespace slots
