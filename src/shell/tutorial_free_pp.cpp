/*
 * Runs the free-cash tutorial from its one-time flag to the popup's button, which closes the popup
 * and hands the caller's callback on to the redeem popup.
 */
#include "shell/tutorial_free_pp.hpp"

#include "platform/scene/button.hpp"
#include "shell/canvas_global.hpp"
#include "shell/tutorial_flags.hpp"

namespace slots {

TutorialFreePP::TutorialFreePP(std::string name) : Popup(std::move(name)) {}

bool TutorialFreePP::bind(TemplateBinder& binder) {
    if (auto* button = binder.bind<Button>("button")) button->setOnClick([this] { onClickButton(); });
    return binder.ok();
}

void TutorialFreePP::onClickButton() {
    if (state() != State::Open) return;
    // Taken out before close(), so the callback no longer depends on this popup, which
    // disablePopup destroys.
    auto closed = std::move(onTutorialClosed_);
    close();
    if (open24hRedeem) {
        open24hRedeem([closed = std::move(closed)] {
            if (closed) closed();
        });
    } else if (closed) {
        closed();
    }
}

void TutorialFreePP::disablePopup() {
    Popup::disablePopup();
    destroy();
}

bool showTutorialFreePPOnce(std::function<void()> closed) {
    if (!TutorialFlags::takeFirstShow(TutorialFlags::kFreePP)) return false;
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* tutorial = canvas == nullptr ? nullptr : canvas->openPopupInternal<TutorialFreePP>();
    // The flag is already spent here, so the waiting caller is called back at once and still told
    // true.
    if (tutorial == nullptr) {
        if (closed) closed();
        return true;
    }
    tutorial->setOnTutorialClosed(std::move(closed));
    return true;
}

}  // namespace slots
