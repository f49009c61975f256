#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"
#include "slot/signal.hpp"

namespace slots {

class ProtectedPreferences;
class Text;

// A machine's jackpot shown away from the machine (the lobby's machine cards). It starts from the
// stored amount and follows the machines' jackpot broadcasts for its own machine and name, so the
// amount on show is always the one the machine will pay.
class JackPotInfo : public Node {
  public:
    // The amount is written in a label of `size` with `style`.
    JackPotInfo(std::string name, std::string jpName, std::string machineID, std::int64_t defaultValue,
                const ProtectedPreferences& store, Vec2 size, const TextStyle& style, std::string coinsFormat = "0,0");
    ~JackPotInfo() override;
    JackPotInfo(const JackPotInfo&) = delete;
    JackPotInfo& operator=(const JackPotInfo&) = delete;

    [[nodiscard]] const std::string& jpName() const { return jpName_; }
    [[nodiscard]] const std::string& machineID() const { return machineID_; }
    [[nodiscard]] std::int64_t amount() const { return amount_; }
    // The stored amount, read again.
    [[nodiscard]] std::int64_t getAmount() const;
    [[nodiscard]] Text& amountText() const { return *text_; }

  private:
    void show(std::int64_t amount);

    std::string jpName_;
    std::string machineID_;
    std::int64_t defaultValue_;
    const ProtectedPreferences& store_;
    std::string coinsFormat_;
    std::int64_t amount_ = 0;
    Text* text_ = nullptr;
    Signal<const std::string&, const std::string&, std::int64_t>::Id link_ = 0;
};

}  // namespace slots
