/*
 * Exercises popups, dialogs and toasts on a stage whose clock moves only when a test calls run. A
 * typical test opens something through the canvas, steps past a delay or an animation, and then
 * checks visibility, the recorded steps, the cache and the back key listeners. Checks placed
 * directly after a call therefore see the state before the next frame. The fixture clears the
 * scheduler, the tweens and the back key listeners around each test, as these are shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/scene/panel.hpp"
#include "shell/canvas_local.hpp"
#include "shell/dialog.hpp"
#include "shell/popup.hpp"
#include "shell/popup_fixture.hpp"
#include "shell/toast.hpp"

namespace slots {
namespace {

// Writes down every lifecycle step it goes through.
class PopupTest : public Popup {
  public:
    // Serves as the identifier when an open call gives none, and so also picks the template: this
    // one loads "Popups/PopupTest".
    static constexpr const char* kTypeName = "PopupTest";
    std::vector<std::string> steps;

  protected:
    void onPopupAction(PopupAction action) override {
        // Indexed by the numeric value of PopupAction, so the names must stay in the order of that
        // enum.
        static const char* names[] = {"None", "PreOpen", "PreClose", "Closed"};
        steps.emplace_back(names[static_cast<int>(action)]);
    }
};

class PopupOther : public PopupTest {
  public:
    // Without its own constant this class would inherit "PopupTest" and be taken for the other
    // popup in the cache.
    static constexpr const char* kTypeName = "PopupOther";
};

class PopupBigWin : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupBigWin";
};

// Taken apart after each use instead of waiting hidden for the next.
class PopupOneShot : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupOneShot";

  protected:
    // Pointers to this popup dangle once it has closed, so its test looks it up in the cache
    // instead of keeping one.
    void disablePopup() override { destroy(); }
};

using PopupManager = testing::PopupFixture;

TEST_F(PopupManager, OpenAndCloseRunTheLifecycleOnTheClock) {
    auto* popup = canvas().openPopupInternal<PopupTest>();
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> outside;
    // Set after the open call, yet it still hears the pre-open step, because that step waits for
    // the first frame.
    popup->setPopupListener(
        [&](PopupAction a) { outside.push_back(a == PopupAction::Closed ? "closed" : "other"); });
    int closedCallbacks = 0;
    popup->setOnClosedListener([&] { ++closedCallbacks; });

    EXPECT_TRUE(popup->visibleInTree());
    EXPECT_TRUE(popup->steps.empty()) << "pre-open waits one frame";
    Node* dim = popup->dimBackground();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->name(), "PopupBackground");
    EXPECT_FLOAT_EQ(dim->opacity(), 0.0f);

    run(1.0 / 60.0);
    EXPECT_EQ(popup->steps, (std::vector<std::string>{"PreOpen"}));
    run(0.5);
    EXPECT_NEAR(dim->opacity(), 200.0f / 255.0f, 1e-4);

    popup->close();
    EXPECT_EQ(popup->steps, (std::vector<std::string>{"PreOpen", "PreClose"}));
    // Closing ends between 0.45 and 0.55 seconds after the call. Other tests run 0.6 seconds or
    // more to be past it.
    run(0.45);
    EXPECT_TRUE(popup->visibleInTree()) << "the close animation still plays";
    EXPECT_EQ(closedCallbacks, 0);
    run(0.1);
    EXPECT_EQ(popup->steps, (std::vector<std::string>{"PreOpen", "PreClose", "Closed"}));
    EXPECT_EQ(outside, (std::vector<std::string>{"other", "other", "closed"}));
    EXPECT_EQ(closedCallbacks, 1);
    EXPECT_FALSE(popup->visibleInTree());
    EXPECT_EQ(popup->dimBackground(), nullptr);
    EXPECT_FALSE(canvas().isAlreadyShown<PopupTest>());
}

TEST_F(PopupManager, AnIdentifierGetsOneInstanceAndEachIdentifierItsOwnTemplate) {
    auto* first = canvas().openPopupInternal<PopupTest>();
    auto* again = canvas().openPopupInternal<PopupTest>();
    EXPECT_EQ(first, again);
    run(0.1);
    // Opening a popup that is already open returns the same object, but each call still brings its
    // own pre-open step.
    EXPECT_EQ(first->steps, (std::vector<std::string>{"PreOpen", "PreOpen"}));

    auto* big = canvas().openPopupInternal<PopupBigWin>();
    // The same class under another identifier is a separate instance with a separate template
    // path.
    auto* mega = canvas().openPopupInternal<PopupBigWin>("PopupMegaWin");
    EXPECT_NE(big, mega);
    EXPECT_EQ(loaded_,
              (std::vector<std::string>{"Popups/PopupTest", "Popups/PopupBigWin", "Popups/PopupMegaWin"}));
    EXPECT_TRUE(canvas().isAlreadyShown<PopupBigWin>("PopupMegaWin"));

    mega->close();
    run(0.6);
    EXPECT_EQ(canvas().openPopupInternal<PopupBigWin>("PopupMegaWin"), mega) << "a hidden popup is reused";
    EXPECT_EQ(loaded_.size(), 3u);
}

TEST_F(PopupManager, APopupThatDestroysItselfIsBuiltAfreshNextTime) {
    ASSERT_NE(canvas().openPopupInternal<PopupOneShot>(), nullptr);
    canvas().cached("PopupOneShot")->close();
    run(0.6);
    EXPECT_EQ(canvas().cached("PopupOneShot"), nullptr);
    EXPECT_NE(canvas().openPopupInternal<PopupOneShot>(), nullptr);
    // A second load shows that the popup was rebuilt; reusing the first would have left the count
    // at 1.
    EXPECT_EQ(loaded_.size(), 2u);
}

TEST_F(PopupManager, AMissingTemplateIsLoggedAndOpensNothing) {
    missing_.push_back("Popups/PopupTest");
    // Emptied first so that the message found below can only come from this open call.
    log::clearMessages();
    EXPECT_EQ(canvas().openPopupInternal<PopupTest>(), nullptr);
    EXPECT_NE(log::lastMessages().find("Prefab popup is null"), std::string::npos);
    EXPECT_EQ(canvas().cached("PopupTest"), nullptr);
    // A failed open must leave no listener behind, or the back key would go to a popup that does
    // not exist.
    EXPECT_TRUE(BackPressHandler::listeners().empty());
}

TEST_F(PopupManager, TheBackKeyClosesOnlyThePopupOpenedLast) {
    auto* under = canvas().openPopupInternal<PopupTest>();
    auto* top = canvas().openPopupInternal<PopupOther>();
    run(0.1);

    BackPressHandler::onBackKey();
    run(0.6);
    EXPECT_FALSE(top->visibleInTree());
    EXPECT_TRUE(under->visibleInTree());

    BackPressHandler::onBackKey();
    run(0.6);
    EXPECT_FALSE(under->visibleInTree());
    EXPECT_TRUE(BackPressHandler::listeners().empty());
    BackPressHandler::onBackKey();  // nobody left to ask
}

TEST_F(PopupManager, ClosingTwiceReportsTheCloseOnce) {
    auto* popup = canvas().openPopupInternal<PopupTest>();
    int closed = 0;
    popup->setOnClosedListener([&] { ++closed; });
    run(0.1);
    popup->close();
    // Puts the second close in the middle of the closing animation, when the popup is still
    // visible.
    run(0.2);
    popup->close();
    run(1.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popup->steps, (std::vector<std::string>{"PreOpen", "PreClose", "Closed"}));
}

// A caller that waits for one close of a popup reused later is told of that close only, and a
// listener set from inside that close stays for the next.
TEST_F(PopupManager, ANextCloseListenerRunsOnceAndMakesWayForTheNextOne) {
    auto* popup = canvas().openPopupInternal<PopupTest>();
    const auto closeAndReopen = [&] {
        run(0.1);
        popup->close();
        run(1.0);
        // A failing ASSERT_EQ returns from this lambda only, so the calling test carries on.
        ASSERT_EQ(canvas().openPopupInternal<PopupTest>(), popup) << "the popup is reused";
    };
    std::vector<std::string> heard;
    popup->setOnNextClosedListener([&] { heard.emplace_back("once"); });
    closeAndReopen();
    closeAndReopen();
    EXPECT_EQ(heard, (std::vector<std::string>{"once"}));

    popup->setOnNextClosedListener([&] {
        heard.emplace_back("next");
        // Set while the one-time listener is running. If that listener were removed only after its
        // call returned, this new one would be wiped along with it and "later" would never be
        // heard.
        popup->setOnClosedListener([&] { heard.emplace_back("later"); });
    });
    closeAndReopen();
    closeAndReopen();
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "next", "later"}));
}

TEST_F(PopupManager, APopupOpenedAgainFromItsClosedCallbackStaysOnScreen) {
    auto* popup = canvas().openPopupInternal<PopupTest>();
    bool reopened = false;
    // The popup is opened again while its own close is still being reported. Any hiding or
    // clean-up done after this callback would hit the reopened popup, which the checks below would
    // show. The flag limits the reopening to the first close.
    popup->setOnClosedListener([&] {
        if (!reopened) {
            reopened = true;
            canvas().openPopupInternal<PopupTest>();
        }
    });
    run(0.1);
    popup->close();
    run(0.7);
    EXPECT_TRUE(popup->visibleInTree());
    ASSERT_NE(popup->dimBackground(), nullptr);
    EXPECT_EQ(popup->state(), Popup::State::Open);
    EXPECT_EQ(BackPressHandler::listeners().back(), popup);
}

TEST_F(PopupManager, TheDimBackgroundKeepsTouchesFromWhatLiesUnderIt) {
    int lobbyTaps = 0;
    // Covers the full 1920 by 1080 area, so a tap anywhere reaches it unless something above takes
    // the touch. The point (100, 100) used below lies outside the 800 by 500 popup window centred
    // on the stage.
    auto& lobbyButton = stage_.sceneLayer().emplaceChild<Button>("play");
    lobbyButton.setSize({1920, 1080});
    lobbyButton.setPosition({960, 540});
    lobbyButton.setInteractive(true);
    lobbyButton.setOnClick([&] { ++lobbyTaps; });

    // Press and release fall on separate frames, as they would for a real finger.
    auto tap = [&](Vec2 at) {
        stage_.pointerDown(at);
        run(1.0 / 60.0);
        stage_.pointerUp(at);
        run(1.0 / 60.0);
    };

    auto* popup = canvas().openPopupInternal<PopupTest>();
    run(0.5);
    tap({100, 100});
    EXPECT_EQ(lobbyTaps, 0);
    EXPECT_EQ(popup->state(), Popup::State::Open) << "a touch outside closes only popups that ask for it";

    popup->close();
    run(0.6);
    tap({100, 100});
    EXPECT_EQ(lobbyTaps, 1);

    // Set while the popup is hidden. The next open reuses the object, so the setting is still in
    // force.
    popup->setHideOnTouchOut(true);
    canvas().openPopupInternal<PopupTest>();
    run(0.5);
    tap({100, 100});
    EXPECT_EQ(popup->state(), Popup::State::Closing);
    // The tap that closes the popup is used up by it and does not also press the button beneath.
    EXPECT_EQ(lobbyTaps, 1);
}

TEST_F(PopupManager, DialogButtonsRunTheirActionOnceAndClose) {
    int yes = 0;
    canvas().showDialogTwoButton("Quit", "Leave the game?", "Yes", "No")->setActionOnLeftButtonClick([&] {
        ++yes;
    });
    auto* dialog = dynamic_cast<Dialog*>(canvas().cached("DialogTwoButton"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textButtonRight()->text(), "No");
    run(0.1);

    dialog->onLeftButton();
    // The dialog is already closing at this second press, so the action must not run again.
    dialog->onLeftButton();
    EXPECT_EQ(yes, 1);
    run(0.6);
    EXPECT_FALSE(dialog->visibleInTree());

    // No action set: the button only closes. An empty title hides the title, the next title shows.
    canvas().showDialogTwoButton("", "Nothing to do", "Ok", "Cancel");
    EXPECT_FALSE(dialog->textTitle()->visible());
    run(0.1);
    dialog->onRightButton();
    EXPECT_EQ(dialog->state(), Popup::State::Closing);
    run(0.6);
    canvas().showDialogTwoButton("Again", "With a title", "Ok", "Cancel");
    EXPECT_TRUE(dialog->textTitle()->visible());
    EXPECT_EQ(dialog->textTitle()->text(), "Again");
}

TEST_F(PopupManager, ComingSoonIsAOneButtonDialog) {
    // No canvas is passed in, yet the dialog ends up in the fixture's overlay, where it is cached
    // as "DialogOneButton".
    DialogHelper::showDialogNewChapterComingSoon();
    auto* dialog = dynamic_cast<Dialog*>(canvas().cached("DialogOneButton"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textTitle()->text(), "Coming soon");
    EXPECT_EQ(dialog->textContent()->text(),
              "New chapters will be coming soon. Please stay tuned for more updates!");
    EXPECT_EQ(dialog->textButtonLeft()->text(), "Ok");
}

TEST_F(PopupManager, AToastFadesInStaysAndFadesOut) {
    Toast& toast = canvas().toast();
    // The 1.5 seconds are the time at full opacity, not the total. Fading in takes about half a
    // second, so the checks at 0.25, 0.6, 1.95 and 2.15 seconds fall half way in, twice at full,
    // and about half way out.
    canvas().showToast("Unlock at level 5", 1.5);
    EXPECT_TRUE(toast.visible());
    EXPECT_FLOAT_EQ(toast.canvasGroup(), 0.0f);
    run(0.25);
    EXPECT_NEAR(toast.canvasGroup(), 0.5f, 0.02f);
    run(0.35);
    EXPECT_FLOAT_EQ(toast.canvasGroup(), 1.0f);
    run(1.35);
    EXPECT_FLOAT_EQ(toast.canvasGroup(), 1.0f);
    run(0.2);
    EXPECT_NEAR(toast.canvasGroup(), 0.5f, 0.1f);
    EXPECT_TRUE(toast.visible());

    // Shown again while fading out: from transparent, with the new text, the whole time again.
    canvas().showToast("No more ads are available, please try again later!", 1.5);
    EXPECT_FLOAT_EQ(toast.canvasGroup(), 0.0f);
    EXPECT_EQ(toast.textMessage().text(), "No more ads are available, please try again later!");
    // The first showing would have ended long before this point, so a visible toast proves that
    // its timing was replaced and not left running.
    run(2.1);
    EXPECT_TRUE(toast.visible());
    run(0.3);
    EXPECT_FALSE(toast.visible());
    EXPECT_FLOAT_EQ(toast.canvasGroup(), 0.0f);
}

TEST_F(PopupManager, ASceneChangeTakesTheScenesPopupsAndLeavesTheGlobalOnes) {
    auto scene = std::make_unique<Node>("lobby");
    // The reference stays valid after the move below, since only the pointer to the scene changes
    // hands and the nodes stay where they are.
    auto& local = scene->emplaceChild<CanvasLocal>();
    stage_.setScene(std::move(scene));
    EXPECT_EQ(CanvasLocal::instance(), &local);

    // The empty identifier falls back to the type's name. The second argument hangs the popup
    // under the scene's canvas, which ties its lifetime to the scene.
    auto* inScene = canvas().openPopupInternal<PopupTest>({}, &CanvasLocal::instance()->canvas());
    auto* global = canvas().openPopupInternal<PopupOther>();
    ASSERT_NE(inScene, nullptr);
    run(0.1);

    // Destroys the old scene and the popup in it, so inScene must not be used from here on.
    stage_.setScene(std::make_unique<Node>("machine"));
    run(0.1);
    EXPECT_EQ(CanvasLocal::instance(), nullptr);
    EXPECT_EQ(canvas().cached("PopupTest"), nullptr);
    EXPECT_EQ(canvas().cached("PopupOther"), global);
    // The list holds raw pointers, so a popup that goes with its scene has to leave it, or the
    // next back key would call a destroyed object.
    EXPECT_EQ(BackPressHandler::listeners(), (std::vector<BackPressListener*>{global}));

    BackPressHandler::onBackKey();  // reaches the global popup, never the one that went with its scene
    run(0.6);
    EXPECT_FALSE(global->visibleInTree());
    EXPECT_NE(canvas().openPopupInternal<PopupTest>(), nullptr);
}

TEST_F(PopupManager, ASecondOverlayBuildsNothing) {
    // The fixture's overlay is still alive, so it remains the instance and this one only reports
    // itself as a duplicate.
    CanvasGlobal second(stage_.overlayLayer());
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_EQ(CanvasGlobal::instance(), &canvas());
    EXPECT_EQ(second.openPopupInternal<PopupTest>(), nullptr);
}

}  // namespace
}  // namespace slots
