/*
 * Checks the curl-backed HttpClient against an httplib server that runs on its own thread in the
 * same process. Requests are started without blocking, and their handlers run from poll(), so the
 * tests send, call drain() to poll until nothing is pending, and then look at what the handlers
 * stored. The cases cover delivery, failures reported as values, cancelling, and sending from
 * inside a handler. The handlers write to test locals by reference, so a test has to drain or
 * cancel before it ends.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/net/http_client.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;

// A loopback peer in the test's own process, on a port the system picks.
class LoopbackServer {
  public:
    // The routes are registered and the port is bound before the thread starts, so url() is right
    // as soon as the constructor returns.
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back the content type and body as "type|body", so a test can check both from
            // one answer.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("it broke", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back for up to 100 steps of 50 ms, 5 s in all, and looks at
            // stopping_ between steps.
            for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(50ms);
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so wait for it before any test can end.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The flag is raised first so that a /slow handler still running returns within about 50 ms;
    // otherwise shutting the server down could wait out its 5 s. The join comes before the members
    // are destroyed, since the thread uses server_.
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    // The slow route and the thread both capture this, so the object must stay where it was built.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because the test thread sets it while a handler thread reads it.
    std::atomic<bool> stopping_{false};
};

class CurlHttpClientTest : public testing::Test {
  protected:
    // Polls as a frame loop would, until the client has nothing left in flight.
    void drain() {
        // At most 2000 rounds of 5 ms, about 10 s, which leaves room for the 5 s timeouts used
        // below.
        for (int i = 0; i < 2000 && client_->pending() > 0; ++i) {
            client_->poll();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(client_->pending(), 0u) << "the client never finished";
    }

    // Declared before the client so that the client, with any open connection, is destroyed while
    // the server still runs.
    LoopbackServer server_;
    std::unique_ptr<HttpClient> client_ = makeCurlHttpClient();
};

TEST_F(CurlHttpClientTest, GetAndPostDeliverStatusAndBodyFromPoll) {
    std::optional<HttpResponse> got;
    std::optional<HttpResponse> posted;
    client_->get(server_.url("/hello"), 5s, [&](const HttpResponse& r) { got = r; });
    client_->post(server_.url("/echo"), "raw body", {{"Content-Type", "text/plain"}}, 5s,
                  [&](const HttpResponse& r) { posted = r; });
    EXPECT_FALSE(got.has_value()) << "handlers run only from poll";
    drain();

    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok());
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello there");
    ASSERT_TRUE(posted.has_value());
    EXPECT_TRUE(posted->ok());
    EXPECT_EQ(posted->body, "text/plain|raw body");
}

TEST_F(CurlHttpClientTest, FailuresAreReportedNotThrown) {
    struct Case {
        const char* name;
        std::string url;
        std::chrono::milliseconds timeout;
        bool answered;
        long status;
        bool timedOut;
    };
    // An HTTP error counts as answered and keeps its status, yet ok() is false. Without an answer
    // the status is 0 and the error text is filled; timedOut is set only for the slow route, whose
    // 5 s far exceed the 300 ms allowed. The file URL has to fail like any other unanswered
    // request.
    const std::vector<Case> cases = {
        {"server error", server_.url("/broken"), 5s, true, 500, false},
        {"missing path", server_.url("/nowhere"), 5s, true, 404, false},
        {"nobody listening", "http://127.0.0.1:1/", 5s, false, 0, false},
        {"too slow", server_.url("/slow"), 300ms, false, 0, true},
        {"not http", "file:///etc/passwd", 5s, false, 0, false},
    };
    for (const auto& c : cases) {
        std::optional<HttpResponse> response;
        client_->get(c.url, c.timeout, [&](const HttpResponse& r) { response = r; });
        // Draining inside the loop finishes each request before the next, so its handler never
        // outlives the response variable it writes to.
        drain();
        ASSERT_TRUE(response.has_value()) << c.name;
        EXPECT_FALSE(response->ok()) << c.name;
        EXPECT_EQ(response->answered(), c.answered) << c.name << ": " << response->error;
        EXPECT_EQ(response->status, c.status) << c.name;
        EXPECT_EQ(response->timedOut, c.timedOut) << c.name;
        if (!c.answered) {
            EXPECT_FALSE(response->error.empty()) << c.name;
        }
    }
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverCallsBack) {
    int calls = 0;
    const auto id = client_->get(server_.url("/slow"), 5s, [&](const HttpResponse&) { ++calls; });
    // One poll gets the request under way, so the cancel meets a transfer in progress.
    client_->poll();
    client_->cancel(id);
    EXPECT_EQ(client_->pending(), 0u);
    drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpClientTest, HandlerMaySendTheNextRequest) {
    std::vector<std::string> bodies;
    client_->get(server_.url("/hello"), 5s, [&](const HttpResponse& first) {
        bodies.push_back(first.body);
        // Sent while poll() is still delivering the first response. The new request has to count
        // as pending by the time that poll returns, or drain() would stop early and leave one
        // body.
        client_->post(server_.url("/echo"), "second", {}, 5s,
                      [&](const HttpResponse& second) { bodies.push_back(second.body); });
    });
    drain();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], "hello there");
    // No content type was given for the second request, so the part before the bar is left open
    // and the test looks for the body alone.
    EXPECT_NE(bodies[1].find("second"), std::string::npos);
}

}  // namespace
}  // namespace slots
