#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_sdk.hpp"
#include "redeem/server_time_helper.hpp"

namespace slots::testing {

inline constexpr const char* kTestKey = "0123456789abcdef";

// A fresh world for the reward service: stores in memory, a private data directory, settings that
// point at `baseUrl`, clocks at zero and no service yet.
class RedeemTestEnv {
  public:
    explicit RedeemTestEnv(std::string baseUrl = "http://rdm.test") {
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        dataDir = std::filesystem::temp_directory_path() /
                  ("slots-redeem-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir);
        paths::setDataDir(dataDir);
        Settings s;
        s.redeemBaseUrl = std::move(baseUrl);
        s.redeemTransportKey = kTestKey;
        s.identifier = "com.luckyreels.slots";
        installSettings(s);
        RedeemSdk::destroy();
        ServerTimeHelper::reset();
        scheduler().clear();
        gameClock().reset();
        gameRandom().reseed(1234);
    }
    ~RedeemTestEnv() {
        RedeemSdk::destroy();
        ServerTimeHelper::reset();
        scheduler().clear();
        installHttpClient(nullptr);
        RedeemBase::resetTimeouts();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    RedeemTestEnv(const RedeemTestEnv&) = delete;
    RedeemTestEnv& operator=(const RedeemTestEnv&) = delete;

    // Points the service at another server (the next request goes there).
    static void pointAt(const std::string& baseUrl) {
        Settings s = settings();
        s.redeemBaseUrl = baseUrl;
        installSettings(s);
    }

    std::filesystem::path dataDir;
};

// The scripted client, installed for the test's life.
inline ScriptedHttpClient& installScriptedHttp() {
    auto client = std::make_unique<ScriptedHttpClient>();
    auto& ref = *client;
    installHttpClient(std::move(client));
    return ref;
}

}  // namespace slots::testing
