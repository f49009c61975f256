/*
 * Runs HTTP requests side by side on one curl multi handle, driven by poll() without blocking.
 * send() configures an easy handle and files its Transfer under that handle; poll() lets curl
 * work, collects what has finished or failed early, and only then calls the handlers. A Transfer
 * owns its curl resources until release() frees them, which happens on completion, cancellation,
 * early failure or destruction of the client.
 */
#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/net/http_client.hpp"

namespace slots {

namespace {

// An answer larger than this is not one of ours; stop reading rather than fill memory.
constexpr std::size_t kMaxBodyBytes = 8u * 1024u * 1024u;

// Global setup has to come before other curl calls and must not run twice at once, which call_once
// ensures for however many clients are made.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one request. It lives behind a unique_ptr so that its address stays fixed: curl keeps
// raw pointers to the struct, its error buffer and the request body while the transfer runs.
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpResponseHandler onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl calls this for each chunk of the body. Returning fewer bytes than were offered makes curl
// abort the transfer, and `overflow` records the reason for finish(). A body of exactly 8388608
// bytes still fits; one more byte aborts.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->received.size() + bytes > kMaxBodyBytes) {
        transfer->overflow = true;
        return 0;
    }
    transfer->received.append(data, bytes);
    return bytes;
}

class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient() {
        initCurlOnce();
        multi_ = curl_multi_init();
    }

    // Easy handles have to leave the multi handle before it is cleaned up. Handlers of unfinished
    // requests are dropped without being called.
    ~CurlHttpClient() override {
        for (auto& [easy, transfer] : transfers_) release(*transfer);
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Ids count up from 1. A request that cannot be started still gets an id, and its error
    // arrives through the handler at a later poll(), so callers need only one error path.
    HttpRequestId send(HttpRequest request, HttpResponseHandler onDone) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = ++lastId_;
        transfer->request = std::move(request);
        transfer->onDone = std::move(onDone);
        const HttpRequestId id = transfer->id;

        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            failLater(std::move(transfer), "cannot create a transfer");
            return id;
        }
        transfer->easy = easy;
        const HttpRequest& r = transfer->request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        if (r.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl does not copy POSTFIELDS, so the pointer refers to the body stored in the
            // Transfer. The explicit size lets a body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        } else if (r.method != "GET") {
            // Changes only the method word; `body` is sent for POST alone.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        }
        for (const auto& [name, value] : r.headers) {
            // curl_slist_append copies the text, so this temporary may go away after each turn.
            const std::string line = name + ": " + value;
            transfer->headers = curl_slist_append(transfer->headers, line.c_str());
        }
        // Without this curl asks for "100 continue" on larger bodies and waits a second for it.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        // curl reads the list during the transfer without taking ownership; release() frees it.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            failLater(std::move(transfer), "cannot start the transfer");
            return id;
        }
        transfers_.emplace(easy, std::move(transfer));
        return id;
    }

    void cancel(HttpRequestId id) override {
        // During dispatch the finished requests are in neither container, so noting the id is the
        // only way to silence a handler that is still due in the same batch.
        if (dispatching_) cancelledWhileDispatching_.push_back(id);
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->second->id == id) {
                release(*it->second);
                transfers_.erase(it);
                return;
            }
        }
        std::erase_if(failed_, [id](const auto& f) { return f.first->id == id; });
    }

    void poll() override {
        int running = 0;
        curl_multi_perform(multi_, &running);

        std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> done;
        for (auto& [transfer, message] : failed_) {
            HttpResponse response;
            response.error = message;
            done.emplace_back(std::move(transfer), std::move(response));
        }
        // Emptied before any handler runs, so a failure queued by a handler waits for the next
        // poll().
        failed_.clear();

        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = transfers_.find(msg->easy_handle);
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            transfers_.erase(it);
            // The result is read from `msg` before finish() removes the easy handle, because the
            // message does not outlive that removal.
            HttpResponse response = finish(*transfer, msg->data.result);
            done.emplace_back(std::move(transfer), std::move(response));
        }
        // Handlers run last, so one that sends or cancels sees a consistent client.
        dispatching_ = true;
        // `done` is local, so handlers can change the client's containers freely. The cancel list
        // is searched anew for each entry: if requests 4 and 5 finish together and the handler of
        // 4 cancels 5, the handler of 5 is skipped.
        for (auto& [transfer, response] : done) {
            const bool cancelled =
                std::find(cancelledWhileDispatching_.begin(), cancelledWhileDispatching_.end(),
                          transfer->id) != cancelledWhileDispatching_.end();
            if (!cancelled && transfer->onDone) transfer->onDone(response);
        }
        dispatching_ = false;
        cancelledWhileDispatching_.clear();
    }

    [[nodiscard]] std::size_t pending() const override { return transfers_.size() + failed_.size(); }

  private:
    // Any HTTP status counts as an answer here: a 404 arrives with CURLE_OK, so it sets `status`
    // and leaves `error` empty. The curl handle is released at the end, after its status and error
    // text have been read.
    HttpResponse finish(Transfer& transfer, CURLcode result) {
        HttpResponse response;
        if (result == CURLE_OK) {
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer.received);
        } else {
            response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
            // Tested first, since curl itself would only report a failed write.
            if (transfer.overflow) {
                response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
            } else if (transfer.errorBuffer[0] != '\0') {
                response.error = transfer.errorBuffer;
            } else {
                response.error = curl_easy_strerror(result);
            }
        }
        release(transfer);
        return response;
    }

    // Detaches the easy handle before destroying it, and frees the headers once nothing uses them.
    // Pointers are nulled, so a second call does nothing.
    void release(Transfer& transfer) {
        if (transfer.easy != nullptr) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }

    void failLater(std::unique_ptr<Transfer> transfer, std::string message) {
        release(*transfer);
        failed_.emplace_back(std::move(transfer), std::move(message));
    }

    CURLM* multi_ = nullptr;
    HttpRequestId lastId_ = 0;
    // Keyed by easy handle, which is what curl reports for a finished transfer; cancel() has to
    // search by id instead.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<std::unique_ptr<Transfer>, std::string>> failed_;
    bool dispatching_ = false;
    std::vector<HttpRequestId> cancelledWhileDispatching_;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace slots
