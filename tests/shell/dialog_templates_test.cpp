/*
 * Opens a one-button and a two-button dialog through CanvasGlobal on a stage's overlay layer, then
 * looks both up in the canvas cache. Only the two-button dialog has a right button, and it shows
 * the last text passed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/frame_loop.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/dialog.hpp"

namespace slots {
namespace {

// The game's own dialog templates carry every node the dialogs bind.
TEST(DialogTemplates, BothDialogsOpenFromTheGamesTemplates) {
    // Declared outside the block so that it outlives the canvas, which uses its overlay layer.
    Stage stage;
    {
        CanvasGlobal canvas(stage.overlayLayer());
        canvas.showDialogOneButton("Coming soon", "Soon.", "Ok");
        canvas.showDialogTwoButton("Quit", "Leave?", "No", "Yes");
        auto* one = dynamic_cast<Dialog*>(canvas.cached(Dialog::kOneButton));
        auto* two = dynamic_cast<Dialog*>(canvas.cached(Dialog::kTwoButton));
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(one->textButtonRight(), nullptr);
        ASSERT_NE(two->textButtonRight(), nullptr);
        EXPECT_EQ(two->textButtonRight()->text(), "Yes");
    }
    // The scheduler, tweens and back listeners are shared, so they are emptied once the canvas is
    // gone.
    scheduler().clear();
    tweens().killAll();
    BackPressHandler::clear();
}

}  // namespace
}  // namespace slots
