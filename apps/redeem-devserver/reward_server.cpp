/*
 * Answers the game's configuration, cash-out and time requests over HTTP, and can serve a site
 * folder beside them. The two POST bodies are decrypted and checked first, then beforeAnswer
 * applies the faults asked for, and only then is an answer built, encrypted and sent. Handlers run
 * on several threads, so the random generator, the count of dropped answers and the stop signal
 * share one mutex. bind() must come before serve(), which blocks until stop() is called; stop()
 * also wakes the handlers that are waiting on purpose.
 */
#include "reward_server.hpp"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "cashout_request.hpp"
#include "platform/core/log.hpp"
#include "platform/crypto/aes.hpp"

namespace slots::devserver {

namespace {
constexpr const char* kTextPlain = "text/plain";

std::string stringOr(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A refusal the game can read: it goes out encrypted with the normal status, unlike refuseRequest,
// which sends plain text with status 400.
std::string refusal(const std::string& msg) {
    return Json{{"isSuccess", false}, {"msg", msg}}.dump();
}

// The key of the --wrong-key mode: as long as the real one, never equal to it.
std::string otherKey(const std::string& key) {
    // Each character becomes x, or y where it was x already, so "xa" gives "yx" and the result
    // differs at every position.
    std::string other = key;
    for (char& c : other) c = c == 'x' ? 'y' : 'x';
    return other;
}
}  // namespace

RewardServer::RewardServer(ServerOptions options, RewardCatalog catalog,
                           std::unique_ptr<CashoutLedger> ledger)
    : options_(std::move(options)),
      catalog_(std::move(catalog)),
      ledger_(std::move(ledger)),
      http_(std::make_unique<httplib::Server>()),
      random_(std::random_device{}()) {
    // The handlers keep a pointer to this object, so it must stay in place while the server runs.
    // The paths, spelling included, are what clients have to send.
    http_->Post("/mulitConfigV2_1", [this](const auto& req, auto& res) { handleConfig(req, res); });
    http_->Post("/submitV2_1", [this](const auto& req, auto& res) { handleSubmit(req, res); });
    http_->Get("/timestamp", [this](const auto& req, auto& res) { handleTimestamp(req, res); });
    // This pattern matches every GET path. Handlers are tried in the order they were added, so it
    // has to come after /timestamp or it would take those requests.
    if (options_.site) {
        http_->Get(R"(/.*)", [this](const auto& req, auto& res) { handleSiteFile(req, res); });
    }
    http_->set_payload_max_length(1024 * 1024);
    // Stopping waits for open keep-alive connections; keep that wait short so SIGTERM ends us quickly.
    http_->set_keep_alive_timeout(1);
    // The details go to the log and the client is told only "server error". An exception that is
    // not a std::exception is logged as unknown.
    http_->set_exception_handler([](const auto&, auto& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log::error("request failed inside the server: " + what);
        res.status = 500;
        res.set_content("server error", kTextPlain);
    });
}

RewardServer::~RewardServer() {
    stop();
}

void RewardServer::handleSiteFile(const httplib::Request& req, httplib::Response& res) {
    const std::string accepted = req.get_header_value("Accept-Encoding");
    const auto found = options_.site->find(req.path, accepted.find("gzip") != std::string::npos);
    std::ifstream in;
    if (found) in.open(found->file, std::ios::binary);
    // A file that was found but can no longer be opened, such as one removed during a rebuild, is
    // also answered with 404.
    if (!found || !in) {
        res.status = 404;
        res.set_content("not found", kTextPlain);
        return;
    }
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Rebuilt files must reach the next reload; the browser asks again and gets the new ones.
    res.set_header("Cache-Control", "no-cache");
    // One path can be answered packed or unpacked, so a cache must keep the two apart by what the
    // browser accepts.
    res.set_header("Vary", "Accept-Encoding");
    // Cross-origin isolation: the page may use shared memory (threads) where the build has them.
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
    res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    if (found->gzip) res.set_header("Content-Encoding", "gzip");
    res.set_content(std::move(body), found->contentType);
}

// Gives the port in use or a negative number on failure, whether the port was chosen by the caller
// or by the system.
int RewardServer::bind() {
    if (options_.port == 0) return http_->bind_to_any_port(options_.host);
    return http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool RewardServer::serve() {
    return http_->listen_after_bind();
}

// The flag is set under the mutex so that a handler about to wait cannot miss the wake-up. The
// waiting handlers are woken before the HTTP server stops, as they would otherwise hold it up.
void RewardServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    http_->stop();
}

// False means the response is already filled in and the handler must return at once. Delay comes
// first, then the random failure, then garbage, so the modes can be combined.
bool RewardServer::beforeAnswer(httplib::Response& res) {
    const auto& f = options_.faults;
    if (f.latencyMs > 0 || f.hang) {
        std::unique_lock lock(mutex_);
        // A hang takes the place of the latency: the two durations share the type milliseconds, so
        // one hour becomes 3,600,000.
        const auto wait = f.hang ? std::chrono::hours(1) : std::chrono::milliseconds(f.latencyMs);
        // The wait gives up the mutex while it sleeps, so delayed requests do not hold each other
        // up.
        stopped_.wait_for(lock, wait, [this] { return stopping_.load(); });
        if (stopping_) {
            res.status = 503;
            return false;
        }
    }
    if (f.failRate > 0) {
        // The generator is shared with newReviewId, hence the lock. The draw lies from 0 up to 1,
        // so a rate of 0.25 fails about one request in four.
        std::unique_lock lock(mutex_);
        if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) < f.failRate) {
            res.status = 500;
            res.set_content("server error", kTextPlain);
            return false;
        }
    }
    if (f.garbage) {
        res.set_content("<html><body>%%% not an answer %%%</body></html>", kTextPlain);
        return false;
    }
    return true;
}

