/*
 * Plays the part of a network client in memory. A request waits until it is answered or failed by
 * hand, which moves its handler and response to a ready queue that the next poll() empties.
 */
#include "platform/net/scripted_http_client.hpp"

#include <algorithm>

namespace slots {

HttpRequestId ScriptedHttpClient::send(HttpRequest request, HttpResponseHandler onDone) {
    Sent sent{++lastId_, std::move(request)};
    // Copied before the move below, so the history keeps requests that are later answered or
    // cancelled.
    history_.push_back(sent);
    waiting_.push_back({std::move(sent), std::move(onDone)});
    return lastId_;
}

void ScriptedHttpClient::cancel(HttpRequestId id) {
    std::erase_if(waiting_, [id](const Waiting& w) { return w.sent.id == id; });
}

void ScriptedHttpClient::poll() {
    // The batch is taken out first, so an answer given inside a handler waits for the next poll().
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& [handler, response] : ready) {
        if (handler) handler(response);
    }
}

std::vector<ScriptedHttpClient::Sent> ScriptedHttpClient::outstanding() const {
    std::vector<Sent> out;
    for (const auto& w : waiting_) out.push_back(w.sent);
    return out;
}

void ScriptedHttpClient::answer(HttpRequestId id, HttpResponse response) {
    const auto it =
        std::find_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.sent.id == id; });
    if (it == waiting_.end()) return;
    ready_.emplace_back(std::move(it->onDone), std::move(response));
    waiting_.erase(it);
}

void ScriptedHttpClient::answer(HttpRequestId id, long status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    answer(id, std::move(response));
}

// `error` should not be empty, or answered() would be true for the failure.
void ScriptedHttpClient::fail(HttpRequestId id, std::string error, bool timedOut) {
    HttpResponse response;
    response.error = std::move(error);
    response.timedOut = timedOut;
    answer(id, std::move(response));
}

}  // namespace slots
