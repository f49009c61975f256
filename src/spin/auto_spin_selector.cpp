/*
 * Connects the "-" and "+" buttons and the run's countdown to SlotControls, which holds the count
 * itself. Clicks and long presses both end in step(), which changes the count there; refresh()
 * reads it back each frame and decides what is shown and which buttons work.
 */
#include "spin/auto_spin_selector.hpp"

#include <memory>

#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/text.hpp"
#include "spin/slot_controls.hpp"

namespace slots {

AutoSpinSelector::AutoSpinSelector(SlotControls& controls, Nodes nodes, bool pickable)
    : controls_(controls), nodes_(nodes), pickable_(pickable) {
    nodes_.minus.setOnClick([this] { step(-1, 1); });
    nodes_.plus.setOnClick([this] { step(1, 1); });
    nodes_.minus.setOnLongPress([this] { hold(nodes_.minus, -1); });
    nodes_.plus.setOnLongPress([this] { hold(nodes_.plus, 1); });
}

void AutoSpinSelector::step(int direction, int amount) {
    // Single steps take the same path as a click on the panel, and only larger ones go through
    // addAutoSpins().
    if (amount == 1) {
        direction > 0 ? controls_.autoSpinPlusClick() : controls_.autoSpinMinusClick();
    } else {
        controls_.addAutoSpins(direction * amount);
    }
}

void AutoSpinSelector::hold(const Button& button, int direction) {
    // Both buttons share one repeat, so a new hold replaces the one before it.
    repeat_.endAll();
    if (!button.enabled()) return;
    step(direction, 1);
    auto held = std::make_shared<double>(0.0);
    scheduler().every(repeat_, kRepeatSeconds, [this, &button, direction, held] {
        if (!button.pressed() || !button.enabled()) return false;
        *held += kRepeatSeconds;
        // At 0.08 s a tick, the first 18 ticks (1.44 s) step by one; the 19th reaches 1.52 s and
        // steps by ten.
        step(direction, *held < kFineSeconds ? 1 : kCoarseStep);
        return true;
    });
}

void AutoSpinSelector::refresh() {
    const bool running = controls_.autoGroupShown();
    nodes_.picker.setVisible(!running && pickable_);
    nodes_.group.setVisible(running);
    if (running) {
        // This runs every frame, so the text is set only when it has changed.
        if (nodes_.groupText.text() != controls_.autoGroupText()) nodes_.groupText.setText(controls_.autoGroupText());
        return;
    }
    const std::string count = controls_.autoSpinCountText();
    if (nodes_.value.text() != count) nodes_.value.setText(count);
    const bool free = controls_.activity().others;
    nodes_.minus.setEnabled(free && controls_.autoSpinCount() > 1);
    nodes_.plus.setEnabled(free && controls_.autoSpinCount() < controls_.settings().maxAutoSpins);
}

}  // namespace slots
