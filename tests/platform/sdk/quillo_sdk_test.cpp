/*
 * Tests QuilloSDK and its bridge against a RecordingPlatform, which keeps the name and arguments
 * of each call and returns the answers a case has set. init() reads QuilloSDKConfig.json from the
 * assets directory, which the fixture points at a temporary one, and hands its text to the
 * platform. Messages the other way come in through a native receiver that init() registers. The
 * SDK, the platform and the assets directory are shared by the process, so the fixture puts them
 * in place before each case and undoes that afterwards.
 */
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

// Starts each case with an uninitialised SDK and without a configuration file; a case that needs
// one writes it before calling init().
class QuilloSDKTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetQuilloSdk();
        // Installed after the reset, so that the reset cannot take it away again.
        QuilloSDKBridgeFactory::setPlatform(platform_);
        dir_ = std::filesystem::temp_directory_path() /
              ("quillo_sdk_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        paths::setAssetsDir(dir_);
    }
    void TearDown() override {
        resetQuilloSdk();
        // Points back to the real assets before the temporary directory is removed, so later tests
        // in the process do not look in a deleted one.
        paths::setAssetsDir(SLOTS_ASSETS_DIR);
        std::filesystem::remove_all(dir_);
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before init() reads it. A second call replaces the first text.
    void writeConfig(const std::string& text) { std::ofstream(dir_ / "QuilloSDKConfig.json") << text; }

    std::shared_ptr<RecordingPlatform> platform_ = std::make_shared<RecordingPlatform>();
    std::filesystem::path dir_;
};

TEST_F(QuilloSDKTest, BridgeOperationsCallThePlatformMethodsByName) {
    auto& bridge = QuilloSDKBridgeFactory::bridge();
    // Method names and argument lists are the contract with the native side. The banner position
    // travels as a number, 1 for the bottom and 0 for the top.
    const struct {
        std::function<void()> operation;
        const char* method;
        Json args;
    } cases[] = {
        {[&] { bridge.onResume(); }, "onResume", Json::array()},
        {[&] { bridge.onPause(); }, "onPause", Json::array()},
        {[&] { (void)bridge.hasInterstitial(); }, "hasInterstitial", Json::array()},
        {[&] { bridge.showInterstitial("test"); }, "showInterstitial", Json::array({"test"})},
        {[&] { (void)bridge.hasReward(); }, "hasReward", Json::array()},
        {[&] { bridge.showReward("test"); }, "showReward", Json::array({"test"})},
        {[&] { bridge.showOrReShowBanner(BannerPos::Bottom); }, "showOrReShowBanner", Json::array({1})},
        {[&] { bridge.showOrReShowBanner(BannerPos::Top); }, "showOrReShowBanner", Json::array({0})},
        {[&] { bridge.hideBanner(); }, "hideBanner", Json::array()},
        {[&] { (void)bridge.getStaticInfo(); }, "getStaticInfo", Json::array()},
    };
    for (const auto& c : cases) {
        platform_->calls.clear();
        c.operation();
        // Exactly one call for each operation; it also protects the index used on the next lines.
        ASSERT_EQ(platform_->calls.size(), 1u) << c.method;
        EXPECT_EQ(platform_->calls[0].method, c.method);
        EXPECT_EQ(platform_->calls[0].args, c.args) << c.method;
    }
}

TEST_F(QuilloSDKTest, LogSendsOneJsonTextWithEventNameAndParams) {
    QuilloSDK::log("rdm_upload", Json{{"count", 3}});
    QuilloSDK::log("rdm_ping");
    ASSERT_EQ(platform_->calls.size(), 2u);
    EXPECT_EQ(platform_->calls[0].method, "log");
    // The event goes out as one text argument. It is parsed before comparing, so the order of its
    // keys does not matter.
    EXPECT_EQ(Json::parse(platform_->calls[0].args[0].get<std::string>()),
              (Json{{"eventName", "rdm_upload"}, {"params", {{"count", 3}}}}));
    // Without parameters the key is still sent, with null as its value.
    EXPECT_EQ(Json::parse(platform_->calls[1].args[0].get<std::string>()),
              (Json{{"eventName", "rdm_ping"}, {"params", nullptr}}));
}

