/*
 * Turns the get() and post() shorthands into full requests for the virtual send(), and holds the
 * game's shared client in one slot that httpClient() fills with the platform's own when it finds
 * it empty.
 */
#include "platform/net/http_client.hpp"

namespace slots {

namespace {
std::unique_ptr<HttpClient>& installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

// Connecting gets at most 5000 ms and never more than the whole request: a total of 15000 gives
// 5000, a total of 2000 gives 2000.
std::chrono::milliseconds connectTimeoutFor(std::chrono::milliseconds total) {
    return std::min(total, std::chrono::milliseconds(5000));
}
}  // namespace

HttpRequestId HttpClient::get(std::string url, std::chrono::milliseconds timeout,
                              HttpResponseHandler onDone) {
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.totalTimeout = timeout;
    request.connectTimeout = connectTimeoutFor(timeout);
    return send(std::move(request), std::move(onDone));
}

HttpRequestId HttpClient::post(std::string url, std::string body,
                               std::vector<std::pair<std::string, std::string>> headers,
                               std::chrono::milliseconds timeout, HttpResponseHandler onDone) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    request.totalTimeout = timeout;
    request.connectTimeout = connectTimeoutFor(timeout);
    return send(std::move(request), std::move(onDone));
}

HttpClient& httpClient() {
    auto& client = installed();
#if defined(__EMSCRIPTEN__)
    if (!client) client = makeFetchHttpClient();
#else
    if (!client) client = makeCurlHttpClient();
#endif
    return *client;
}

// Destroys the client held before, so references from earlier httpClient() calls dangle;
// installing null makes the next call build the platform's client again.
void installHttpClient(std::unique_ptr<HttpClient> client) {
    installed() = std::move(client);
}

}  // namespace slots
