#pragma once

#include "platform/core/owner.hpp"

namespace slots {

class Button;
class Node;
class SlotControls;
class Text;

// The auto-spin count beside the AUTO button: "-" and "+" pick how many spins the next auto run
// makes, and while a run goes the same place counts down what is left ("AUTO SPIN 7"). Holding a
// button keeps stepping, one at a time at first and then by tens, so a long run is quick to set.
class AutoSpinSelector {
  public:
    static constexpr double kRepeatSeconds = 0.08;
    // Held this long, a button steps by tens.
    static constexpr double kFineSeconds = 1.5;
    static constexpr int kCoarseStep = 10;

    struct Nodes {
        Node& picker;
        Button& minus;
        Button& plus;
        Text& value;
        Node& group;
        Text& groupText;
    };

    // Without `pickable` (a machine with no AUTO button) only a run's countdown shows.
    AutoSpinSelector(SlotControls& controls, Nodes nodes, bool pickable = true);

    // Follows the panel: called every frame.
    void refresh();

  private:
    void step(int direction, int amount);
    void hold(const Button& button, int direction);

    SlotControls& controls_;
    Nodes nodes_;
    bool pickable_;
    Owner repeat_;
};

}  // namespace slots