TEST_F(QuilloSDKTest, ReadinessAnswersThatAreNotFlagsReadAsNotReady) {
    auto& bridge = QuilloSDKBridgeFactory::bridge();
    // Values that might pass for true, such as the text "true" or the number 1, must not count:
    // only a JSON boolean says that an ad is ready.
    for (const Json& answer : {Json("true"), Json(1), Json::object(), Json(nullptr)}) {
        platform_->answers["hasReward"] = answer;
        platform_->answers["hasInterstitial"] = answer;
        EXPECT_FALSE(bridge.hasReward()) << answer.dump();
        EXPECT_FALSE(bridge.hasInterstitial()) << answer.dump();
    }
    platform_->answers["hasReward"] = true;
    EXPECT_TRUE(bridge.hasReward());
}

TEST_F(QuilloSDKTest, StaticInfoIsReadFromTheJsonAnswer) {
    auto& bridge = QuilloSDKBridgeFactory::bridge();
    platform_->answers["getStaticInfo"] = R"({"gameName":"LuckyReels","deviceid":"d-1"})";
    EXPECT_EQ(bridge.getStaticInfo().deviceid, "d-1");
    // An answer that is not a text gives a record with empty fields instead of an exception.
    platform_->answers["getStaticInfo"] = 12;
    EXPECT_EQ(bridge.getStaticInfo().deviceid, "");
}

TEST_F(QuilloSDKTest, InitHandsTheConfigurationToThePlatformAfterTheActivity) {
    writeConfig(R"({"appKey":"k"})");
    auto& sdk = QuilloSDK::instance();
    sdk.init();
    EXPECT_TRUE(sdk.hasInit());
    ASSERT_EQ(platform_->methods(), (std::vector<std::string>{"setActivity", "init"}));
    // The file's text is passed on unchanged as a single string, not as a parsed object.
    EXPECT_EQ(platform_->calls[1].args, Json::array({R"({"appKey":"k"})"}));
    EXPECT_TRUE(native_receivers::has(QuilloSDKCallback::kReceiverName));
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
        // The round before leaves the SDK initialised, so each configuration needs a fresh one,
        // with the platform installed again.
        resetQuilloSdk();
        QuilloSDKBridgeFactory::setPlatform(platform_);
        // Only a JSON true turns debug on; the text "yes" and a file that is not JSON both read as
        // off.
        writeConfig(c.config);
        QuilloSDK::instance().init();
        EXPECT_EQ(QuilloSDK::instance().debug(), c.debug);
    }
}

TEST_F(QuilloSDKTest, WithoutConfigurationTheSdkStaysUninitialisedAndPausesAreNotForwarded) {
    // Makes sure that the message found at the end was logged by this case.
    log::clearMessages();
    auto& sdk = QuilloSDK::instance();
    sdk.onApplicationPause(true);
    sdk.init();
    // init() has run but found no configuration, so pauses are held back just as before it. The
    // platform gets no call at all, not even setActivity.
    sdk.onApplicationPause(true);
    sdk.onApplicationPause(false);
    EXPECT_FALSE(sdk.hasInit());
    EXPECT_TRUE(platform_->calls.empty());
    EXPECT_NE(log::lastMessages().find("QuilloSDK fail to get any config from file or code"),
              std::string::npos);
}

TEST_F(QuilloSDKTest, PauseAndResumeAreForwardedOnceInitialised) {
    auto& sdk = QuilloSDK::instance();
    sdk.onApplicationPause(true);
    writeConfig("{}");
    sdk.init();
    // Removes the calls made by init(), leaving only the pause and the resume to compare.
    platform_->calls.clear();
    sdk.onApplicationPause(true);
    sdk.onApplicationPause(false);
    EXPECT_EQ(platform_->methods(), (std::vector<std::string>{"onPause", "onResume"}));
}

TEST_F(QuilloSDKTest, MessagesToTheReceiverAreLoggedAndHandled) {
    writeConfig("{}");
    QuilloSDK::instance().init();
    int calls = 0;
    QuilloSDK::setAttributionInfoListener([&](const AttributionInfo& i) {
        ++calls;
        // Checked inside the callback; the count below proves that the callback ran at all.
        EXPECT_EQ(i.network, "Organic");
    });
    log::clearMessages();
    // Sends by the literal receiver name, as the native side would, and covers the whole way from
    // the receiver through the callback to the listener. The result is true because init()
    // registered that name.
    EXPECT_TRUE(
        native_receivers::send("NativeInternalObject", "setAttributionInfo", R"({"network":"Organic"})"));
    EXPECT_EQ(calls, 1);
    // The log line holds the message name and the payload exactly as it arrived, before any
    // parsing.
    EXPECT_NE(log::lastMessages().find(R"(QuilloSDKCallback setAttributionInfo {"network":"Organic"})"),
              std::string::npos);
}

}  // namespace
}  // namespace slots
