/*
 * Checks how the time between press and release turns into a click or a long press, and how the
 * labels and the auto button follow the panel's mode. The fixture opens a panel, puts a spin
 * button on it and logs the button's events by name in one list, so the tests compare their order
 * as well as their number. Hold time is simulated with play(), and no test here starts a spin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../slot/machine_flow_fixture.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"

namespace slots::testing {
namespace {

class SpinButtonFlow : public MachineFlowTest {
  protected:
    void SetUp() override {
        MachineFlowTest::SetUp();
        machine_ = neverWinningMachine();
    }
    // Opens the panel and a spin button that writes down what it raises.
    void make(bool holdToAutoSpin = true) {
        SlotControlsSettings settings;
        settings.holdToAutoSpin = holdToAutoSpin;
        button_.reset();  // it listens to the panel it is replacing
        controls_ = std::make_unique<SlotControls>(machine_, settings);
        controls_->open();
        button_ = std::make_unique<SpinButtonBehavior>(*controls_);
        button_->pointerDownEvent.connect([this] { events_.emplace_back("down"); });
        button_->longPointerDownEvent.connect([this] { events_.emplace_back("long down"); });
        button_->clickEvent.connect([this] { events_.emplace_back("click"); });
        button_->onClick.connect([this] { events_.emplace_back("onClick"); });
        button_->longPressClickEvent.connect([this] { events_.emplace_back("long click"); });
    }

    // Members are destroyed in reverse order, so the button goes before the panel it listens to,
    // and the panel before the machine it was built from.
    Machine machine_;
    std::unique_ptr<SlotControls> controls_;
    std::unique_ptr<SpinButtonBehavior> button_;
    std::vector<std::string> events_;
};

TEST_F(SpinButtonFlow, HoldTimeDecidesBetweenClickAndLongPress) {
    struct Case {
        double held;
        std::vector<std::string> whileHeld;
        std::vector<std::string> all;
    };
    // The limit lies between 1.9 and 2.1 s. Passing it raises "long down" while the button is
    // still held, and the release then gives "long click" in place of both "click" and "onClick".
    const Case cases[] = {
        {1.9, {"down"}, {"down", "click", "onClick"}},
        {2.1, {"down", "long down"}, {"down", "long down", "long click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // make() replaces the button but keeps the list, so without this the second case would
        // also see the events of the first.
        events_.clear();
        make();
        button_->pointerDown();
        play(c.held);
        EXPECT_EQ(events_, c.whileHeld);
        button_->pointerUp();
        EXPECT_EQ(events_, c.all);
    }
}

TEST_F(SpinButtonFlow, LeavingTheButtonCancelsTheLongPress) {
    make();
    button_->pointerDown();
    play(1.0);
    button_->pointerExit();
    // With the first second this makes 4.0 s since the press, well past the limit, yet no "long
    // down" comes. The release still counts as a plain click.
    play(3.0);
    button_->pointerUp();
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "click", "onClick"}));
}

// The 2.5 s hold raises "long down" before the button is disabled, so a long press is pending when
// the release is swallowed. The quick press afterwards must end as a click; a leftover long press
// would turn it into "long click".
TEST_F(SpinButtonFlow, ReleaseOnADisabledButtonRaisesNothing) {
    make();
    button_->pointerDown();
    play(2.5);
    button_->setInteractable(false);
    button_->pointerUp();
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "long down"}));
    button_->setInteractable(true);
    button_->pointerDown();
    button_->pointerUp();
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "long down", "down", "click", "onClick"}))
        << "no long press survives into the next press";
}

TEST_F(SpinButtonFlow, LabelShowsAutoAsSoonAsALongPressWillStartIt) {
    struct Case {
        bool holdToAutoSpin;
        bool autoOn;
        std::string duringLongPress;
    };
    // The button only announces the long press and does not switch the mode. In the first case the
    // label therefore shows "AUTO" during the hold and falls back after the release, while in the
    // third the mode was already on and "AUTO" stays.
    const Case cases[] = {{true, false, "AUTO"}, {false, false, "Hold for AutoSpin"}, {true, true, "AUTO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.holdToAutoSpin) + std::to_string(c.autoOn));
        make(c.holdToAutoSpin);
        if (c.autoOn) controls_->setAutoSpinsMode();
        button_->pointerDown();
        play(2.1);
        EXPECT_EQ(button_->label(), c.duringLongPress);
        button_->pointerUp();
        EXPECT_EQ(button_->label(), c.autoOn ? "AUTO" : "Hold for AutoSpin")
            << "after the release the label follows the mode";
    }
}

// The auto button has no long press: 3.0 s of holding still gives one click. Its pressed look
// comes from the panel's mode, not from the pointer, and it goes off with the mode even while the
// button is disabled.
TEST_F(SpinButtonFlow, AutoSpinButtonClicksAndLooksPressedWhileAutoIsOn) {
    make();
    AutoSpinButtonBehavior autoButton(*controls_);
    int clicks = 0;
    autoButton.clickEvent.connect([&] { ++clicks; });
    autoButton.pointerDown();
    play(3.0);
    autoButton.pointerUp();
    EXPECT_EQ(clicks, 1);
    controls_->setAutoSpinsMode();
    EXPECT_TRUE(autoButton.pressed());
    autoButton.setInteractable(false);
    autoButton.pointerDown();
    autoButton.pointerUp();
    EXPECT_EQ(clicks, 1);
    controls_->resetAutoSpinsMode();
    EXPECT_FALSE(autoButton.pressed());
}

}  // namespace
}  // namespace slots::testing
