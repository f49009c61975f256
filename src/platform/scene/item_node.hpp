#pragma once

#include <optional>
#include <string>

#include "platform/scene/node.hpp"

namespace slots {

// The two-state look switch: shows its positive child, its negative child, or neither. The children
// are found by name ("positive" and "negative" unless set otherwise) each time the state changes, so
// a template may supply them after construction.
class ItemNode : public Node {
  public:
    explicit ItemNode(std::string name = {}, std::string positiveName = "positive",
                      std::string negativeName = "negative");

    void show(bool positive);
    void hideBoth();
    // nullopt while neither child shows.
    [[nodiscard]] std::optional<bool> state() const { return state_; }
    [[nodiscard]] Node* positive() const { return child(positiveName_); }
    [[nodiscard]] Node* negative() const { return child(negativeName_); }

  private:
    void apply();

    std::string positiveName_;
    std::string negativeName_;
    std::optional<bool> state_;
};

}  // namespace slots
