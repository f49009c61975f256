/*
 * A fake platform for bridge tests: a test fills answers before the call, then reads calls or
 * methods() and clears calls itself between steps.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/native_bridge_class.hpp"

namespace slots::testing {

// A platform class that records every call by name and answers from a table.
class RecordingPlatform final : public NativeBridgeClass {
  public:
    struct Call {
        std::string method;
        Json args;
    };

    Json callStatic(std::string_view method, const Json& args) override {
        calls.push_back({std::string(method), args});
        const auto it = answers.find(std::string(method));
        // A method without an entry answers JSON null, so tests need to set up only the answers
        // they care about.
        return it == answers.end() ? Json(nullptr) : it->second;
    }

    [[nodiscard]] std::vector<std::string> methods() const {
        std::vector<std::string> names;
        for (const auto& c : calls) names.push_back(c.method);
        return names;
    }

    std::vector<Call> calls;
    std::map<std::string, Json> answers;
};

}  // namespace slots::testing
