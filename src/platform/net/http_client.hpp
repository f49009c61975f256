#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace slots {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
};

struct HttpResponse {
    long status = 0;  // the HTTP status; 0 when no answer arrived
    std::string body;
    std::string error;  // why no answer arrived; empty when one did (whatever its status)
    bool timedOut = false;

    [[nodiscard]] bool answered() const { return error.empty(); }
    [[nodiscard]] bool ok() const { return answered() && status >= 200 && status < 300; }
};

using HttpRequestId = std::uint64_t;
using HttpResponseHandler = std::function<void(const HttpResponse&)>;

// Asynchronous HTTP. Nothing blocks: the frame loop calls poll() once a frame, and every handler runs
// from inside poll() on the main thread, exactly once per request unless the request was cancelled.
// A handler may send or cancel requests.
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    virtual HttpRequestId send(HttpRequest request, HttpResponseHandler onDone) = 0;
    // The handler of a cancelled request never runs. Unknown or finished ids are ignored.
    virtual void cancel(HttpRequestId id) = 0;
    virtual void poll() = 0;
    [[nodiscard]] virtual std::size_t pending() const = 0;

    HttpRequestId get(std::string url, std::chrono::milliseconds timeout, HttpResponseHandler onDone);
    HttpRequestId post(std::string url, std::string body,
                       std::vector<std::pair<std::string, std::string>> headers,
                       std::chrono::milliseconds timeout, HttpResponseHandler onDone);
};

// The real client: over libcurl on the desktop, over the page's fetch in a browser (each build has
// only its own).
std::unique_ptr<HttpClient> makeCurlHttpClient();
std::unique_ptr<HttpClient> makeFetchHttpClient();

// The game's client: the platform's real one unless a test installed another.
HttpClient& httpClient();
void installHttpClient(std::unique_ptr<HttpClient> client);

}  // namespace slots
