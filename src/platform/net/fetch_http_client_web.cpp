/*
 * Carries HttpClient requests over Emscripten's fetch API and turns what comes back into
 * HttpResponse values. send() files a heap-allocated Transfer under a fresh id and starts the
 * fetch; arrived() later moves that Transfer, paired with its response, from transfers_ to done_,
 * and poll() runs the handlers. Requests that cannot start reach done_ through finishWithError(),
 * so send() itself never runs a handler. The static callback finds its client through current(),
 * which send() sets and the destructor clears.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.hpp"

namespace slots {

namespace {

// An answer larger than this is not one of ours; it is refused rather than handed on.
constexpr std::size_t kMaxBodyBytes = 8u * 1024u * 1024u;

// The browser's fetch: asynchronous by nature, its answers arrive between frames and wait in a
// queue until poll() hands them to their handlers, as the desktop client's do. Requests go to the
// page's own origin (the reward server serves the page), so no cross-origin rules apply.
class FetchHttpClient final : public HttpClient {
  public:
    FetchHttpClient() = default;
    ~FetchHttpClient() override {
        if (current() == this) current() = nullptr;
        for (auto& [id, transfer] : transfers_) {
            if (transfer->fetch != nullptr) emscripten_fetch_close(transfer->fetch);
        }
    }
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestId send(HttpRequest request, HttpResponseHandler onDone) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->owner = this;
        transfer->id = ++lastId_;
        transfer->request = std::move(request);
        transfer->onDone = std::move(onDone);
        transfer->started = std::chrono::steady_clock::now();
        const HttpRequestId id = transfer->id;
        Transfer& t = *transfer;
        transfers_.emplace(id, std::move(transfer));

        if (t.request.method != "GET" && t.request.method != "POST") {
            finishWithError(id, "unsupported method " + t.request.method);
            return id;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, t.request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        // Zero would mean no timeout at all, so a total of 0 ms or less becomes 1 ms.
        attr.timeoutMSecs = static_cast<unsigned long>(std::max<long long>(1, t.request.totalTimeout.count()));
        for (const auto& [name, value] : t.request.headers) {
            t.headerText.push_back(name);
            t.headerText.push_back(value);
        }
        // Pointers are taken only once headerText is complete: growing it could move the strings
        // and leave them dangling. One header yields name, value, nullptr.
        for (const std::string& text : t.headerText) t.headerPointers.push_back(text.c_str());
        t.headerPointers.push_back(nullptr);
        attr.requestHeaders = t.headerPointers.data();
        if (t.request.method == "POST") {
            // Only a pointer is passed, so the body has to outlive the fetch; the Transfer that
            // holds the request keeps it in place.
            attr.requestData = t.request.body.data();
            attr.requestDataSize = t.request.body.size();
        }
        // The id travels instead of a Transfer pointer, so a late answer for a dropped request
        // finds no map entry rather than freed memory.
        attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        attr.onsuccess = &FetchHttpClient::arrived;
        attr.onerror = &FetchHttpClient::arrived;
        current() = this;
        t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
        if (t.fetch == nullptr) finishWithError(id, "the browser refused the request");
        return id;
    }

    void cancel(HttpRequestId id) override {
        const auto it = transfers_.find(id);
        if (it != transfers_.end()) {
            if (it->second->fetch != nullptr) emscripten_fetch_close(it->second->fetch);
            transfers_.erase(it);
        }
        // The answer may already be waiting for poll(); unless it goes too, its handler would
        // still run.
        std::erase_if(done_, [id](const auto& d) { return d.first->id == id; });
        // poll() has moved its batch out of done_ by now, so a cancel made from a handler can only
        // be noted for the loop to skip.
        if (dispatching_) cancelledWhileDispatching_.push_back(id);
    }

    void poll() override {
        // Handlers may send or cancel, which changes done_; looping over a local batch keeps the
        // iteration valid, and whatever they queue waits for the next poll().
        std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> done = std::move(done_);
        done_.clear();
        dispatching_ = true;
        for (auto& [transfer, response] : done) {
            const bool cancelled = std::find(cancelledWhileDispatching_.begin(), cancelledWhileDispatching_.end(),
                                             transfer->id) != cancelledWhileDispatching_.end();
            if (!cancelled && transfer->onDone) transfer->onDone(response);
        }
        dispatching_ = false;
        cancelledWhileDispatching_.clear();
    }

    // In flight plus not yet delivered; the batch poll() is working through is no longer counted.
    [[nodiscard]] std::size_t pending() const override { return transfers_.size() + done_.size(); }

  private:
    struct Transfer {
        FetchHttpClient* owner = nullptr;
        HttpRequestId id = 0;
        HttpRequest request;
        HttpResponseHandler onDone;
        std::chrono::steady_clock::time_point started;
        std::vector<std::string> headerText;
        std::vector<const char*> headerPointers;
        emscripten_fetch_t* fetch = nullptr;
    };

    // The one client whose requests are in flight; callbacks find it here.
    static FetchHttpClient*& current() {
        static FetchHttpClient* client = nullptr;
        return client;
    }

    // Success and failure alike: an HTTP status is an answer, whatever its value; status 0 is none.
    static void arrived(emscripten_fetch_t* fetch) {
        const auto id = static_cast<HttpRequestId>(reinterpret_cast<std::uintptr_t>(fetch->userData));
        FetchHttpClient* client = current();
        HttpResponse response;
        if (fetch->status != 0) {
            response.status = fetch->status;
            // Exactly 8388608 bytes still passes. A larger answer loses its status, and the error
            // text set here keeps the status-0 branch below from replacing it with a network
            // failure.
            if (fetch->numBytes > kMaxBodyBytes) {
                response.status = 0;
                response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
            } else {
                response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            }
        }
        // Closing frees fetch->data, so the body had to be copied first; closing ahead of the
        // lookup releases the fetch even when no transfer matches.
        emscripten_fetch_close(fetch);
        if (client == nullptr) return;
        const auto it = client->transfers_.find(id);
        if (it == client->transfers_.end()) return;  // cancelled meanwhile
        it->second->fetch = nullptr;
        if (response.status == 0 && response.error.empty()) {
            const auto waited = std::chrono::steady_clock::now() - it->second->started;
            // The 50 ms of slack allows for small differences between the fetch's timer and this
            // clock: with a total of 15000 ms, failing after 14950 ms or more is a timeout,
            // failing after 200 ms is an unreachable server.
            response.timedOut = waited >= it->second->request.totalTimeout - std::chrono::milliseconds(50);
            response.error = response.timedOut ? "the request timed out" : "the server could not be reached";
        }
        client->done_.emplace_back(std::move(it->second), std::move(response));
        client->transfers_.erase(it);
    }

    // For requests that have no fetch to close. The response keeps status 0 and timedOut false, so
    // only the message tells what happened.
    void finishWithError(HttpRequestId id, std::string message) {
        const auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        it->second->fetch = nullptr;
        HttpResponse response;
        response.error = std::move(message);
        done_.emplace_back(std::move(it->second), std::move(response));
        transfers_.erase(it);
    }

    HttpRequestId lastId_ = 0;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> done_;
    bool dispatching_ = false;
    std::vector<HttpRequestId> cancelledWhileDispatching_;
};

}  // namespace

std::unique_ptr<HttpClient> makeFetchHttpClient() {
    return std::make_unique<FetchHttpClient>();
}

}  // namespace slots
