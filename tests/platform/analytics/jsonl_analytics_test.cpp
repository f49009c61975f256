/*
 * Checks the analytics writer that appends each event or user property as one JSON line to a file.
 * The tests log through the service and read the file back while it is still open, so a line has
 * to be on disk when the call returns. Each test works in its own directory and starts with an
 * empty scheduler. The scheduler matters because the dependency check delivers its answer through
 * it.
 */
#include "platform/analytics/jsonl_analytics.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/core/scheduler.hpp"

namespace slots {
namespace {

// A directory of this test process alone: ctest runs the cases of one fixture side by side.
inline std::filesystem::path uniqueTempDir(const std::string& prefix) {
    // The process id keeps parallel processes apart and the test name keeps cases apart. Call it
    // only while a test is running, since there is no current test info otherwise.
    return std::filesystem::temp_directory_path() /
           (prefix + "_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

class JsonlAnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = uniqueTempDir("jsonl_analytics_test");
        // Process ids are reused, so files left by an aborted run could otherwise add lines to
        // this one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        scheduler().clear();
    }
    void TearDown() override {
        scheduler().clear();
        std::filesystem::remove_all(dir_);
    }

    std::vector<std::string> lines() const {
        std::ifstream in(dir_ / JsonlAnalytics::kFileName);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    std::filesystem::path dir_;
};

TEST_F(JsonlAnalyticsTest, WritesOneLinePerEventWithParamsInOrder) {
    ScopedManualWallClock clock;
    // The time set here is expected back unchanged with a Z, so the manual clock must stand at no
    // offset from UTC.
    clock->setLocal(2026, 12, 23, 18, 30, 5);
    JsonlAnalytics service(dir_ / JsonlAnalytics::kFileName);
    service.logEvent("load_ad_failed",
                     {{"service", "QuilloSDK"}, {"format", "Rewarded"}, {"error", "no \"fill\"\n"}});
    service.logEvent("spin_mini_slot", {});
    service.setUserProperty("user_country", "DE");

    const auto all = lines();
    ASSERT_EQ(all.size(), 3u);
    // Compares the raw text, because the order of parameters and the escaping of quotes and
    // newlines would be lost by parsing. The cut comes before the time, as the rest of the line
    // changes with each run.
    EXPECT_EQ(
        all[0].substr(0, all[0].find(",\"time\"")),
        R"({"name":"load_ad_failed","params":{"service":"QuilloSDK","format":"Rewarded","error":"no \"fill\"\n"})");
    const Json first = Json::parse(all[0]);
    EXPECT_EQ(first["time"], "2026-12-23T18:30:05.000Z");
    EXPECT_EQ(first["session"], service.session());
    EXPECT_EQ(Json::parse(all[1])["params"], Json::object());
    const Json property = Json::parse(all[2]);
    EXPECT_EQ(property["user_property"], "user_country");
    EXPECT_EQ(property["value"], "DE");
}

TEST_F(JsonlAnalyticsTest, AppendsToTheLinesOfEarlierRuns) {
    // The temporary is gone at the end of this statement, so the second service opens an existing
    // file, as a new run of the game would.
    JsonlAnalytics(dir_ / JsonlAnalytics::kFileName).logEvent("first", {});
    JsonlAnalytics later(dir_ / JsonlAnalytics::kFileName);
    later.logEvent("second", {});
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(Json::parse(all[0])["session"], Json::parse(all[1])["session"]);
}

TEST_F(JsonlAnalyticsTest, InvalidUtf8InAParameterStillMakesAValidLine) {
    JsonlAnalytics service(dir_ / JsonlAnalytics::kFileName);
    // The bytes 0xFF and 0xFE never occur in valid UTF-8, and a strict JSON writer would refuse
    // them.
    service.logEvent("load_ad_failed", {{"error", "bad \xff\xfe bytes"}});
    const auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    // With exceptions turned off, a failed parse comes back as a discarded value.
    EXPECT_FALSE(Json::parse(all[0], nullptr, false).is_discarded());
}

TEST_F(JsonlAnalyticsTest, EchoesToStdoutWhenAsked) {
    JsonlAnalytics service(dir_ / JsonlAnalytics::kFileName, true);
    ::testing::internal::CaptureStdout();
    service.logEvent("scratched_card", {{"rdm_enabled", "True"}});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, out.find(",\"time\"")),
              R"({"name":"scratched_card","params":{"rdm_enabled":"True"})");
    // The echo must end its line, or the next event would run on behind it.
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(JsonlAnalyticsTest, DependencyCheckAnswersOnALaterFrame) {
    const struct {
        std::filesystem::path file;
        bool available;
    } cases[] = {
        {dir_ / JsonlAnalytics::kFileName, true},
        {dir_ / "missing" / "folder" / JsonlAnalytics::kFileName, false},
    };
    for (const auto& c : cases) {
        JsonlAnalytics service(c.file);
        std::string status;
        service.checkDependencies([&](const std::string& s) { status = s; });
        // Still empty: the callback must not run inside the call that registers it.
        EXPECT_EQ(status, "");
        // One frame of 16 ms delivers the answer, while the captured status string is still alive.
        scheduler().advance(0.016);
        EXPECT_EQ(status == "available", c.available) << status;
        // With its folder missing the service cannot write, but logging must still not throw into
        // the game.
        EXPECT_NO_THROW(service.logEvent("show_ad", {}));
    }
}

}  // namespace
}  // namespace slots
