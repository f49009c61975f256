#include "platform/sdk/quillo_sdk.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/sdk/native_receivers.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"
#include "platform/sdk/quillo_sdk_callback.hpp"
#include "recording_platform.hpp"

namespace slots {
namespace {

using testing::RecordingPlatform;

class QuilloSDKTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetQuilloSdk();
        QuilloSDKBridgeFactory::setPlatform(platform);
        dir = std::filesystem::temp_directory_path() /
              ("quillo_sdk_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        paths::setAssetsDir(dir);
    }
    void TearDown() override {
        resetQuilloSdk();
        paths::setAssetsDir(SLOTS_ASSETS_DIR);
        std::filesystem::remove_all(dir);
    }

    void writeConfig(const std::string& text) { std::ofstream(dir / "QuilloSDKConfig.json") << text; }

    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::filesystem::path dir;
};

TEST_F(QuilloSDKTest, BridgeOperationsCallThePlatformMethodsByName) {
    auto& bridge = QuilloSDKBridgeFactory::bridge();
    const struct {
        std::function<void()> operation;
        const char* method;
        Json args;
    } cases[] = {
        {[&] { bridge.onResume(); }, "onResume", Json::array()},
        {[&] { bridge.onPause(); }, "onPause", Json::array()},
        {[&] { (void)bridge.HasInterstitial(); }, "hasInterstitial", Json::array()},
        {[&] { bridge.ShowInterstitial("test"); }, "showInterstitial", Json::array({"test"})},
        {[&] { (void)bridge.HasReward(); }, "hasReward", Json::array()},
        {[&] { bridge.ShowReward("test"); }, "showReward", Json::array({"test"})},
        {[&] { bridge.ShowOrReShowBanner(BannerPos::BOTTOM); }, "showOrReShowBanner", Json::array({1})},
        {[&] { bridge.ShowOrReShowBanner(BannerPos::TOP); }, "showOrReShowBanner", Json::array({0})},
        {[&] { bridge.HideBanner(); }, "hideBanner", Json::array()},
        {[&] { (void)bridge.GetStaticInfo(); }, "getStaticInfo", Json::array()},
    };
    for (const auto& c : cases) {
        platform->calls.clear();
        c.operation();
        ASSERT_EQ(platform->calls.size(), 1u) << c.method;
        EXPECT_EQ(platform->calls[0].method, c.method);
        EXPECT_EQ(platform->calls[0].args, c.args) << c.method;
    }
}

TEST_F(QuilloSDKTest, LogSendsOneJsonTextWithEventNameAndParams) {
    QuilloSDK::Log("rdm_upload", Json{{"count", 3}});
    QuilloSDK::Log("rdm_ping");
    ASSERT_EQ(platform->calls.size(), 2u);
    EXPECT_EQ(platform->calls[0].method, "log");
    EXPECT_EQ(Json::parse(platform->calls[0].args[0].get<std::string>()),
              (Json{{"eventName", "rdm_upload"}, {"params", {{"count", 3}}}}));
    EXPECT_EQ(Json::parse(platform->calls[1].args[0].get<std::string>()),
              (Json{{"eventName", "rdm_ping"}, {"params", nullptr}}));
}

TEST_F(QuilloSDKTest, ReadinessAnswersThatAreNotFlagsReadAsNotReady) {
    auto& bridge = QuilloSDKBridgeFactory::bridge();
    for (const Json& answer : {Json("true"), Json(1), Json::object(), Json(nullptr)}) {
        platform->answers["hasReward"] = answer;
        platform->answers["hasInterstitial"] = answer;
        EXPECT_FALSE(bridge.HasReward()) << answer.dump();
        EXPECT_FALSE(bridge.HasInterstitial()) << answer.dump();
    }
    platform->answers["hasReward"] = true;
    EXPECT_TRUE(bridge.HasReward());
}

TEST_F(QuilloSDKTest, StaticInfoIsReadFromTheJsonAnswer) {
    auto& bridge = QuilloSDKBridgeFactory::bridge();
    platform->answers["getStaticInfo"] = R"({"gameName":"LuckyReels","deviceid":"d-1"})";
    EXPECT_EQ(bridge.GetStaticInfo().deviceid, "d-1");
    platform->answers["getStaticInfo"] = 12;
    EXPECT_EQ(bridge.GetStaticInfo().deviceid, "");
}

TEST_F(QuilloSDKTest, InitHandsTheConfigurationToThePlatformAfterTheActivity) {
    writeConfig(R"({"appKey":"k"})");
    auto& sdk = QuilloSDK::instance();
    sdk.Init();
    EXPECT_TRUE(sdk.hasInit());
    ASSERT_EQ(platform->methods(), (std::vector<std::string>{"setActivity", "init"}));
    EXPECT_EQ(platform->calls[1].args, Json::array({R"({"appKey":"k"})"}));
    EXPECT_TRUE(nativeReceivers::has(QuilloSDKCallback::kReceiverName));
    EXPECT_FALSE(sdk.debug()) << "no debug flag in the configuration: off";
}

TEST_F(QuilloSDKTest, TheDebugFlagComesFromTheConfiguration) {
    struct Case {
        const char* config;
        bool debug;
    };
    for (const Case c : {Case{R"({"debug":true})", true}, Case{R"({"debug":false})", false},
                         Case{R"({"debug":"yes"})", false}, Case{"not json", false}}) {
        SCOPED_TRACE(c.config);
        resetQuilloSdk();
        QuilloSDKBridgeFactory::setPlatform(platform);
        writeConfig(c.config);
        QuilloSDK::instance().Init();
        EXPECT_EQ(QuilloSDK::instance().debug(), c.debug);
    }
}

TEST_F(QuilloSDKTest, WithoutConfigurationTheSdkStaysUninitialisedAndPausesAreNotForwarded) {
    log::clearMessages();
    auto& sdk = QuilloSDK::instance();
    sdk.onApplicationPause(true);
    sdk.Init();
    sdk.onApplicationPause(true);
    sdk.onApplicationPause(false);
    EXPECT_FALSE(sdk.hasInit());
    EXPECT_TRUE(platform->calls.empty());
    EXPECT_NE(log::lastMessages().find("QuilloSDK fail to get any config from file or code"),
              std::string::npos);
}

TEST_F(QuilloSDKTest, PauseAndResumeAreForwardedOnceInitialised) {
    auto& sdk = QuilloSDK::instance();
    sdk.onApplicationPause(true);
    writeConfig("{}");
    sdk.Init();
    platform->calls.clear();
    sdk.onApplicationPause(true);
    sdk.onApplicationPause(false);
    EXPECT_EQ(platform->methods(), (std::vector<std::string>{"onPause", "onResume"}));
}

TEST_F(QuilloSDKTest, MessagesToTheReceiverAreLoggedAndHandled) {
    writeConfig("{}");
    QuilloSDK::instance().Init();
    int calls = 0;
    QuilloSDK::SetAttributionInfoListener([&](const AttributionInfo& i) {
        ++calls;
        EXPECT_EQ(i.network, "Organic");
    });
    log::clearMessages();
    EXPECT_TRUE(
        nativeReceivers::send("NativeInternalObject", "setAttributionInfo", R"({"network":"Organic"})"));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(log::lastMessages().find(R"(QuilloSDKCallback setAttributionInfo {"network":"Organic"})"),
              std::string::npos);
}

}  // namespace
}  // namespace slots
