#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/jsonl_analytics.hpp"
#include "platform/core/json.hpp"
#include "shell/bus_events.hpp"

namespace slots::testing {

// A directory of this test process alone: ctest runs the cases of one fixture side by side.
inline std::filesystem::path uniqueTempDir(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + "_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Installs the desktop analytics service over a fresh file and reads its lines back.
class AnalyticsCapture {
  public:
    explicit AnalyticsCapture(bool available = true)
        : file_(uniqueTempDir("ads_analytics_" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) +=
                ".jsonl") {
        std::filesystem::remove(file_);
        installAnalyticsService(std::make_unique<JsonlAnalytics>(file_));
        analytics::setAvailable(available);
    }
    ~AnalyticsCapture() {
        analytics::setAvailable(false);
        installAnalyticsService(nullptr);
        std::filesystem::remove(file_);
    }
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    // Each line as {"name": ..., "params": {...}} (time and session dropped).
    [[nodiscard]] std::vector<Json> events() const {
        std::vector<Json> all;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line);
            j.erase("time");
            j.erase("session");
            all.push_back(std::move(j));
        }
        return all;
    }

    [[nodiscard]] std::vector<Json> named(const std::string& name) const {
        std::vector<Json> some;
        for (auto& e : events()) {
            if (e.value("name", "") == name) some.push_back(e);
        }
        return some;
    }

  private:
    std::filesystem::path file_;
};

inline Json event(const std::string& name, Json params = Json::object()) {
    return Json{{"name", name}, {"params", std::move(params)}};
}

// The Show and Hide announcements on the bus, in order.
class AdEvents final : public Listener<AdActionEvent> {
  public:
    AdEvents() { EventManager::addListener<AdActionEvent>(*this); }
    void onEvent(const AdActionEvent& e) override {
        seen.push_back(e.adAction == AdAction::Show ? "Show" : "Hide");
    }
    std::vector<std::string> seen;
};

}  // namespace slots::testing
