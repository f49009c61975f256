/*
 * Checks how `SpinButtonBehavior` and `AutoSpinButtonBehavior` turn presses, hold time and the
 * panel's auto mode into events and labels. `make` builds a fresh panel with a spin button
 * listening to it and connects each button event to one shared log, `events`. Tests then press,
 * let simulated time pass with `play`, release, and compare the log or the label. Nothing in the
 * fixture reacts to the events, so auto mode changes when a test switches it.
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
        machine = neverWinningMachine();
    }
    // Opens the panel and a spin button that writes down what it raises.
    void make(bool holdToAutoSpin = true) {
        SlotControlsSettings settings;
        settings.holdToAutoSpin = holdToAutoSpin;
        button.reset();  // it listens to the panel it is replacing
        controls = std::make_unique<SlotControls>(machine, settings);
        controls->open();
        // The button is built from a reference to the panel, so the panel has to exist first.
        button = std::make_unique<SpinButtonBehavior>(*controls);
        button->PointerDownEvent.connect([this] { events.emplace_back("down"); });
        button->LongPointerDownEvent.connect([this] { events.emplace_back("long down"); });
        button->ClickEvent.connect([this] { events.emplace_back("click"); });
        button->onClick.connect([this] { events.emplace_back("onClick"); });
        button->LongPressClickEvent.connect([this] { events.emplace_back("long click"); });
    }

    Machine machine;
    // Members are destroyed in reverse order, so the button declared below goes before the panel
    // it refers to.
    std::unique_ptr<SlotControls> controls;
    std::unique_ptr<SpinButtonBehavior> button;
    std::vector<std::string> events;
};

TEST_F(SpinButtonFlow, HoldTimeDecidesBetweenClickAndLongPress) {
    struct Case {
        double held;
        std::vector<std::string> whileHeld;
        std::vector<std::string> all;
    };
    // The two times sit on either side of a 2 s threshold. The long press is announced while the
    // button is still held, and the release then picks one kind of click.
    const Case cases[] = {
        {1.9, {"down"}, {"down", "click", "onClick"}},
        {2.1, {"down", "long down"}, {"down", "long down", "long click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // `make` replaces the button but leaves the log alone, so the log is emptied for each
        // case.
        events.clear();
        make();
        button->pointerDown();
        play(c.held);
        EXPECT_EQ(events, c.whileHeld);
        button->pointerUp();
        EXPECT_EQ(events, c.all);
    }
}

TEST_F(SpinButtonFlow, LeavingTheButtonCancelsTheLongPress) {
    make();
    button->pointerDown();
    play(1.0);
    button->pointerExit();
    // Counted from the press, this is well past the hold threshold, so a timer left running would
    // show up as "long down". The release still counts as a plain click.
    play(3.0);
    button->pointerUp();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "onClick"}));
}

TEST_F(SpinButtonFlow, ReleaseOnADisabledButtonRaisesNothing) {
    make();
    button->pointerDown();
    play(2.5);
    // The button is disabled after the long press has been announced, so the release has a pending
    // long click to drop.
    button->SetInteractable(false);
    button->pointerUp();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "long down"}));
    button->SetInteractable(true);
    button->pointerDown();
    button->pointerUp();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "long down", "down", "click", "onClick"}))
        << "no long press survives into the next press";
}

TEST_F(SpinButtonFlow, LabelShowsAutoAsSoonAsALongPressWillStartIt) {
    struct Case {
        bool holdToAutoSpin;
        bool autoOn;
        std::string duringLongPress;
    };
    // The second case turns `holdToAutoSpin` off, so a long press promises nothing and the label
    // stays as it was. In the third, auto mode is already on before the press.
    const Case cases[] = {{true, false, "AUTO"}, {false, false, "Hold for AutoSpin"}, {true, true, "AUTO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.holdToAutoSpin) + std::to_string(c.autoOn));
        make(c.holdToAutoSpin);
        if (c.autoOn) controls->SetAutoSpinsMode();
        button->pointerDown();
        play(2.1);
        EXPECT_EQ(button->label(), c.duringLongPress);
        button->pointerUp();
        EXPECT_EQ(button->label(), c.autoOn ? "AUTO" : "Hold for AutoSpin")
            << "after the release the label follows the mode";
    }
}

TEST_F(SpinButtonFlow, AutoSpinButtonClicksAndLooksPressedWhileAutoIsOn) {
    make();
    AutoSpinButtonBehavior autoButton(*controls);
    int clicks = 0;
    autoButton.ClickEvent.connect([&] { ++clicks; });
    autoButton.pointerDown();
    // Holding for 3 s makes no difference to this button: it still gives one click on release.
    play(3.0);
    autoButton.pointerUp();
    EXPECT_EQ(clicks, 1);
    controls->SetAutoSpinsMode();
    EXPECT_TRUE(autoButton.pressed());
    // Being disabled blocks clicks even while auto mode keeps the button looking pressed, so the
    // count stays at 1.
    autoButton.SetInteractable(false);
    autoButton.pointerDown();
    autoButton.pointerUp();
    EXPECT_EQ(clicks, 1);
    controls->ResetAutoSpinsMode();
    EXPECT_FALSE(autoButton.pressed());
}

}  // namespace
}  // namespace slots::testing