void RewardServer::answerPlain(httplib::Response& res, const std::string& plain) {
    std::string body = plain;
    // Cuts the text as it is sent, so an encrypted answer of 100 characters arrives as the first
    // 50 of its Base64 text.
    if (options_.faults.truncate) body.resize(body.size() / 2);
    res.set_content(body, kTextPlain);
}

void RewardServer::answerSealed(httplib::Response& res, const std::string& plain) {
    // The choice yields a temporary copy of the key, which the const reference keeps alive to the
    // end of the function.
    const std::string& key = options_.faults.wrongKey ? otherKey(options_.key) : options_.key;
    const auto sealed = aes::encryptToBase64(key, plain);
    if (!sealed.ok()) {
        res.status = 500;
        res.set_content("server error", kTextPlain);
        return;
    }
    answerPlain(res, sealed.text);
}

void RewardServer::refuseRequest(httplib::Response& res, const std::string& why) {
    log::warn("refused a request: " + why);
    res.status = 400;
    res.set_content("bad request: " + why, kTextPlain);
}

void RewardServer::handleConfig(const httplib::Request& req, httplib::Response& res) {
    // A body that cannot be read gets its 400 before any fault is applied, so the fault modes
    // affect well-formed requests only.
    const auto opened = aes::decryptFromBase64(options_.key, req.body);
    if (!opened.ok()) return refuseRequest(res, "the body does not decrypt (" + opened.error + ")");
    const Json request = Json::parse(opened.text, nullptr, false);
    if (!request.is_object()) return refuseRequest(res, "the body is not a JSON object");
    log::info("configuration for game " + stringOr(request, "gameId") + " device " +
              stringOr(request, "deviceId"));
    if (!beforeAnswer(res)) return;
    if (options_.faults.closed) return answerSealed(res, Json{{"isSuccess", false}}.dump());
    answerSealed(res, catalog_.documentText());
}

void RewardServer::handleSubmit(const httplib::Request& req, httplib::Response& res) {
    const auto opened = aes::decryptFromBase64(options_.key, req.body);
    if (!opened.ok()) return refuseRequest(res, "the body does not decrypt (" + opened.error + ")");
    std::string why;
    std::optional<CashoutRecord> read = readCashoutRequest(opened.text, why);
    if (!read) return refuseRequest(res, why);
    CashoutRecord& record = *read;
    const std::string requestId = record.requestId;
    // Faults strike before anything is recorded, so a request that fails here leaves no row
    // behind.
    if (!beforeAnswer(res)) return;

    const auto accepted = [&](const CashoutRecord& r) {
        answerSealed(
            res, Json{{"isSuccess", true}, {"data", {{"reviewId", r.reviewId}, {"timestamp", r.createdAt}}}}
                     .dump());
    };
    // A request sent again (its first answer was lost) gets the first answer, and is not recorded twice.
    if (!requestId.empty()) {
        // Looked up before the refusals, so a cash-out that was accepted once is still answered as
        // accepted when a later rule would refuse it. A request without an id cannot be matched
        // and is treated as new.
        if (const auto earlier = ledger_->findByRequest(requestId)) {
            log::info("cash-out asked again: " + earlier->reviewId + " " + earlier->currency + " " +
                      earlier->itemName);
            return accepted(*earlier);
        }
    }

    const auto refuse = [&](const std::string& msg) {
        log::info("cash-out refused: " + msg);
        answerSealed(res, refusal(msg));
    };
    if (options_.faults.refuseCashout) return refuse("cash-outs are paused while we review accounts");
    if (const auto refused = refusalOf(record, catalog_)) return refuse(*refused);

    record.reviewId = newReviewId();
    record.createdAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string error;
    // If another copy was stored first, its review id and time are sent and the ones made here are
    // discarded, so both copies get the same answer.
    if (!ledger_->record(record, error)) {
        // The same request, sent again while its first copy was being recorded, lost the race.
        if (!requestId.empty()) {
            if (const auto earlier = ledger_->findByRequest(requestId)) return accepted(*earlier);
        }
        log::error("cannot record a cash-out: " + error);
        return refuse("the request could not be recorded, please try again later");
    }
    log::info("cash-out accepted: " + record.reviewId + " " + record.currency + " " + record.itemName);
    // The row is already stored at this point. The connection is held until the server stops, and
    // the same request sent again finds the row above and is answered.
    if (dropThisAnswer()) {
        log::info("the answer to " + record.reviewId + " is dropped on purpose");
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_.load(); });
        res.status = 503;
        return;
    }
    accepted(record);
}

bool RewardServer::dropThisAnswer() {
    // Checking and counting happen under one lock, so two requests cannot both use the last drop.
    // With a limit of 1 the first new cash-out is dropped and the second answered; with 0 none is.
    std::lock_guard lock(mutex_);
    if (answersDropped_ >= options_.faults.dropCashoutAnswers) return false;
    ++answersDropped_;
    return true;
}

// Sent unencrypted and in milliseconds, whereas the timestamp in a cash-out answer is in seconds.
// The fault modes apply here too.
void RewardServer::handleTimestamp(const httplib::Request&, httplib::Response& res) {
    if (!beforeAnswer(res)) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    answerPlain(res, Json{{"timestamp", ms}}.dump());
}

std::string RewardServer::newReviewId() {
    // Held for the whole loop because each digit draws from the shared generator. The id is "rv"
    // and 16 hex digits, 18 characters in all.
    std::lock_guard lock(mutex_);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "rv";
    for (int i = 0; i < 16; ++i) id += kHex[random_() % 16];
    return id;
}

}  // namespace slots::devserver
