/*
 * Follows a message of the native SDK from its JSON text to the listener that hears of it. The
 * first cases parse texts into records: a field that cannot be read stays empty and the rest are
 * kept. The later ones send messages by name through QuilloSDKCallback::onMessage, which parses
 * the payload and calls the matching method of the listener registered with QuilloSDKAd.
 * Attribution takes another path, through AttributionHelper to a listener that is called once.
 * Listeners and attribution are shared by the process, so the fixture resets them around each
 * case.
 */
#include "platform/sdk/quillo_payloads.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/attribution_helper.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_ad.hpp"
#include "platform/sdk/quillo_sdk_callback.hpp"
#include "support/case_name.hpp"

namespace slots {
namespace {

// Reads one complete text for each of the four record types, the nested callbackInfo included.
TEST(QuilloPayloads, ReadsWellFormedRecords) {
    const auto ad = QuilloAdCallbackInfo::parse(
        R"({"unitId":"u1","callbackInfo":{"network":"n","placementId":"p","adsourceId":"a"}})");
    EXPECT_EQ(ad.unitId, "u1");
    EXPECT_EQ(ad.callbackInfo.network, "n");
    EXPECT_EQ(ad.callbackInfo.placementId, "p");
    EXPECT_EQ(ad.callbackInfo.adsourceId, "a");

    const auto fail = QuilloAdCallbackFailInfo::parse(R"({"unitId":"u2","code":"204","message":"no fill"})");
    EXPECT_EQ(fail.code, "204");
    EXPECT_EQ(fail.message, "no fill");

    const auto attribution = AttributionInfo::parse(
        R"({"attrid":"x","network":"Organic","campaign":"c","adgroup":"g","creative":"k"})");
    EXPECT_EQ(attribution.network, "Organic");
    EXPECT_EQ(attribution.creative, "k");

    // The keys are those of the native side and do not all match the member names: android_id
    // fills androidId.
    const auto info =
        StaticInfo::parse(R"({"gameName":"LuckyReels","android_id":"a-1","systemVersion":"14"})");
    EXPECT_EQ(info.gameName, "LuckyReels");
    EXPECT_EQ(info.androidId, "a-1");
    EXPECT_EQ(info.systemVersion, "14");
}

TEST(QuilloPayloads, RecordsSurviveTheirOwnJson) {
    StaticInfo info;
    info.gameName = "g";
    info.sessionId = "s";
    info.network = "wifi";
    // Compares the JSON before and after the round trip, so a key that is written under one name
    // and read under another loses its value and shows up for the fields set here.
    EXPECT_EQ(StaticInfo::parse(info.toJson().dump()).toJson(), info.toJson());

    // The quotes inside the message have to be escaped when written, or the text could not be read
    // back.
    const QuilloAdCallbackFailInfo fail{.unitId = "u", .code = "-1", .message = "m \"quoted\""};
    EXPECT_EQ(QuilloAdCallbackFailInfo::parse(fail.toJson().dump()).message, "m \"quoted\"");
}

TEST(QuilloPayloads, NumericCodesAreKeptAsText) {
    // The code arrives here as a number, while the record holds text: 204 becomes "204" instead of
    // being dropped as a wrong type.
    EXPECT_EQ(QuilloAdCallbackFailInfo::parse(R"({"code":204,"message":"x"})").code, "204");
}

// One unreadable payload; its name becomes part of the name of the test case.
struct BadPayload {
    const char* name;
    const char* text;
};

// Has no state of its own; it only carries the payload to the test below.
class QuilloPayloadsBadInput : public ::testing::TestWithParam<BadPayload> {};

TEST_P(QuilloPayloadsBadInput, ReadsAsEmptyFieldsWithoutThrowing) {
    const std::string text = GetParam().text;
    // Declared outside the block below, so that the fields can still be checked after it. Each
    // text goes through all four parsers, whichever record it resembles.
    QuilloAdCallbackInfo ad;
    QuilloAdCallbackFailInfo fail;
    AttributionInfo attribution;
    StaticInfo info;
    ASSERT_NO_THROW({
        ad = QuilloAdCallbackInfo::parse(text);
        fail = QuilloAdCallbackFailInfo::parse(text);
        attribution = AttributionInfo::parse(text);
        info = StaticInfo::parse(text);
    });
    // Holds for the truncated payload too, although its "unitId":"u" is complete before the cut: a
    // text that does not parse as a whole gives nothing.
    EXPECT_EQ(ad.unitId, "");
    EXPECT_EQ(ad.callbackInfo.network, "");
    EXPECT_EQ(fail.message, "");
    EXPECT_EQ(attribution.network, "");
    EXPECT_EQ(info.gameName, "");
}

// Three kinds of bad input: texts that are not JSON, valid JSON that is not an object, and objects
// whose known keys hold objects, lists or text in the wrong place. A plain number is not among the
// wrong field types, because it is read as text.
INSTANTIATE_TEST_SUITE_P(
    Garbage, QuilloPayloadsBadInput,
    ::testing::Values(
        BadPayload{"empty", ""}, BadPayload{"notJson", "onReward!"},
        BadPayload{"truncated", R"({"unitId":"u","callbackInfo":{"net)"},
        BadPayload{"array", R"(["unitId","u"])"}, BadPayload{"string", R"("unitId")"},
        BadPayload{"number", "42"}, BadPayload{"null", "null"},
        BadPayload{"wrongTypes", R"({"unitId":{"a":1},"callbackInfo":[1,2],"message":[],"network":{},)"
                                 R"("gameName":[true]})"},
        BadPayload{"callbackInfoText", R"({"callbackInfo":"network"})"},
        BadPayload{"nestedWrongTypes", R"({"callbackInfo":{"network":["n"],"placementId":{}}})"},
        BadPayload{"binary", "\x01\x02\xff\xfe{"}),
    testing::NamedCase{});

TEST(QuilloPayloads, KeepsTheGoodFieldsBesideABadOne) {
    // A list cannot become a text, so unitId stays empty; the number 5 becomes "5", and network is
    // read as usual. One bad field does not cost the others.
    const auto ad =
        QuilloAdCallbackInfo::parse(R"({"unitId":["x"],"callbackInfo":{"network":"n","adsourceId":5}})");
    EXPECT_EQ(ad.unitId, "");
    EXPECT_EQ(ad.callbackInfo.network, "n");
    EXPECT_EQ(ad.callbackInfo.adsourceId, "5");
}

// Records every listener call, in order.
class RecordingListener final : public QuilloSDKInterstitialAdListener,
                                public QuilloSDKRewardedVideoListener,
                                public QuilloSDKBannerAdListener {
  public:
    // One entry for each call: a short word for the method, then the unit id. The letter i, r or b
    // tells which of the three interfaces was called.
    std::vector<std::string> calls;

    void onInterstitialAdShow(const std::string& u, const CallbackInfo&) override {
        calls.push_back("iShow " + u);
    }
    void onInterstitialAdClose(const std::string& u, const CallbackInfo&) override {
        calls.push_back("iClose " + u);
    }
    void onInterstitialAdClick(const std::string& u, const CallbackInfo&) override {
        calls.push_back("iClick " + u);
    }
    void onRewardedVideoAdPlayStart(const std::string& u, const CallbackInfo&) override {
        calls.push_back("rStart " + u);
    }
    // A failure brings a code and a message in place of the callback info, and both go into the
    // entry.
    void onRewardedVideoAdPlayFail(const std::string& u, const std::string& code,
                                   const std::string& m) override {
        calls.push_back("rFail " + u + " " + code + " " + m);
    }
    void onRewardedVideoAdPlayClosed(const std::string& u, const CallbackInfo&) override {
        calls.push_back("rClosed " + u);
    }
    void onRewardedVideoAdPlayClicked(const std::string& u, const CallbackInfo&) override {
        calls.push_back("rClick " + u);
    }
    // Adds the placement id, which shows that the nested callback info reaches the listener as
    // well. With an empty id the entry still begins with "reward ".
    void onReward(const std::string& u, const CallbackInfo& i) override {
        calls.push_back("reward " + u + " " + i.placementId);
    }
    void onAdImpress(const std::string& u, const CallbackInfo&) override { calls.push_back("bImpress " + u); }
    void onAdClick(const std::string& u, const CallbackInfo&) override { calls.push_back("bClick " + u); }
};

// Resets before each case as well as after it, so listeners or attribution left by other tests in
// the process cannot change the result.
class QuilloSDKCallbackTest : public ::testing::Test {
  protected:
    void SetUp() override { resetQuilloSdk(); }
    void TearDown() override { resetQuilloSdk(); }

