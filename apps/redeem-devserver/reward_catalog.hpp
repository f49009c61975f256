#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace slots::devserver {

// The reward configuration the server hands out, and what it needs of it to judge a cash-out: the
// items of every currency with their values.
class RewardCatalog {
  public:
    struct Item {
        std::string name;
        double value = 0;
    };

    // Reads and checks the file; the error names what is wrong.
    [[nodiscard]] static std::optional<RewardCatalog> load(const std::filesystem::path& file,
                                                           std::string& error);
    [[nodiscard]] static std::optional<RewardCatalog> fromText(const std::string& text, std::string& error);

    // The document as the game receives it.
    [[nodiscard]] const std::string& documentText() const { return text_; }
    [[nodiscard]] bool hasCurrency(const std::string& currency) const { return items_.contains(currency); }
    [[nodiscard]] const Item* findItem(const std::string& currency, const std::string& name) const;

  private:
    std::string text_;
    std::map<std::string, std::vector<Item>> items_;
};

}  // namespace slots::devserver
