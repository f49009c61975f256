#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace slots {

// The reward service's own corner of the protected store: every name is kept under "RDM_" + name,
// and every key ever written is listed, with its type, in the registry "RDM_all_keys" (sent to the
// server with each cash-out, so it sees the counters behind a request).
class RedeemStore {
  public:
    static constexpr std::string_view kKeyPrefix = "RDM_";
    static constexpr std::string_view kAllKeys = "RDM_all_keys";
    static constexpr int kTypeInt = 1;
    static constexpr int kTypeString = 2;
    static constexpr int kTypeFloat = 3;

    [[nodiscard]] static int getInt(std::string_view name, int fallback = 0);
    static void setInt(std::string_view name, int value);
    static void addInt(std::string_view name, int delta);
    [[nodiscard]] static float getFloat(std::string_view name, float fallback = 0.0f);
    static void setFloat(std::string_view name, float value);
    static void addFloat(std::string_view name, float delta);
    [[nodiscard]] static std::string getString(std::string_view name, std::string_view fallback = {});
    static void setString(std::string_view name, std::string_view value);
    static bool save();

    // Every registered key with its value as text, in registry order.
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> getAll();

  private:
    static void registerKey(const std::string& fullKey, int type);
};

}  // namespace slots
