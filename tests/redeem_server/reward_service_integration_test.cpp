/*
 * Runs the redeem client against a separate dev server process over loopback HTTP and checks both
 * ends of the exchange. A test starts a server, points the service at it, starts the service and
 * then pumps HTTP and frames by hand until a callback reports back. Client results are read from
 * balances, the review id store and the saved configuration file, and server results from the
 * SQLite file of cash-outs. One shared list of server faults is replayed against the
 * configuration, cash-out and server time requests. The address must be set before the service
 * starts, because starting it fetches the configuration.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <thread>

#include "devserver_process.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/net/http_client.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_store.hpp"
#include "redeem/redeem_test_env.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;
using testing::DevServerProcess;
using testing::kTestKey;
using testing::RedeemTestEnv;

// A port nothing listens on: bound once by us, then released.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero from the value initialisation, which asks the kernel to pick an
    // unused port; getsockname then reads back which one it chose.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// One way for the server to misbehave. The name labels failure messages, and the flags are handed
// to the server process; startFaulty takes an empty flag list, not the name, as the sign to start
// no server.
struct Fault {
    const char* name;
    std::vector<std::string> flags;  // empty name "down": no server at all
};

const std::vector<Fault>& faults() {
    static const std::vector<Fault> all = {
        {"server down", {}},        {"timeout", {"--hang"}},        {"HTTP 500", {"--fail-rate", "1"}},
        {"garbage", {"--garbage"}}, {"wrong key", {"--wrong-key"}}, {"truncated", {"--truncate"}},
    };
    return all;
}

class RewardServiceIntegration : public ::testing::Test {
  protected:
    RewardServiceIntegration() {
        installHttpClient(makeCurlHttpClient());
        // Short timeouts let the "--hang" fault end as a failure well inside the 30 seconds
        // pumpUntil allows by default.
        RedeemBase::setTimeouts(1500ms, 1500ms);
        db_ = env_.dataDir / "cashouts.db";
    }

    // Servers started within one test share the same database file, so recordedCashouts counts
    // over all of them. The service is not pointed at the new server here; that is left to the
    // caller, who also owns the process and must keep it in scope while requests run.
    std::unique_ptr<DevServerProcess> startServer(const std::vector<std::string>& flags = {}) {
        return std::make_unique<DevServerProcess>(flags, db_, kTestKey);
    }

    // A server with the fault, or none at all for "server down"; the service is pointed at it.
    std::unique_ptr<DevServerProcess> startFaulty(const Fault& fault) {
        if (fault.flags.empty()) {
            // Nothing listens on the released port, so a connection there fails without any server
            // being involved.
            RedeemTestEnv::pointAt("http://127.0.0.1:" + std::to_string(freePort()));
            return nullptr;
        }
        auto server = startServer(fault.flags);
        RedeemTestEnv::pointAt(server->baseUrl());
        return server;
    }

    // Runs frames (HTTP polled, game time moving fast so retries come quickly) until `done`.
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline and before any polling, so a condition that
        // already holds returns true at once. The deadline uses the steady clock, which changes to
        // the system time cannot move.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            httpClient().poll();
            // Each pass advances the game by 0.25 but sleeps only 5 ms, so a retry delay of 5 in
            // game time takes 20 passes, or roughly a tenth of a second plus the work done.
            frameLoop().step(0.25);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Returns once the status has left Initializing, whether the service ended up open or closed.
    // The callbacks count into the fixture, so a test can also check that the outcome was
    // announced exactly once.
    void startService() {
        RedeemSdk::create();
        RedeemApi::init(
            {"slots", "android", "idfa", "0.1.0", "device-9", "organic", "com.luckyreels.slots"},
            [this](auto) { ++opened_; }, [this](const std::string&) { ++closed_; });
        ASSERT_TRUE(pumpUntil([] { return RedeemApi::getRedeemStatus() != RedeemStatus::Initializing; }));
    }

    // For tests that need a working service. A failed ASSERT leaves only this helper, not the
    // calling test, which then carries on with a service that is not open.
    void openServiceAgainst(const DevServerProcess& server) {
        RedeemTestEnv::pointAt(server.baseUrl());
        startService();
        ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    }

    // Reads the server's own record, independently of what the client believes. The result stays
    // -1 if the file cannot be opened or the query fails, so a missing database is not mistaken
    // for zero cash-outs.
    std::int64_t recordedCashouts() const {
        sqlite3* handle = nullptr;
        std::int64_t n = -1;
        // Opening read-only keeps SQLite from creating an empty database when the file does not
        // exist.
        if (sqlite3_open_v2(db_.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM cashouts", -1, &stmt, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                n = sqlite3_column_int64(stmt, 0);
            }
            sqlite3_finalize(stmt);
        }
        // Closed even after a failed open, because SQLite may hand back a handle in that case too.
        sqlite3_close(handle);
        return n;
    }

    // What a cash-out ended with. On success the text is the review id and the code stays 0; on
    // failure both come from the error callback.
    struct Outcome {
        bool done = false;
        bool ok = false;
        long code = 0;
        std::string text;
    };
    Outcome cashOut(std::size_t index) {
        Outcome out;
        // The item is dereferenced unchecked, so the configuration must already be loaded and the
        // index must exist in its PayPal list. Both callbacks write to the local outcome, which is
        // why the frames are pumped here before returning.
        RedeemApi::sendReviewByItem(
            "player@example.com", "player@example.com", *RedeemApi::getRedeemItemByIndex("PayPal", index),
            [&](const std::string& id, int) {
                out = {true, true, 0, id};
            },
            [&](long code, const std::string& msg) {
                out = {true, false, code, msg};
            });
        EXPECT_TRUE(pumpUntil([&] { return out.done; })) << "the cash-out never finished";
        return out;
    }

    RedeemTestEnv env_;
    std::filesystem::path db_;
    int opened_ = 0;
    int closed_ = 0;
};

TEST_F(RewardServiceIntegration, ConfigurationIsFetchedParsedAndSaved) {
    auto server = startServer();
    openServiceAgainst(*server);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(RedeemApi::getAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon", "iPhone13"}));
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(RedeemApi::getAllItems("PayPal"), nullptr);
    EXPECT_EQ(RedeemApi::getAllItems("PayPal")->size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(env_.dataDir / "rdm_config.dat"));
    const auto offer = RedeemApi::showCollectWithEvent("PayPal", "Slot1PP");
    EXPECT_TRUE(offer.canShow) << offer.reason;
    EXPECT_GE(offer.value, 20);
    EXPECT_TRUE(server->stop()) << "the server ends cleanly on SIGTERM";
}

TEST_F(RewardServiceIntegration, ClosedConfigurationKeepsCashOff) {
    auto server = startServer({"--closed"});
    // openServiceAgainst would fail here, since it insists on an open service, so the steps are
    // done one by one.
    RedeemTestEnv::pointAt(server->baseUrl());
    startService();
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Closed);
    EXPECT_EQ(closed_, 1);
}

TEST_F(RewardServiceIntegration, AcceptedCashOutIsDebitedAndRecorded) {
    auto server = startServer();
    openServiceAgainst(*server);
    // The cash is added under the Rand rule, so it counts in the total and in the random cash
    // alike; the cash-out of 500 must then lower both, 650 - 500 = 150.
    RedeemApi::addCashWithType(CoinRuleType::Rand, 650, "PayPal");
    const auto outcome = cashOut(1);  // "PayPal 500"
    ASSERT_TRUE(outcome.ok) << outcome.code << " " << outcome.text;
    EXPECT_TRUE(outcome.text.starts_with("rv")) << outcome.text;
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 150);
    EXPECT_FLOAT_EQ(RedeemAchievementManager::getRandomCash("PayPal"), 150);
    // An accepted id is appended to the stored text after a comma, so the first one leaves a
    // leading comma.
    EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), "," + outcome.text);
    EXPECT_EQ(recordedCashouts(), 1);
}

TEST_F(RewardServiceIntegration, RefusedCashOutsDebitNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        float balance;
        std::string expected;
    };
    // Both refusals ask for the 500 item: the first has enough cash (650) but a server that
    // declines, the second an ordinary server but only 120.
    const std::vector<Case> cases = {
        {"refusing server", {"--refuse-cashout"}, 650, "review is not pass right now.cash-outs are paused"},
        {"balance too low", {}, 120, "review is not pass right now.the balance is too low"},
    };
    for (const auto& c : cases) {
        // The service and the stored values are dropped between cases; otherwise the 650 left from
        // the first case would add to the 120 of the second and the balance would no longer be too
        // low.
        RedeemSdk::destroy();
        protectedPrefs().deleteAll();
        auto server = startServer(c.flags);
        openServiceAgainst(*server);
        RedeemApi::addCashWithType(CoinRuleType::Fixed, c.balance, "PayPal");
        const auto outcome = cashOut(1);
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.code, -1) << c.name;
        EXPECT_TRUE(outcome.text.starts_with(c.expected)) << c.name << ": " << outcome.text;
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.balance) << c.name;
        EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), "") << c.name;
    }
    // Both servers wrote to the same database, so a single count after the loop covers both cases.
    EXPECT_EQ(recordedCashouts(), 0);
}

TEST_F(RewardServiceIntegration, ServerTimeIsTheServersClock) {
    auto server = startServer();
    RedeemTestEnv::pointAt(server->baseUrl());
    // Zero marks that no answer has come yet, which works because a current Unix time is never
    // zero.
    int seconds = 0;
    RedeemApi::getTimestampFromNetwork(
        processOwner(), [&](int s) { seconds = s; }, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return seconds != 0; }));
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The minute of slack covers the time taken by the request and the pumping.
    EXPECT_LE(std::abs(now - seconds), 60);
}

TEST_F(RewardServiceIntegration, ConfigurationFaultsCloseTheServiceAndChangeNothing) {
    for (const auto& fault : faults()) {
        RedeemSdk::destroy();
        scheduler().clear();
        // With a saved configuration the service would open from that copy, as the fallback test
        // below shows, so the file has to go before each fault.
        std::filesystem::remove(env_.dataDir / "rdm_config.dat");
        protectedPrefs().deleteAll();
        // Written after the wipe and before the start, so that 42 is there for a failed start to
        // damage.
        RedeemStore::setFloat(RedeemAchievementManager::cashKey("PayPal"), 42);
        auto server = startFaulty(fault);
        // The fixture lives through the whole loop, so the counter is reset to count this fault
        // alone.
        closed_ = 0;
        startService();
        EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Closed) << fault.name;
        EXPECT_EQ(closed_, 1) << fault.name;
        EXPECT_FALSE(std::filesystem::exists(env_.dataDir / "rdm_config.dat")) << fault.name;
        EXPECT_FLOAT_EQ(RedeemAchievementManager::getCash("PayPal"), 42) << fault.name;
        EXPECT_FALSE(RedeemApi::showCollectWithEvent("PayPal", "Slot1PP").canShow) << fault.name;
    }
}

TEST_F(RewardServiceIntegration, ConfigurationFaultFallsBackToTheSavedCopy) {
    {
        auto good = startServer();
        openServiceAgainst(*good);
    }
    RedeemSdk::destroy();
    auto broken = startServer({"--garbage"});
    RedeemTestEnv::pointAt(broken->baseUrl());
    startService();
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
}

TEST_F(RewardServiceIntegration, CashOutFaultsDebitNothing) {
    // The service opens with a good configuration first, so the faults below hit only the cash-out
    // request.
    auto good = startServer();
    openServiceAgainst(*good);
    RedeemApi::addCashWithType(CoinRuleType::Rand, 650, "PayPal");
    for (const auto& fault : faults()) {
        auto server = startFaulty(fault);
        // The balance is not refilled between faults, so a debit made by one of them would also
        // show in the checks after it.
        const auto outcome = cashOut(1);
        EXPECT_FALSE(outcome.ok) << fault.name;
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 650) << fault.name;
        EXPECT_FLOAT_EQ(RedeemAchievementManager::getRandomCash("PayPal"), 650) << fault.name;
        EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), "") << fault.name;
    }
}

TEST_F(RewardServiceIntegration, ServerAnswersBadRequestsWithAnErrorAndKeepsServing) {
    auto server = startServer();
    // Each body breaks at a different stage: not base64, encrypted with another key, valid JSON
    // that is not an object, an amount of the wrong type, JSON cut short, and no body at all.
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"/submitV2_1", "not base64 at all"},
        {"/submitV2_1", aes::encryptToBase64("fedcba9876543210", "{}").text},
        {"/submitV2_1", aes::encryptToBase64(kTestKey, "[\"not an object\"]").text},
        {"/submitV2_1", aes::encryptToBase64(kTestKey, R"({"cashInfo":{"amount":"lots"}})").text},
        {"/mulitConfigV2_1", aes::encryptToBase64(kTestKey, "{\"gameId\":").text},
        {"/mulitConfigV2_1", ""},
    };
    for (const auto& [path, body] : requests) {
        std::optional<HttpResponse> response;
        httpClient().post(server->baseUrl() + path, body, {{"Content-Type", "text/plain"}}, 5s,
                          [&](const HttpResponse& r) { response = r; });
        ASSERT_TRUE(pumpUntil([&] { return response.has_value(); }));
        // A 400 still counts as an answer; this check tells a refusal apart from a dropped
        // connection, as a crashed server would give.
        EXPECT_TRUE(response->answered()) << path << " " << body << ": " << response->error;
        EXPECT_EQ(response->status, 400) << path << " " << body;
    }
    std::optional<HttpResponse> time;
    // The same process must still serve a normal request after all the bad ones.
    httpClient().get(server->baseUrl() + "/timestamp", 5s, [&](const HttpResponse& r) { time = r; });
    ASSERT_TRUE(pumpUntil([&] { return time.has_value(); }));
    EXPECT_TRUE(time->ok());
    EXPECT_EQ(recordedCashouts(), 0);
}

TEST_F(RewardServiceIntegration, ServerTimeFaultsLeaveItUnknown) {
    for (const auto& fault : faults()) {
        // The time is plain text, so a wrong transport key does not touch it.
        if (std::string(fault.name) == "wrong key") continue;
        auto server = startFaulty(fault);
        bool failed = false;
        // Clears any known time, so that hasServerTime below can only be true if this faulty
        // answer was accepted.
        ServerTimeHelper::reset();
        RedeemApi::getTimestampFromNetwork(
            processOwner(), [](int s) { ServerTimeHelper::onServerTime(s); },
            [&](long, const std::string&) { failed = true; });
        EXPECT_TRUE(pumpUntil([&] { return failed; })) << fault.name;
        EXPECT_FALSE(ServerTimeHelper::hasServerTime()) << fault.name;
    }
}

}  // namespace
}  // namespace slots
