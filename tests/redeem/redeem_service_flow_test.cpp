/*
 * Drives the redeem service through RedeemApi against a scripted HTTP client and a frame loop that
 * the tests step by hand, so no test needs a network or waits in real time. The usual path is
 * start, which sends the server time and configuration requests, then an answer or failure for one
 * request, a poll that delivers it, and checks on the status, balance, saved file or callbacks.
 * Configuration and cash-out bodies are encrypted with the test key, while server time answers are
 * plain JSON. The service outlives a single call, so tests that repeat a scenario destroy it
 * between rounds. A second fixture records the events sent to the SDK.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/sdk/native_bridge_class.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_store.hpp"
#include "redeem/server_time_helper.hpp"
#include "redeem/unsettled_cash_outs.hpp"
#include "platform/store/memory_preferences.hpp"
#include "redeem/redeem_callback_manager.hpp"
#include "redeem_test_env.hpp"
#include "support/unsaved_store.hpp"

namespace slots {
namespace {

using testing::kTestKey;

// The tests rely on these details: item 0 costs 500 and item 1 costs 800, neither has conditions,
// index 2 is out of range, Amazon is absent, and the Slot1PP rule has the param 100, so its
// collect is expected to show each time.
const char* kConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"PayPal","is_float":"1",
   "item_configs":[{"item_name":"PP 500","value":"500","item_conditions":[]},
                   {"item_name":"PP 800","value":"800","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"Slot1PP"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,2"}]}}]}})";

// Builds a body the way the server does. The service reads with the same key, so tests for
// unreadable answers encrypt with another key or cut this text short.
std::string sealed(const std::string& plain) {
    return aes::encryptToBase64(kTestKey, plain).text;
}

// Turns a request body the service sent back into plain JSON text, so tests can compare its
// fields.
std::string opened(const std::string& body) {
    return aes::decryptFromBase64(kTestKey, body).text;
}

// Holds the environment, the scripted client and a record of what the init callbacks heard.
// Nothing is started by the constructor, so a test can write a saved file or change settings
// before it calls start or openService.
class RedeemServiceFlow : public ::testing::Test {
  protected:
    RedeemServiceFlow() : http_(testing::installScriptedHttp()) {}

    // Starts the service as start-up does: the object first (it asks the server time), then Init.
    void start() {
        RedeemSdk::create();
        // The configuration request leaves here, after the server time request from create. That
        // order makes it the last outstanding request right after start.
        RedeemApi::init(
            {"slots", "android", "idfa-1", "0.1.0", "device-1", "organic", "com.luckyreels.slots"},
            [this](std::shared_ptr<const RedeemConfig> config) {
                // Counting the calls, and not just noting one, would reveal a service that opens
                // twice.
                ++opens_;
                openedConfig_ = std::move(config);
            },
            [this](const std::string& reason) { failures_.push_back(reason); });
    }

    // The one request still waiting whose URL ends with `path`.
    HttpRequestId waiting(const std::string& path) {
        for (const auto& sent : http_.outstanding()) {
            if (sent.request.url.ends_with(path)) return sent.id;
        }
        // ASSERT macros need a function that returns void, so this records the failure and returns
        // an id of 0, and the test runs on as failed.
        ADD_FAILURE() << "no request waits for " << path;
        return 0;
    }
    // The newest request sent to `path`, answered or not.
    ScriptedHttpClient::Sent newest(const std::string& path) const {
        // Searches from the newest entry backwards, because repeated starts and repeated cash-outs
        // put several requests for one path into the history.
        for (auto it = http_.history().rbegin(); it != http_.history().rend(); ++it) {
            if (it->request.url.ends_with(path)) return *it;
        }
        ADD_FAILURE() << "nothing was sent to " << path;
        return {};
    }
    std::size_t sentTo(const std::string& path) const {
        std::size_t n = 0;
        // Answered and failed requests count too, so a higher number means that something new was
        // sent, and an equal one that nothing was.
        for (const auto& sent : http_.history()) n += sent.request.url.ends_with(path) ? 1 : 0;
        return n;
    }

    void answerConfig(const std::string& document) {
        // The answer reaches the service in poll, so the status must not be checked before it.
        http_.answer(waiting("/mulitConfigV2_1"), 200, sealed(document));
        http_.poll();
    }
    void failConfig() {
        http_.fail(waiting("/mulitConfigV2_1"), "Could not connect to server");
        http_.poll();
    }
    void openService() {
        start();
        answerConfig(kConfig);
        // A failed ASSERT in a helper ends the helper and not the test that called it.
        ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    }

    [[nodiscard]] std::string savedFile() const {
        // Binary mode keeps the bytes as they are on disk, so the comparison is exact. A file that
        // does not exist reads as an empty text.
        std::ifstream in(env_.dataDir / "rdm_config.dat", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeSavedFile(const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the service can read it. Earlier contents are replaced.
        std::ofstream(env_.dataDir / "rdm_config.dat", std::ios::binary) << text;
    }

    // Members are built in the order of declaration, so the environment exists before the scripted
    // client is installed and outlives the reference to it.
    testing::RedeemTestEnv env_;
    ScriptedHttpClient& http_;
    int opens_ = 0;
    std::shared_ptr<const RedeemConfig> openedConfig_;
    std::vector<std::string> failures_;
};

TEST_F(RedeemServiceFlow, GoodAnswerOpensTheServiceAndIsSavedAsSent) {
    start();
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Initializing);
    const auto request = http_.outstanding().back().request;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://rdm.test/mulitConfigV2_1");
    // The decrypted text is compared as a whole, so the order of the keys is fixed along with
    // their values. That order differs from the order of the fields handed to init.
    EXPECT_EQ(
        opened(request.body),
        R"({"gameId":"slots","system":"android","packageName":"com.luckyreels.slots","deviceId":"device-1",)"
        R"("idfa":"idfa-1","channel":"organic","appVersion":"0.1.0"})");

    answerConfig(kConfig);
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    EXPECT_EQ(opens_, 1);
    ASSERT_NE(openedConfig_, nullptr);
    // What is kept is the decrypted document, byte for byte, and not the encrypted body that
    // arrived. The temporary name must be gone once the save is complete.
    EXPECT_EQ(savedFile(), kConfig);
    EXPECT_FALSE(std::filesystem::exists(env_.dataDir / "rdm_config.dat.tmp"));
    EXPECT_EQ(RedeemApi::getAllCurrency(), std::vector<std::string>{"PayPal"});
    EXPECT_TRUE(RedeemApi::showCollectWithEvent("PayPal", "Slot1PP").canShow);
}

TEST_F(RedeemServiceFlow, FirstStartWithoutNetworkTriesThreeTimesTenSecondsApart) {
    // The service logs only while this flag is on, and the messages counted below depend on it. It
    // is switched off again at the end because the SDK object is shared by the tests.
    QuilloSDK::instance().setDebug(true);
    log::clearMessages();
    start();
    failConfig();
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Initializing);
    // The two steps straddle the ten-second delay: at 9.9 s there is still one request, at 10.1 s
    // there are two.
    frameLoop().runFor(9.9);
    EXPECT_EQ(sentTo("/mulitConfigV2_1"), 1u);
    frameLoop().runFor(0.2);
    EXPECT_EQ(sentTo("/mulitConfigV2_1"), 2u);
    failConfig();
    frameLoop().runFor(10.1);
    failConfig();
    EXPECT_EQ(sentTo("/mulitConfigV2_1"), 3u);
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Closed);
    EXPECT_EQ(failures_, std::vector<std::string>{"did not pass the rule"});
    // Once the third try has failed the service stays closed, and another 30 s bring no fourth
    // request.
    frameLoop().runFor(30);
    EXPECT_EQ(sentTo("/mulitConfigV2_1"), 3u);

    const std::string logged = log::lastMessages(200);
    std::size_t fileErrors = 0;
    // Searching on from at + 1 finds each occurrence once. With no saved file, each of the three
    // failed requests falls back to the file and logs one error.
    for (auto at = logged.find("rdm:load from file error"); at != std::string::npos;
         at = logged.find("rdm:load from file error", at + 1)) {
        ++fileErrors;
    }
    EXPECT_EQ(fileErrors, 3u);
    EXPECT_NE(logged.find("rdm:load config fail with try all times"), std::string::npos);
    EXPECT_EQ(logged.find(kTestKey), std::string::npos) << "the transport key must never be logged";
    QuilloSDK::instance().setDebug(false);
}

TEST_F(RedeemServiceFlow, ItsDiagnosticsAreWrittenOnlyWhileTheSdksDebugFlagIsOn) {
    log::clearMessages();
    for (const bool debug : {false, true}) {
        QuilloSDK::instance().setDebug(debug);
        // The text is passed without a prefix and looked for with "rdm:" in front, which the
        // logger adds.
        RedeemBase::log(debug ? "on" : "off");
    }
    QuilloSDK::instance().setDebug(false);
    const std::string logged = log::lastMessages(10);
    EXPECT_EQ(logged.find("rdm:off"), std::string::npos);
    EXPECT_NE(logged.find("rdm:on"), std::string::npos);
}

TEST_F(RedeemServiceFlow, RequestsWaitAsLongAsTheSettingsSay) {
    struct Case {
        double seconds;
        std::chrono::milliseconds post;
        std::chrono::milliseconds get;  // the server time never waits longer than 5 s
    };
    // 2.5 s lies below the limit of the server time request, so both requests use it. 30 s applies
    // in full to the configuration and is cut to 5 s for the time.
    for (const Case c : {Case{2.5, std::chrono::milliseconds(2500), std::chrono::milliseconds(2500)},
                         Case{30, std::chrono::milliseconds(30000), std::chrono::milliseconds(5000)}}) {
        SCOPED_TRACE(c.seconds);
        Settings s = settings();
        s.redeemTimeoutSeconds = c.seconds;
        installSettings(s);
        // Without this the second round would send nothing, because init on a running service only
        // replaces its callbacks.
        RedeemSdk::destroy();
        start();
        // The newest request is needed here, since requests from the round before were not
        // answered and could be found first.
        EXPECT_EQ(newest("/mulitConfigV2_1").request.totalTimeout, c.post);
        EXPECT_EQ(newest("/timestamp").request.totalTimeout, c.get);
    }
}

TEST_F(RedeemServiceFlow, SavedConfigurationIsUsedAfterOneFailedRequest) {
    writeSavedFile(kConfig);
    start();
    // An error status counts as a failed request just as a lost connection does. The saved copy
    // then opens the service at once, so there is no retry in the following 30 s.
    http_.answer(waiting("/mulitConfigV2_1"), 500, "busy");
    http_.poll();
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    frameLoop().runFor(30);
    EXPECT_EQ(sentTo("/mulitConfigV2_1"), 1u);
}

TEST_F(RedeemServiceFlow, BadAnswersAreNeitherUsedNorSaved) {
    // Each body fails at a different stage: decoding, decryption, length and schema. The cut keeps
    // 40 Base64 characters, which decode to 30 bytes and so do not make whole 16-byte AES blocks.
    const std::vector<std::pair<const char*, std::string>> answers = {
        {"not Base64", "<html>gateway</html>"},
        {"another key", aes::encryptToBase64("fedcba9876543210", kConfig).text},
        {"cut short", sealed(kConfig).substr(0, 40)},
        {"not the schema", sealed(R"({"isSuccess":true,"data":{}})")},
    };
    for (const auto& [name, body] : answers) {
        RedeemSdk::destroy();
        // Drops timers left from the round before, so a retry planned there cannot fire in this
        // one.
        scheduler().clear();
        // Written anew each round, so the check on the file below speaks for this answer alone.
        writeSavedFile(kConfig);
        start();
        http_.answer(waiting("/mulitConfigV2_1"), 200, body);
        http_.poll();
        EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open) << name << ": the saved copy is used";
        EXPECT_EQ(savedFile(), kConfig) << name;
    }
}

TEST_F(RedeemServiceFlow, UnreadableSavedFileIsIgnored) {
    writeSavedFile("{ this is not the configuration");
    start();
    failConfig();
    // An unreadable copy is treated like a missing one: the service keeps initializing and asks
    // again after ten seconds, and the good answer then overwrites the file.
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Initializing);
    frameLoop().runFor(10.1);
    answerConfig(kConfig);
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    EXPECT_EQ(savedFile(), kConfig);
}

TEST_F(RedeemServiceFlow, ShorterAnswerReplacesTheWholeSavedText) {
    // The old text is much longer than the new one. If the save wrote over it without cutting the
    // rest, the trailing spaces would still be there.
    writeSavedFile(std::string(kConfig) + std::string(4000, ' '));
    start();
    // A closed answer is valid, so it is saved as well. The failure callback hears the same reason
    // as after three failed requests, and a later collect gives the same reason as a service that
    // was never started.
    answerConfig(R"({"isSuccess":false})");
    EXPECT_EQ(savedFile(), R"({"isSuccess":false})");
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Closed);
    EXPECT_EQ(failures_, std::vector<std::string>{"did not pass the rule"});
    EXPECT_EQ(RedeemApi::showCollectWithEvent("PayPal", "Slot1PP").reason, "rdmsdk is not init");
}

TEST_F(RedeemServiceFlow, SecondInitOnlyReplacesTheCallbacks) {
    openService();
    int later = 0;
    // The empty identity does not matter because no request is made, and the new callbacks are not
    // told about an opening that has already happened.
    RedeemApi::init(
        {}, [&](auto) { ++later; }, [&](const std::string&) { ++later; });
    EXPECT_EQ(sentTo("/mulitConfigV2_1"), 1u);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
}

TEST_F(RedeemServiceFlow, CollectsAndItemsWaitForAnOpenServiceAndLookupsStayInRange) {
    // Before start there is no service object, yet each call has an answer of its own: a failed
    // result with a reason, a null list and a zero balance.
    EXPECT_EQ(RedeemApi::showCollectWithEvent("PayPal", "Slot1PP").reason, "rdmsdk is not init");
    EXPECT_EQ(RedeemApi::getAllItems("PayPal"), nullptr);
    EXPECT_EQ(RedeemApi::getCash("PayPal"), 0);
    openService();
    ASSERT_NE(RedeemApi::getRedeemItemByIndex("PayPal", 1), nullptr);
    EXPECT_EQ(RedeemApi::getRedeemItemByIndex("PayPal", 1)->name, "PP 800");
    // With two items, index 2 is the first one past the end. Like an unknown currency, it gives
    // null.
    EXPECT_EQ(RedeemApi::getRedeemItemByIndex("PayPal", 2), nullptr);
    EXPECT_EQ(RedeemApi::getRedeemItemByIndex("Amazon", 0), nullptr);
}

TEST_F(RedeemServiceFlow, CollectingCreditsAndCountsOpenTimes) {
    openService();
    const auto result = RedeemApi::showCollectWithEvent("PayPal", "Slot1PP");
    ASSERT_TRUE(result.canShow);
    // The amount travels inside the result, so the balance grows by exactly what was shown. Cash
    // from this event also counts as random cash.
    RedeemApi::collectCash(result);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), result.value);
    EXPECT_FLOAT_EQ(RedeemAchievementManager::getRandomCash("PayPal"), result.value);
    // A failed result can be passed on without a check by the caller: it credits nothing.
    RedeemApi::collectCash(CanShowResult::fail("no"));
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), result.value);
    EXPECT_EQ(RedeemStore::getInt(RedeemAchievementManager::kOpenTimes), 1);
    RedeemApi::incShowAdNumber();
    EXPECT_EQ(RedeemApi::getShowAdNumber(), 1);
}

TEST_F(RedeemServiceFlow, CashOutRequestCarriesTheBalanceAndCounters) {
    openService();
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 600.3f, "PayPal");
    RedeemApi::sendReviewByItem("me@example.com", "me@example.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0),
                                nullptr, nullptr);
    const auto request = http_.outstanding().back().request;
    EXPECT_EQ(request.url, "http://rdm.test/submitV2_1");
    const Json body = Json::parse(opened(request.body));
    EXPECT_EQ(body["system"], "android");
    EXPECT_EQ(body["packageName"], "com.luckyreels.slots");
    EXPECT_EQ(body["cashInfo"]["itemName"], "PP 500");
    // Comparing the dumped text shows how the number is written: a whole amount keeps its ".0" and
    // is not sent as an integer.
    EXPECT_EQ(body["cashInfo"]["itemValue"].dump(), "500.0");
    // As a float, 600.3 is really about 600.29999. The body must carry the short form and not the
    // digits that appear when a float is widened to a double.
    EXPECT_EQ(body["cashInfo"]["amount"].dump(), "600.3");
    EXPECT_EQ(body["achievement"]["RDM_open_times"], "1");
    EXPECT_EQ(body["achievement"]["RDM_cash_amount_PayPal"], "600.3");
}

// A cash-out is written down before it leaves; when that cannot be saved it does not leave at all,
// so the server can never pay one the game would not debit.
TEST_F(RedeemServiceFlow, ACashOutThatCannotBeWrittenDownIsNotSent) {
    openService();
    auto unsaved = std::make_unique<testing::UnsavedStore>(StoreProblem::DiskFull);
    // Ownership moves into installStores below, so this plain pointer is kept to let the store
    // recover later. It is valid as long as that store stays installed.
    testing::UnsavedStore* store = unsaved.get();
    installStores(std::make_unique<MemoryPreferences>(), std::move(unsaved));
    // Credited after the swap, so the balance does not depend on the stores that were replaced.
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 600.0f, "PayPal");
    long code = 0;
    std::string message;
    // Taken as a starting count, so the checks below tell whether this call sent anything.
    const std::size_t sent = sentTo("/submitV2_1");
    RedeemApi::sendReviewByItem("me@example.com", "me@example.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0), nullptr,
                                [&](long c, const std::string& m) {
                                 code = c;
                                 message = m;
                             });
    EXPECT_EQ(code, RedeemCallbackManager::kNotSaved);
    EXPECT_EQ(message, "your progress cannot be saved right now, please try again later");
    EXPECT_EQ(sentTo("/submitV2_1"), sent);
    // The attempt leaves no trace: with nothing on the unsettled list, a later start has nothing
    // to ask about, and the balance is untouched.
    EXPECT_TRUE(UnsettledCashOuts::all().empty());
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 600.0f);

    // The same store accepts writes from here on. The cash-out now leaves, and stays on the list
    // because no answer has come.
    store->why = StoreProblem::None;
    RedeemApi::sendReviewByItem("me@example.com", "me@example.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0), nullptr,
                                nullptr);
    EXPECT_EQ(sentTo("/submitV2_1"), sent + 1);
    EXPECT_EQ(UnsettledCashOuts::all().size(), 1u);
}

TEST_F(RedeemServiceFlow, OverlappingCashOutsEachKeepTheirOwnItemAndCallbacks) {
    openService();
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 2000, "PayPal");
    std::vector<std::string> events;
    RedeemApi::sendReviewByItem(
        "a@x.com", "a@x.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0),
        [&](const std::string& id, int) { events.push_back("first ok " + id); },
        [&](long code, const std::string& msg) {
            events.push_back("first fail " + std::to_string(code) + " " + msg);
        });
    // The id is taken right after the call, since the next call puts a newer request at the back.
    const auto first = http_.outstanding().back().id;
    // The first request is still on its way and has not failed, so the second one leaves at once.
    // Waiting applies only after a request ended without a usable answer.
    RedeemApi::sendReviewByItem(
        "a@x.com", "a@x.com", *RedeemApi::getRedeemItemByIndex("PayPal", 1),
        [&](const std::string& id, int) { events.push_back("second ok " + id); },
        [&](long code, const std::string&) { events.push_back("second fail " + std::to_string(code)); });
    const auto second = http_.outstanding().back().id;

    http_.answer(first, 200, sealed(R"({"isSuccess":true,"data":{"reviewId":"r1","timestamp":1798050000}})"));
    http_.poll();
    // 2000 - 500 leaves 1500. Had the latest item been remembered in one shared place, 800 would
    // have gone and 1200 been left.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 1500) << "the first request debits its own item (500)";
    http_.answer(second, 200, sealed(R"({"isSuccess":false,"msg":"too many"})"));
    http_.poll();

    EXPECT_EQ(events, (std::vector<std::string>{"first ok r1", "second fail -1"}));
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 1500);
    // Each accepted id is added with a comma in front, so the first one already starts with a
    // comma.
    EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), ",r1");
}

TEST_F(RedeemServiceFlow, RefusedOrUnreadableCashOutDebitsNothing) {
    openService();
    // Random cash is credited so that both the whole balance and the random part can be checked
    // for an unwanted debit.
    RedeemApi::addCashWithType(CoinRuleType::Rand, 900, "PayPal");
    struct Case {
        const char* name;
        long status;
        std::string body;
        long expectedCode;
    };
    // The codes fall into three groups: -1 for a readable refusal, the HTTP status for a server
    // error, and -2 for a body that cannot be used. A success without encryption, with a wrong
    // type, or with a time of 2^32, which does not fit 32 bits, belongs to the last group.
    const std::vector<Case> cases = {
        {"refused", 200, sealed(R"({"isSuccess":false,"msg":"Account under review"})"), -1},
        {"server error", 500, "oops", 500},
        {"not encrypted", 200, R"({"isSuccess":true})", -2},
        {"another key", 200, aes::encryptToBase64("fedcba9876543210", R"({"isSuccess":true})").text, -2},
        {"cut short", 200,
         sealed(R"({"isSuccess":true,"data":{"reviewId":"r","timestamp":1}})").substr(0, 30), -2},
        {"not an object", 200, sealed("[1,2]"), -2},
        {"verdict as text", 200, sealed(R"({"isSuccess":"true"})"), -2},
        {"no data", 200, sealed(R"({"isSuccess":true})"), -2},
        {"id as a number", 200, sealed(R"({"isSuccess":true,"data":{"reviewId":7,"timestamp":1}})"), -2},
        {"time as text", 200, sealed(R"({"isSuccess":true,"data":{"reviewId":"r","timestamp":"1"}})"), -2},
        {"time past 32 bits", 200,
         sealed(R"({"isSuccess":true,"data":{"reviewId":"r","timestamp":4294967296}})"), -2},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<long, std::string>> failed;
        bool succeeded = false;
        // An unreadable answer leaves the cash-out unsettled. Each round asks for the same item,
        // so it goes out directly as a repeat; a different item would first have to wait for the
        // old one.
        RedeemApi::sendReviewByItem(
            "a@x.com", "a@x.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0),
            [&](const std::string&, int) { succeeded = true; },
            [&](long code, const std::string& msg) { failed.emplace_back(code, msg); });
        http_.answer(http_.outstanding().back().id, c.status, c.body);
        http_.poll();
        EXPECT_FALSE(succeeded) << c.name;
        // Exactly one failure call is expected, so a second report of the same answer would show
        // up here.
        ASSERT_EQ(failed.size(), 1u) << c.name;
        EXPECT_EQ(failed[0].first, c.expectedCode) << c.name;
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 900) << c.name;
        EXPECT_FLOAT_EQ(RedeemAchievementManager::getRandomCash("PayPal"), 900) << c.name;
        EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), "") << c.name;
    }
    // The player's text is a fixed sentence with the server's message joined straight on, without
    // a space.
    RedeemApi::sendReviewByItem("a@x.com", "a@x.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0), nullptr,
                                [&](long, const std::string& msg) {
                                 EXPECT_EQ(msg, "review is not pass right now.Account under review");
                             });
    http_.answer(http_.outstanding().back().id, 200, cases[0].body);
    http_.poll();
}

TEST_F(RedeemServiceFlow, WholeBalanceCashOutNamesItselfAllAmount) {
    openService();
    // 300.25 has an exact float form, so the text in the request can be compared without rounding.
    RedeemApi::addCashWithType(CoinRuleType::Rand, 300.25f, "PayPal");
    int timestamp = 0;
    RedeemApi::sendReviewWithAllAmount(
        "a@x.com", "a@x.com", "PayPal", [&](const std::string&, int t) { timestamp = t; }, nullptr);
    const Json body = Json::parse(opened(http_.outstanding().back().request.body));
    EXPECT_EQ(body["cashInfo"]["itemName"], "AllAmount");
    EXPECT_EQ(body["cashInfo"]["itemValue"].dump(), "300.25");
    // 2147483647 is the largest 32-bit signed value and must still be accepted, as the callback
    // receives the time as an int.
    http_.answer(http_.outstanding().back().id, 200,
                 sealed(R"({"isSuccess":true,"data":{"reviewId":"all1","timestamp":2147483647}})"));
    http_.poll();
    EXPECT_EQ(timestamp, 2147483647);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);
}

TEST_F(RedeemServiceFlow, ServerDateCountsAnActiveDay) {
    // The device clock is under the test's control, so the date below cannot come from the machine
    // the test runs on.
    ScopedManualWallClock clock;
    start();
    http_.answer(waiting("/timestamp"), 200, R"({"timestamp":1798050000123})");  // 2026-12-23 UTC
    http_.poll();
    EXPECT_EQ(RedeemApi::getDayActive(), 1);
    EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kLastDate), "2026-12-23");
}

// Needs no started service. Both requests go to the same path, so they are told apart by id and
// not by searching for the URL.
TEST_F(RedeemServiceFlow, EachServerTimeRequestKeepsItsOwnCallbacks) {
    std::vector<std::string> heard;
    RedeemApi::getTimestampFromNetwork(
        processOwner(), [&](int s) { heard.push_back("a " + std::to_string(s)); },
        [&](long, const std::string&) { heard.push_back("a failed"); });
    const auto a = http_.outstanding().back().id;
    RedeemApi::getTimestampFromNetwork(
        processOwner(), [&](int s) { heard.push_back("b " + std::to_string(s)); },
        [&](long, const std::string&) { heard.push_back("b failed"); });
    const auto b = http_.outstanding().back().id;
    // Answered in reverse order, so callbacks kept in one shared place would be mixed up.
    // Milliseconds are cut to whole seconds: 1000999 becomes 1000.
    http_.answer(b, 200, R"({"timestamp":1000999})");
    http_.answer(a, 200, R"({"timestamp":2000000})");
    http_.poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"b 1000", "a 2000"}));
}

TEST_F(RedeemServiceFlow, ServerTimeAnswersThatCannotBeRightAreFailures) {
    // A usable time is a whole JSON number of milliseconds that gives at least one second and fits
    // an int. 999 gives 0 seconds, 9999999999999 gives 9999999999, which is above 2147483647, and
    // 1.5e12 is written as a floating number.
    for (const char* body : {"", "garbage", R"({"time":5})", R"({"timestamp":"1798050000123"})",
                             R"({"timestamp":1.5e12})", R"({"timestamp":-5000})", R"({"timestamp":999})",
                             R"({"timestamp":9999999999999})", R"({"timestamp":18446744073709551615})"}) {
        bool ok = false;
        bool failed = false;
        RedeemApi::getTimestampFromNetwork(
            processOwner(), [&](int) { ok = true; }, [&](long, const std::string&) { failed = true; });
        http_.answer(http_.outstanding().back().id, 200, body);
        http_.poll();
        EXPECT_FALSE(ok) << body;
        EXPECT_TRUE(failed) << body;
    }
}

TEST_F(RedeemServiceFlow, ServerNowFollowsGameTimeOnly) {
    ScopedManualWallClock clock;
    EXPECT_FALSE(ServerTimeHelper::hasServerTime());
    // Without a server time there is nothing to record, so the mark is dropped and the device
    // clock does not stand in for it.
    ServerTimeHelper::markTimestamp("date_start24h_pending_stime");
    EXPECT_FALSE(ServerTimeHelper::hasMarkedTimestamp("date_start24h_pending_stime"));

    // This game time passes before the answer. The opening time is the server time less the whole
    // seconds played, so 5.5 s counts as 5.
    frameLoop().runFor(5.5);
    ServerTimeHelper::getServerTime();
    http_.answer(waiting("/timestamp"), 200, R"({"timestamp":1798050000000})");
    http_.poll();
    ASSERT_TRUE(ServerTimeHelper::hasServerTime());
    EXPECT_EQ(ServerTimeHelper::serverTimeAtAppOpen(), 1798050000 - 5);
    EXPECT_EQ(protectedPrefs().getInt(ServerTimeHelper::kLastServerTimestamp), 1798050000);

    ServerTimeHelper::getServerTime();
    EXPECT_TRUE(http_.outstanding().empty()) << "known server time is not asked again";

    // Neither the jump of the device clock nor the 100 s spent paused may count. Only the last 10
    // s add to the 5.5 s from before, giving 15 whole seconds and a time of 1798050010.
    clock->advance(std::chrono::hours(5));
    gameClock().setPaused(true);
    frameLoop().runFor(100);
    gameClock().setPaused(false);
    frameLoop().runFor(10);
    EXPECT_EQ(ServerTimeHelper::nowTimestamp(), 1798050000 - 5 + 15);
    ServerTimeHelper::markTimestamp("date_start24h_pending_stime");
    EXPECT_EQ(ServerTimeHelper::getMarkedTimestamp("date_start24h_pending_stime"), 1798050010);
}

// A cash-out whose answer never came (the game was killed, the network cut, the answer unreadable)
// is asked about again under its first request id when the service opens next; only that answer
// settles it, and an accepted one is debited exactly once.
TEST_F(RedeemServiceFlow, ACashOutCutOffIsAskedAboutAgainUnderItsFirstIdAtTheNextStart) {
    // One way the second run can go, with the state expected afterwards. The start is a balance of
    // 900 and an item of 500, so an accepted answer leaves 400 and the others leave 900.
    struct Case {
        const char* name;
        std::optional<std::string> lateAnswer;  // nullopt: no answer again
        float cashAfter;
        const char* reviewIds;
        std::vector<std::string> settled;  // what the settlement handler heard
        std::size_t stillUnsettled;
    };
    const std::vector<Case> cases = {
        {"accepted late",
         R"({"isSuccess":true,"data":{"reviewId":"r-late","timestamp":1798050000}})",
         400,
         ",r-late",
         {"mine accepted"},
         0},
        {"refused late", R"({"isSuccess":false,"msg":"duplicate account"})", 900, "", {"mine refused"}, 0},
        {"no answer again", std::nullopt, 900, "", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RedeemSdk::destroy();
        // Removes the balance, the review ids and any unsettled cash-out of the round before. The
        // last case leaves one behind on purpose.
        protectedPrefs().deleteAll();
        std::vector<std::string> settled;
        // The handler refers to this round's list, so it is replaced each time round and removed
        // after the loop, when no such list exists any more.
        RedeemCallbackManager::setSettlementHandler([&](const std::string& tag, bool accepted) {
            settled.push_back(tag + (accepted ? " accepted" : " refused"));
        });
        openService();
        RedeemApi::addCashWithType(CoinRuleType::Fixed, 900, "PayPal");
        int calls = 0;
        // The two callbacks live only as long as this run. The tag "mine" is kept with the
        // cash-out, which lets the settlement handler name it after a restart.
        RedeemApi::sendReviewByItem(
            "a@x.com", "a@x.com", *RedeemApi::getRedeemItemByIndex("PayPal", 0),
            [&](const std::string&, int) { ++calls; }, [&](long, const std::string&) { ++calls; }, "mine");
        const std::string firstId = Json::parse(opened(newest("/submitV2_1").request.body))["requestId"];
        EXPECT_EQ(firstId.size(), 32u);

        // Only the service goes away; the stores stay, and with them the written cash-out. Opening
        // again sends it without a call from the test.
        RedeemSdk::destroy();  // killed while the server decides
        openService();
        const auto again = newest("/submitV2_1");
        EXPECT_EQ(Json::parse(opened(again.request.body))["requestId"], firstId);
        // A refusal settles the cash-out just as an acceptance does and takes it off the list.
        // Only silence keeps it there for the next start.
        if (c.lateAnswer) {
            http_.answer(again.id, 200, sealed(*c.lateAnswer));
        } else {
            http_.fail(again.id, "Operation timed out", true);
        }
        http_.poll();
        EXPECT_EQ(calls, 0) << "the callers of a run that ended are gone";
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.cashAfter);
        EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), c.reviewIds);
        EXPECT_EQ(settled, c.settled);
        EXPECT_EQ(UnsettledCashOuts::all().size(), c.stillUnsettled);
        EXPECT_EQ(RedeemStore::getString("cash_outs_unsettled", "none"), "none") << "kept out of the counters";
    }
    RedeemCallbackManager::setSettlementHandler(nullptr);
}

TEST_F(RedeemServiceFlow, ACashOutTriedAgainAfterNoAnswerIsTheSameRequestAndOthersWaitForIt) {
    openService();
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 2000, "PayPal");
    std::vector<std::string> events;
    // The label is copied into the callbacks because they run after this call has returned, when
    // the text passed in may be gone. The list of events outlives them and is shared.
    const auto send = [&](int index, const std::string& label) {
        RedeemApi::sendReviewByItem(
            "a@x.com", "a@x.com", *RedeemApi::getRedeemItemByIndex("PayPal", static_cast<std::size_t>(index)),
            [&events, label](const std::string& id, int) { events.push_back(label + " ok " + id); },
            [&events, label](long code, const std::string&) {
                events.push_back(label + " fail " + std::to_string(code));
            });
    };
    const auto idOf = [&](const ScriptedHttpClient::Sent& sent) {
        return Json::parse(opened(sent.request.body))["requestId"].get<std::string>();
    };

    send(0, "try 1");
    const auto first = newest("/submitV2_1");
    // No answer at all is reported with code 0. The server may have accepted the request, so the
    // cash-out stays on the list.
    http_.fail(first.id, "Operation timed out", true);
    http_.poll();
    send(0, "try 2");
    const auto second = newest("/submitV2_1");
    EXPECT_EQ(idOf(second), idOf(first)) << "the same cash-out tried again keeps its id";
    // An unreadable body, code -2, says no more about the server's decision than silence does, so
    // the cash-out is still unsettled.
    http_.answer(second.id, 200, "not base64 at all");
    http_.poll();

    // Another item must wait until the first is settled: it would otherwise report a balance the
    // server may already have paid out of.
    send(1, "other");
    const auto asked = newest("/submitV2_1");
    EXPECT_EQ(idOf(asked), idOf(first)) << "the unsettled one is asked about first";
    // The question about the first cash-out fails again, so the waiting one is given up with code
    // -3 and is not sent.
    http_.fail(asked.id, "Could not connect to server");
    http_.poll();
    EXPECT_EQ(newest("/submitV2_1").id, asked.id) << "nothing new was sent";

    send(1, "other again");
    const auto settling = newest("/submitV2_1");
    EXPECT_EQ(idOf(settling), idOf(first));
    // This settles the first cash-out and debits its 500. The waiting request leaves within the
    // same poll, after the debit, and so reports 1500.
    http_.answer(settling.id, 200,
                 sealed(R"({"isSuccess":true,"data":{"reviewId":"r1","timestamp":1798050000}})"));
    http_.poll();
    const auto other = newest("/submitV2_1");
    EXPECT_NE(idOf(other), idOf(first));
    EXPECT_EQ(Json::parse(opened(other.request.body))["cashInfo"]["amount"].dump(), "1500.0")
        << "the new request reports the balance after the late debit";
    http_.answer(other.id, 200,
                 sealed(R"({"isSuccess":true,"data":{"reviewId":"r2","timestamp":1798050001}})"));
    http_.poll();

    // The late acceptance of the first cash-out adds no event, because both tries have already had
    // their one callback.
    EXPECT_EQ(events, (std::vector<std::string>{"try 1 fail 0", "try 2 fail -2", "other fail -3",
                                                "other again ok r2"}));
    // 2000 - 500 - 800 leaves 700: the first item was debited once although it was sent four
    // times.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 700);
    EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), ",r1,r2");
    EXPECT_TRUE(UnsettledCashOuts::all().empty());
}

TEST_F(RedeemServiceFlow, AnswersForAServiceThatIsGoneAreDropped) {
    start();
    const auto id = waiting("/mulitConfigV2_1");
    // The request is still on its way when its service is destroyed. Delivering the answer must
    // neither call the callbacks nor bring the service back.
    RedeemSdk::destroy();
    http_.answer(id, 200, sealed(kConfig));
    http_.poll();
    EXPECT_EQ(opens_, 0);
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::NotInit);
}

// The SDK's event log as the service sends it.
class RecordingBridge final : public NativeBridgeClass {
  public:
    // Keeps only calls of "log" with a single text argument and parses that text as JSON. Other
    // calls are passed over, and every call gets a null result.
    Json callStatic(std::string_view method, const Json& args) override {
        if (method == "log" && args.size() == 1 && args[0].is_string())
            events.push_back(Json::parse(args[0].get<std::string>()));
        return nullptr;
    }
    std::vector<Json> events;
};

// Adds the recording bridge to the flow fixture. The base class is built first, so the environment
// and the scripted client are ready before the SDK is reset.
class RedeemServiceEvents : public RedeemServiceFlow {
  protected:
    RedeemServiceEvents() {
        // The reset comes before the bridge is set, so the SDK starts from a fresh state and then
        // reports to this recorder.
        resetQuilloSdk();
        QuilloSDKBridgeFactory::setPlatform(bridge_);
    }
    // Resets the SDK while the base fixture still exists, so the next test does not begin with
    // this bridge.
    ~RedeemServiceEvents() override { resetQuilloSdk(); }

    // Created where it is declared, so it already exists when the constructor body hands it over.
    std::shared_ptr<RecordingBridge> bridge_ = std::make_shared<RecordingBridge>();
};

TEST_F(RedeemServiceEvents, OpeningReportsTheVerdictAndTheCounters) {
    openService();
    // The order matters as well as the number: the verdict comes first, the counters second.
    // Values are sent as texts, even the flag and the count.
    ASSERT_EQ(bridge_->events.size(), 2u);
    EXPECT_EQ(bridge_->events[0]["eventName"], "rdm_open");
    EXPECT_EQ(bridge_->events[0]["params"],
              Json({{"rdm_sdk_version", "rdmv2-v0.2.1"}, {"is_open", "True"}, {"open_times", "1"}}));
    EXPECT_EQ(bridge_->events[1]["eventName"], "rdm_status");
    // The counters are JSON text inside the JSON event, so they have to be parsed a second time
    // before comparing.
    EXPECT_EQ(Json::parse(bridge_->events[1]["params"]["archieves"].get<std::string>()),
              Json({{"RDM_open_times", "1"}}));
}

TEST_F(RedeemServiceEvents, ClosedAnswerIsStillReported) {
    start();
    answerConfig(R"({"isSuccess":false})");
    // A closed service sends the verdict only, without the event that carries the counters.
    ASSERT_EQ(bridge_->events.size(), 1u);
    EXPECT_EQ(bridge_->events[0]["params"]["is_open"], "False");
}

}  // namespace
}  // namespace slots