    // A step of its own and not part of SetUp, because some cases send messages while nobody
    // listens. One object is registered in all three roles, so a message sent to the wrong role is
    // recorded too.
    void listen() {
        auto& ad = QuilloSDKAd::instance();
        ad.setQuilloSdkInterstitialAdListener(listener_);
        ad.setQuilloSdkRewardedVideoListener(listener_);
        ad.setQuilloSdkBannerAdListener(listener_);
    }

    std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
};

TEST_F(QuilloSDKCallbackTest, RoutesEachMessageToItsListenerMethod) {
    listen();
    const std::string info = R"({"unitId":"u","callbackInfo":{"placementId":"test"}})";
    // Pairs each message name with the single entry it must cause. The failure has its own
    // payload, as it carries a code and a message.
    const struct {
        const char* message;
        std::string payload;
        std::string call;
    } cases[] = {
        {"onAdImpress", info, "bImpress u"},
        {"onAdClick", info, "bClick u"},
        {"onInterstitialAdShow", info, "iShow u"},
        {"onInterstitialAdClose", info, "iClose u"},
        {"onInterstitialAdClick", info, "iClick u"},
        {"onRewardedVideoAdPlayStart", info, "rStart u"},
        {"onRewardedVideoAdPlayClosed", info, "rClosed u"},
        {"onRewardedVideoAdPlayClicked", info, "rClick u"},
        {"onReward", info, "reward u test"},
        {"onRewardedVideoAdPlayFail", R"({"unitId":"u","code":"3","message":"boom"})", "rFail u 3 boom"},
    };
    for (const auto& c : cases) {
        // Starts each message with an empty list, so the comparison also catches a message that
        // calls two methods.
        listener_->calls.clear();
        QuilloSDKCallback::onMessage(c.message, c.payload);
        EXPECT_EQ(listener_->calls, std::vector<std::string>{c.call}) << c.message;
    }
}

TEST_F(QuilloSDKCallbackTest, AWatchedAdStillCountsWhenItsPayloadIsGarbage) {
    listen();
    // The reward must be reported whatever the payload holds, or a player would watch an ad for
    // nothing.
    for (const char* garbage : {"", "}{", "[1]", R"({"unitId":7})"}) {
        listener_->calls.clear();
        QuilloSDKCallback::onMessage("onReward", garbage);
        // Stops the case here when no call came, since the next line reads the first entry.
        ASSERT_EQ(listener_->calls.size(), 1u) << garbage;
        // Only the beginning is compared, because the unit id after it depends on what could be
        // read from the payload.
        EXPECT_TRUE(listener_->calls[0].starts_with("reward ")) << garbage;
    }
}

TEST_F(QuilloSDKCallbackTest, DropsMessagesWithoutListenerAndUnknownMessages) {
    // No listener is registered yet, so these two have nowhere to go; the second also has a
    // payload that is not JSON.
    EXPECT_NO_THROW(QuilloSDKCallback::onMessage("onReward", R"({"unitId":"u"})"));
    EXPECT_NO_THROW(QuilloSDKCallback::onMessage("onRewardedVideoAdPlayFail", "x"));
    listen();
    // Now there is a listener, so an empty list shows that the unknown name is dropped and not
    // passed to some default method.
    QuilloSDKCallback::onMessage("onSomethingNew", "{}");
    EXPECT_TRUE(listener_->calls.empty());
}

TEST_F(QuilloSDKCallbackTest, AListenerThatIsGoneIsNotCalled) {
    listen();
    // The listener goes away without being unregistered, and the next message must pass without an
    // exception.
    listener_.reset();
    EXPECT_NO_THROW(QuilloSDKCallback::onMessage("onReward", "{}"));
}

TEST_F(QuilloSDKCallbackTest, AttributionReachesTheStartUpListenerOnce) {
    std::vector<std::string> delivered;
    // Comes before anyone listens, so it is kept and handed over when the listener is set on the
    // next line.
    QuilloSDKCallback::onMessage("setAttributionInfo", R"({"network":"first"})");
    QuilloSDK::setAttributionInfoListener([&](const AttributionInfo& i) { delivered.push_back(i.network); });
    // Replaces the stored info, but the listener has had its one call: it heard only "first",
    // while the helper now holds "second".
    QuilloSDKCallback::onMessage("setAttributionInfo", R"({"network":"second"})");
    EXPECT_EQ(delivered, std::vector<std::string>{"first"});
    EXPECT_EQ(AttributionHelper::instance().info()->network, "second");
}

TEST_F(QuilloSDKCallbackTest, AttributionWaitsForTheInfoWhenTheListenerComesFirst) {
    int calls = 0;
    QuilloSDK::setAttributionInfoListener([&](const AttributionInfo&) { ++calls; });
    EXPECT_EQ(calls, 0);
    // Text that cannot be parsed still counts as the arrival of attribution, so code waiting for
    // it at start-up is not left hanging.
    QuilloSDKCallback::onMessage("setAttributionInfo", "not json");
    EXPECT_EQ(calls, 1);
    // The info is already there, but its one delivery is spent. This listener would add 10, so a
    // count of 1 shows that neither listener is called again.
    QuilloSDK::setAttributionInfoListener([&](const AttributionInfo&) { calls += 10; });
    QuilloSDKCallback::onMessage("setAttributionInfo", "{}");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace slots
