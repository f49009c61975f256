#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "cashout_ledger.hpp"
#include "reward_catalog.hpp"
#include "site_files.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace slots::devserver {

// Ways to misbehave on purpose, for tests and for trying the game's failure paths by hand.
struct FaultModes {
    int latencyMs = 0;           // wait this long before every answer
    double failRate = 0;         // this share of requests (0..1) gets HTTP 500
    bool garbage = false;        // answer with text that is neither Base64 nor JSON
    bool wrongKey = false;       // encrypt answers with a key the game does not have
    bool truncate = false;       // cut every answer in half
    bool refuseCashout = false;  // refuse every cash-out with a reason
    bool hang = false;           // never answer (until the server stops)
    bool closed = false;         // hand out a configuration with "isSuccess" false
    int dropCashoutAnswers = 0;  // record this many new cash-outs but never answer them
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 18787;  // 0: any free port
    std::string key;   // the 16-character transport key
    FaultModes faults;
    std::optional<SiteFiles> site;  // the browser build, served at / beside the API
};

class RewardServer {
  public:
    RewardServer(ServerOptions options, RewardCatalog catalog, std::unique_ptr<CashoutLedger> ledger);
    ~RewardServer();
    RewardServer(const RewardServer&) = delete;
    RewardServer& operator=(const RewardServer&) = delete;

    // Binds the address; returns the port (the chosen one for port 0), or -1 when it cannot bind.
    [[nodiscard]] int bind();
    // Serves until stop(). Returns false when serving failed.
    bool serve();
    void stop();

  private:
    void handleConfig(const httplib::Request& req, httplib::Response& res);
    void handleSubmit(const httplib::Request& req, httplib::Response& res);
    void handleTimestamp(const httplib::Request& req, httplib::Response& res);
    void handleSiteFile(const httplib::Request& req, httplib::Response& res);

    // Applies latency, hanging and the failure rate; false when the request was answered already.
    bool beforeAnswer(httplib::Response& res);
    void answerSealed(httplib::Response& res, const std::string& plain);
    void answerPlain(httplib::Response& res, const std::string& plain);
    void refuseRequest(httplib::Response& res, const std::string& why);
    std::string newReviewId();
    // True when this accepted cash-out's answer is to be lost (then the request is held until stop).
    bool dropThisAnswer();

    ServerOptions options_;
    RewardCatalog catalog_;
    std::unique_ptr<CashoutLedger> ledger_;
    std::unique_ptr<httplib::Server> http_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::atomic<bool> stopping_{false};
    int answersDropped_ = 0;
    std::mt19937_64 random_;
};

}  // namespace slots::devserver
