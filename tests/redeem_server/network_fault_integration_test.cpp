/*
 * Puts the redeem client in front of peers that break the connection in chosen ways, and checks
 * that each request ends in time, reports failure and leaves the balance alone. RawPeer answers
 * raw socket connections on its own thread, while the test thread drives the game through
 * pumpUntil and times every HTTP poll. The tests walk the same table of faults, then send the same
 * answer through a peer without a fault; its success shows that the earlier failures came from the
 * fault and not from the answer. A last test uses the real server with added latency.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <iostream>
#include <thread>
#include <vector>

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
using Clock = std::chrono::steady_clock;
using testing::DevServerProcess;
using testing::kTestKey;
using testing::RedeemTestEnv;

// A peer on loopback that speaks just enough HTTP to break in the ways HTTP libraries never do on
// purpose. Every connection it accepts reads one request and then meets the peer's fault.
class RawPeer {
  public:
    enum class Fault {
        None,               // the whole answer: the control that shows the answer itself is good
        ResetMidBody,       // half the answer, then a TCP reset
        TruncatedBody,      // half the answer of the length it announced, then a clean close
        Garbage,            // bytes that are not HTTP at all, then a close
        AcceptNeverAnswer,  // reads the request and keeps the connection, silent
        NeverAccept,        // the system completes the handshake; nobody ever accepts
        Trickle,            // a well-formed answer, one byte every 100 ms, far slower than the timeout
    };

    // The socket listens before the constructor returns, so a request sent right afterwards finds
    // an open port even if the thread hasn't run yet.
    RawPeer(Fault fault, std::string answer) : fault_(fault), answer_(std::move(answer)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, which lets the system pick a free one.
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listen_, 16) != 0) {
            throw std::runtime_error("raw peer: cannot listen on loopback");
        }
        socklen_t len = sizeof addr;
        // Reads back the port the system chose, for baseUrl().
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the body, when every member is constructed, including those declared after
        // thread_ that run() uses.
        thread_ = std::thread([this] { run(); });
    }
    // The thread closes and erases clients itself, so it has to be joined before the remaining
    // descriptors are closed here.
    ~RawPeer() {
        stop_ = true;
        thread_.join();
        for (const auto& c : clients_) close(c.fd);
        close(listen_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Counts complete requests only; a connection that never sends a whole request, or is never
    // accepted, adds nothing.
    [[nodiscard]] int requests() const { return requests_; }
    // The requests read so far whose request line names `path`.
    [[nodiscard]] int requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            // The spaces on both sides make the path match whole: "/a" is found in "POST /a
            // HTTP/1.1" but not in "POST /ab HTTP/1.1".
            return line.find(" " + path + " ") != std::string::npos;
        }));
    }

  private:
    // The state of one connection: the bytes read so far, whether its request has been answered,
    // and the index of the next body byte to trickle.
    struct Client {
        int fd;
        std::string received;
        bool answered = false;
        std::size_t dripped = 0;
    };

    // A request is complete once the blank line after the headers and the announced body have
    // arrived. With the blank line at offset 100 and a content length of 20, that takes 100 + 4 +
    // 20 = 124 bytes. Without a length header the body counts as empty.
    static bool requestComplete(const std::string& r) {
        const auto end = r.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        std::size_t length = 0;
        std::string lower = r.substr(0, end);
        // Header names are case-insensitive in HTTP, so the search runs on a lowered copy.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (const auto at = lower.find("content-length:"); at != std::string::npos) {
            // 15 is the length of "content-length:"; stoul skips the space after it and stops at
            // the line end.
            length = std::stoul(lower.substr(at + 15));
        }
        return r.size() >= end + 4 + length;
    }

    // Announces the length it is given, which for the broken answers is the full length although
    // only half the body follows.
    [[nodiscard]] std::string head(std::size_t length) const {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(length) +
               "\r\nConnection: close\r\n\r\n";
    }

    // The client may have given up and closed by now. MSG_NOSIGNAL keeps such a write from raising
    // SIGPIPE, which would end the whole test process, and the result is ignored because a failed
    // send is expected then.
    static void send(int fd, const std::string& bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Answers a complete request; false when the connection is finished with.
    bool answer(Client& c) {
        switch (fault_) {
            case Fault::None:
                send(c.fd, head(answer_.size()) + answer_);
                // Closing the write side ends the stream in order, after the bytes already sent.
                shutdown(c.fd, SHUT_WR);
                return false;
            case Fault::ResetMidBody: {
                send(c.fd, head(answer_.size()) + answer_.substr(0, answer_.size() / 2));
                // Lingering switched on with a time of zero makes the later close() send a reset
                // and not the normal end of stream. The close itself happens in run(), once this
                // returns false.
                const linger reset{1, 0};
                setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                return false;
            }
            case Fault::TruncatedBody:
                send(c.fd, head(answer_.size()) + answer_.substr(0, answer_.size() / 2));
                shutdown(c.fd, SHUT_WR);
                return false;
            case Fault::Garbage:
                // The length is passed explicitly because the bytes contain a zero, at which a
                // plain C string would end.
                send(c.fd, std::string("\x16\x03\x01\x00\xa5 SSH-2.0 not http at all\r\n\r\n", 33));
                return false;
            case Fault::Trickle:
                // Only the headers go out here; run() sends the body byte by byte, so the
                // connection has to stay open.
                send(c.fd, head(answer_.size()));
                return true;
            case Fault::AcceptNeverAnswer:
            // With NeverAccept no client is ever added, so this case isn't reached; it is listed
            // to keep the switch complete.
            case Fault::NeverAccept:
                return true;
        }
        return false;
    }

    void run() {
        // Stops by itself long after any test would have given up.
        const auto lifetime = Clock::now() + 120s;
        // One time for the whole peer, so the drip rate is shared if several connections are open.
        auto lastDrip = Clock::now();
        while (!stop_ && Clock::now() < lifetime) {
            pollfd fd{listen_, POLLIN, 0};
            // The wait is at most 10 ms, so the loop soon gets back to its clients and to stop_.
            // In the NeverAccept case the sleep below takes its place, and the kernel completes
            // handshakes from the listen backlog.
            if (fault_ != Fault::NeverAccept && ::poll(&fd, 1, 10) > 0) {
                const int client = accept(listen_, nullptr, nullptr);
                if (client >= 0) clients_.push_back({client, {}});
            } else if (fault_ == Fault::NeverAccept) {
                std::this_thread::sleep_for(10ms);
            }
            for (auto it = clients_.begin(); it != clients_.end();) {
                Client& c = *it;
                char buffer[4096];
                // Doesn't block: a positive count is data, 0 means the other side closed, and -1
                // usually means nothing has arrived yet. Only 0 drops the connection here.
                const ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0) c.received.append(buffer, static_cast<std::size_t>(n));
                bool keep = n != 0;
                if (keep && !c.answered && requestComplete(c.received)) {
                    // Set before answering, so one connection is counted and answered once even
                    // while it stays open.
                    c.answered = true;
                    ++requests_;
                    {
                        // The test thread reads lines_ through requests(path) while this thread
                        // appends to it.
                        std::lock_guard lock(mutex_);
                        lines_.push_back(c.received.substr(0, c.received.find("\r\n")));
                    }
                    keep = answer(c);
                }
                // At one byte per 100 ms, about five bytes get through in the 500 ms timeout.
                // Bytes keep arriving, so a client that restarted its timeout on every byte would
                // hang on and fail the test.
                if (keep && c.answered && fault_ == Fault::Trickle && Clock::now() - lastDrip > 100ms &&
                    c.dripped < answer_.size()) {
                    send(c.fd, answer_.substr(c.dripped++, 1));
                    lastDrip = Clock::now();
                }
                if (keep) {
                    ++it;
                } else {
                    close(c.fd);
                    // erase returns the next element, so the loop moves on without an increment; c
                    // must not be used after this.
                    it = clients_.erase(it);
                }
            }
        }
    }

    Fault fault_;
    std::string answer_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Belongs to the peer's thread until the destructor has joined it, so it needs no lock.
    std::vector<Client> clients_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    // Guards lines_; mutable so that the const requests(path) can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

struct PeerCase {
    const char* name;
    RawPeer::Fault fault;
};
// Every fault but None, which the tests use apart as their control.
const PeerCase kPeerCases[] = {
    {"reset mid-body", RawPeer::Fault::ResetMidBody},
    {"truncated body", RawPeer::Fault::TruncatedBody},
    {"not HTTP", RawPeer::Fault::Garbage},
    {"accepts and never answers", RawPeer::Fault::AcceptNeverAnswer},
    {"never accepts", RawPeer::Fault::NeverAccept},
    {"trickles past the timeout", RawPeer::Fault::Trickle},
};

// Short, because each test waits it out once or more for the silent peers.
constexpr auto kTimeout = 500ms;
// How far past its timeout a request may live before the game hears of its end.
constexpr auto kGrace = 1s;

class NetworkFaults : public ::testing::Test {
  protected:
    // Installs the real curl client and shortens both redeem timeouts to kTimeout, on which the
    // time limits in the tests rest.
    NetworkFaults() {
        installHttpClient(makeCurlHttpClient());
        RedeemBase::setTimeouts(kTimeout, kTimeout);
    }
    // Reports the longest poll both on the console and as a test property, so the figure can be
    // followed even when the tests pass.
    ~NetworkFaults() override {
        std::cout << "[ figures  ] longest HTTP poll " << longestPoll_.count() << " us over " << polls_
                  << " frames\n";
        RecordProperty("longest_poll_us", static_cast<int>(longestPoll_.count()));
    }

    // Runs frames, as the game does, until `done`; every poll is timed, since one that blocks is a
    // frame the player sees freeze.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            const auto start = Clock::now();
            // Only the poll lies between the two time readings; the frame step and the sleep would
            // hide what the network code costs.
            httpClient().poll();
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            longestPoll_ = std::max(longestPoll_, took);
            ++polls_;
            // A quarter second of game time for about 2 ms of real time, so the waits between
            // retries pass quickly.
            frameLoop().step(0.25);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Waits for the service to leave Initializing but doesn't ask how it ended: against a broken
    // peer the caller expects Closed.
    void openAgainst(const std::string& baseUrl) {
        RedeemTestEnv::pointAt(baseUrl);
        RedeemSdk::create();
        RedeemApi::init({"slots", "android", "idfa", "0.1.0", "device-9", "organic", "com.luckyreels.slots"},
                        nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([] { return RedeemApi::getRedeemStatus() != RedeemStatus::Initializing; }));
    }

    // The result of one request: whether any callback ran, whether it was the success one, and the
    // real time from sending to that callback.
    struct Outcome {
        bool done = false;
        bool ok = false;
        Clock::duration took{};
    };
    // Sends PayPal item 1 and waits for either callback. Both write to a local by reference, so
    // the pump must see done before the function returns. The time is taken inside the callback,
    // so the last sleep of the pump isn't counted.
    Outcome cashOut() {
        Outcome out;
        const auto start = Clock::now();
        RedeemApi::sendReviewByItem(
            "player@example.com", "player@example.com", *RedeemApi::getRedeemItemByIndex("PayPal", 1),
            [&](const std::string&, int) { out = {true, true, Clock::now() - start}; },
            [&](long, const std::string&) { out = {true, false, Clock::now() - start}; });
        EXPECT_TRUE(pumpUntil([&] { return out.done; })) << "the cash-out never finished";
        return out;
    }

    Outcome serverTime() {
        Outcome out;
        const auto start = Clock::now();
        RedeemApi::getTimestampFromNetwork(
            processOwner(), [&](int) { out = {true, true, Clock::now() - start}; },
            [&](long, const std::string&) { out = {true, false, Clock::now() - start}; });
        EXPECT_TRUE(pumpUntil([&] { return out.done; })) << "the time request never finished";
        return out;
    }

    // An accepted cash-out answer, encrypted with the test key so that the game can read it. The
    // control at the end of the cash-out test shows that it is a valid one.
    static std::string acceptedAnswer() {
        return aes::encryptToBase64(kTestKey, R"({"isSuccess":true,"data":{"reviewId":"r-raw","timestamp":1798050000}})")
            .text;
    }

    RedeemTestEnv env_;
    std::chrono::microseconds longestPoll_{0};
    long polls_ = 0;
};

TEST_F(NetworkFaults, ACashOutMeetingABrokenPeerDebitsNothingAndEndsInTime) {
    DevServerProcess good({}, env_.dataDir / "cashouts.db", kTestKey);
    // The service opens against a working server first, so that the fault meets the cash-out alone
    // and not the configuration.
    openAgainst(good.baseUrl());
    ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    RedeemApi::addCashWithType(CoinRuleType::Rand, 650, "PayPal");

    for (const auto& c : kPeerCases) {
        SCOPED_TRACE(c.name);
        RawPeer peer(c.fault, acceptedAnswer());
        // Redirects the running service; the SDK isn't created again, so balance and configuration
        // carry over from case to case.
        RedeemTestEnv::pointAt(peer.baseUrl());
        const auto outcome = cashOut();
        EXPECT_FALSE(outcome.ok);
        // At most 500 ms and the 1 s of grace, 1.5 s in all.
        EXPECT_LE(outcome.took, kTimeout + kGrace);
        // The balance is never topped up between cases, so a debit in any of them would also show
        // in all that follow.
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 650);
        EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId), "");
        // One try sends the request once; it goes out again (under its first id) only when the
        // player tries again or the game starts again.
        EXPECT_LE(peer.requests(), 1);
    }

    // The same answer sent whole. If this failed too, the refusals above would prove nothing about
    // the faults.
    RawPeer whole(RawPeer::Fault::None, acceptedAnswer());
    RedeemTestEnv::pointAt(whole.baseUrl());
    // Read before the cash-out, so the expected balance comes from the item and not from a number
    // written here.
    const float value = RedeemApi::getRedeemItemByIndex("PayPal", 1)->value;
    EXPECT_TRUE(cashOut().ok) << "the peer's answer itself is not one the game accepts";
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 650 - value);
    EXPECT_LT(longestPoll_, 100ms) << "a poll blocked the frame";
}

TEST_F(NetworkFaults, TheServerTimeFromABrokenPeerStaysUnknownAndEndsInTime) {
    // No service is opened in this test: the time request needs just the address set by pointAt.
    for (const auto& c : kPeerCases) {
        SCOPED_TRACE(c.name);
        // This answer is plain JSON, unlike the encrypted ones for cash-outs and configuration.
        RawPeer peer(c.fault, R"({"timestamp":1798050000000})");
        RedeemTestEnv::pointAt(peer.baseUrl());
        const auto outcome = serverTime();
        EXPECT_FALSE(outcome.ok);
        EXPECT_LE(outcome.took, kTimeout + kGrace);
        EXPECT_LE(peer.requests(), 1);
    }
    RawPeer whole(RawPeer::Fault::None, R"({"timestamp":1798050000000})");
    RedeemTestEnv::pointAt(whole.baseUrl());
    EXPECT_TRUE(serverTime().ok) << "the peer's answer itself is not one the game accepts";
    EXPECT_LT(longestPoll_, 100ms) << "a poll blocked the frame";
}

// The configuration is asked a few times before the service gives up; never more, and each attempt
// ends at its timeout.
TEST_F(NetworkFaults, TheConfigurationFromABrokenPeerIsRetriedABoundedNumberOfTimes) {
    // The game's own configuration, read from the source tree and encrypted with the test key, so
    // the control at the end can open the service with it.
    std::ifstream in(SLOTS_SOURCE_DIR "/assets/redeem/config.json");
    const std::string plain{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string config = aes::encryptToBase64(kTestKey, plain).text;
    for (const auto& c : kPeerCases) {
        SCOPED_TRACE(c.name);
        // A fresh start for each peer: the SDK goes, along with retries still waiting in the
        // scheduler, and the stored configuration file is removed so that it can't stand in for
        // the one the peer fails to deliver.
        RedeemSdk::destroy();
        scheduler().clear();
        std::filesystem::remove(env_.dataDir / "rdm_config.dat");
        // A known balance written straight to the store, to show below that a failed start leaves
        // the player's cash alone.
        RedeemStore::setFloat(RedeemAchievementManager::cashKey("PayPal"), 42);
        RawPeer peer(c.fault, config);
        const auto start = Clock::now();
        openAgainst(peer.baseUrl());
        EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Closed);
        // Counts by path, so other requests the service may send don't use up the limit of three.
        EXPECT_LE(peer.requests("/mulitConfigV2_1"), 3);
        // Three attempts, each within its timeout and grace; the waits between them are game time.
        EXPECT_LE(Clock::now() - start, 3 * (kTimeout + kGrace));
        EXPECT_FLOAT_EQ(RedeemAchievementManager::getCash("PayPal"), 42);
        // A broken answer must not be kept on disk, where a later start could read it.
        EXPECT_FALSE(std::filesystem::exists(env_.dataDir / "rdm_config.dat"));
    }
    // The control needs the same clean start; the configuration file is already absent, as the
    // last check in the loop showed.
    RedeemSdk::destroy();
    scheduler().clear();
    RawPeer whole(RawPeer::Fault::None, config);
    openAgainst(whole.baseUrl());
    EXPECT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open) << "the peer's answer itself is not one the game accepts";
    EXPECT_LT(longestPoll_, 100ms) << "a poll blocked the frame";
}

// The real server, slower than the game waits: every kind of request ends at its timeout and
// changes nothing.
TEST_F(NetworkFaults, AServerSlowerThanTheTimeoutChangesNothing) {
    DevServerProcess good({}, env_.dataDir / "cashouts.db", kTestKey);
    openAgainst(good.baseUrl());
    ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    RedeemApi::addCashWithType(CoinRuleType::Rand, 650, "PayPal");

    // The delay of 2500 ms is longer than timeout and grace together, 1500 ms, so a client that
    // waited for the answer would fail the time check as well. It writes to its own database,
    // apart from the first server's.
    DevServerProcess slow({"--latency-ms", "2500"}, env_.dataDir / "slow-cashouts.db", kTestKey);
    RedeemTestEnv::pointAt(slow.baseUrl());
    const auto cash = cashOut();
    EXPECT_FALSE(cash.ok);
    EXPECT_LE(cash.took, kTimeout + kGrace);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 650);

    // Asked of the same slow server after the cash-out has failed, so the second request also
    // shows that the first left nothing behind that holds it up.
    const auto time = serverTime();
    EXPECT_FALSE(time.ok);
    EXPECT_LE(time.took, kTimeout + kGrace);
    EXPECT_LT(longestPoll_, 100ms) << "a poll blocked the frame";
}

}  // namespace
}  // namespace slots
