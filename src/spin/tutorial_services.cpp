/*
 * Fills the SpinServices callbacks that show tutorials and the rating popup. Each show call takes
 * a function to run when the popup or tutorial closes, and runs it at once if nothing could be
 * shown, so the caller's flow goes on either way. Wrapping that function in once lets a listener
 * hold and call copies of it without running it twice.
 */
#include "spin/tutorial_services.hpp"

#include <memory>
#include <string>
#include <utility>

#include "platform/scene/stage.hpp"
#include "shell/canvas_global.hpp"
#include "shell/popup_rating.hpp"
#include "shell/rating_helper.hpp"
#include "shell/tutorial_director.hpp"
#include "shell/tutorial_free_pp.hpp"
#include "slot/spin_services.hpp"

namespace slots {

namespace {

// Runs `fn` at most once, however many of its copies are called.
std::function<void()> once(std::function<void()> fn) {
    auto shared = std::make_shared<std::function<void()>>(std::move(fn));
    return [shared] {
        // The shared function is emptied before it runs, so a call made from inside it finds
        // nothing left to run. An empty function is skipped as well.
        if (auto f = std::exchange(*shared, nullptr)) f();
    };
}

void showTutorial(const std::string& name, std::function<void()> ended) {
    auto done = once(std::move(ended));
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (name == TutorialFreePP::kTypeName) {
        auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<TutorialFreePP>();
        if (popup == nullptr) return done();
        popup->setOnTutorialClosed(done);
        return;
    }
    // The win-line tutorial shows above the machine's popups; the others belong to the machine's
    // scene and go when it goes.
    Node* parent = nullptr;
    // Without a canvas, the win-line tutorial falls back to the scene layer.
    if (name == kTutorialWinLine && canvas != nullptr) {
        parent = &canvas->globalCanvas();
    } else {
        parent = &stage().sceneLayer();
    }
    TutorialDirector* tutorial = createTutorial(*parent, name);
    if (tutorial == nullptr) return done();
    tutorial->setOnTutEndedOrSkipped(done);
}

}  // namespace

void fillTutorialServices(SpinServices& services) {
    services.showTutorial = showTutorial;
    services.ratingAllowed = [] { return RatingHelper::canRequestRating(); };
    services.showRating = [](std::function<void()> closed) {
        auto done = once(std::move(closed));
        PopupRating* popup = showPopupRatingIfAllowed();
        if (popup == nullptr) return done();
        popup->setOnClosedListener(done);
    };
}

}  // namespace slots
