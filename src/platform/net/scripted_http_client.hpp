#pragma once

#include <deque>
#include <vector>

#include "platform/net/http_client.hpp"

namespace slots {

// A client whose answers a test writes by hand: every request waits in `outstanding()` until the
// test answers it; the answer is delivered at the next poll(), as the real client would.
class ScriptedHttpClient final : public HttpClient {
  public:
    struct Sent {
        HttpRequestId id = 0;
        HttpRequest request;
    };

    HttpRequestId send(HttpRequest request, HttpResponseHandler onDone) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return waiting_.size() + ready_.size(); }

    // Requests not answered yet, oldest first.
    [[nodiscard]] std::vector<Sent> outstanding() const;
    // Every request ever sent, oldest first.
    [[nodiscard]] const std::vector<Sent>& history() const { return history_; }

    void answer(HttpRequestId id, HttpResponse response);
    void answer(HttpRequestId id, long status, std::string body);
    void fail(HttpRequestId id, std::string error, bool timedOut = false);

  private:
    struct Waiting {
        Sent sent;
        HttpResponseHandler onDone;
    };
    std::deque<Waiting> waiting_;
    std::deque<std::pair<HttpResponseHandler, HttpResponse>> ready_;
    std::vector<Sent> history_;
    HttpRequestId lastId_ = 0;
};

}  // namespace slots
