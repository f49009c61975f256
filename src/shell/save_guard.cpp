/*
 * Watches both stores and keeps the player told while either cannot save. A repeating check
 * retries the failing stores, reads the problem that is left and compares it with told_, the last
 * one reported, to decide whether to log, show the notice or take it down. The notice's button
 * runs the same check.
 */
#include "shell/save_guard.hpp"

#include <cctype>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/dialog.hpp"
#include "shell/popup.hpp"
#include "shell/toast.hpp"

namespace slots {

namespace {
std::string sentence(StoreProblem problem) {
    std::string text(describe(problem));
    // The cast to unsigned char is needed because toupper is undefined for most negative char
    // values; an empty text has no first letter to change.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}
}  // namespace

StoreProblem SaveGuard::problem() {
    const StoreProblem sealed = protectedPrefs().problem();
    return sealed != StoreProblem::None ? sealed : prefs().problem();
}

std::string SaveGuard::refusal() {
    return "Your progress cannot be saved: " + std::string(describe(problem())) + ".";
}

void SaveGuard::start() {
    check();
    scheduler().every(owner_, kCheckSeconds, [this] { check(); });
}

void SaveGuard::check() {
    for (Preferences* store : {static_cast<Preferences*>(&protectedPrefs()), &prefs()}) {
        // The retry comes before problem() is read below, so a store that recovers here already
        // counts as saving in this same check.
        if (store->problem() != StoreProblem::None) store->retry();
    }
    const StoreProblem now = problem();
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (now != StoreProblem::None) {
        if (now != told_) log::error("progress cannot be saved: " + std::string(describe(now)) + "; spins wait until it can");
        // Shown for a new problem, and again for the same one if the notice is no longer on
        // screen.
        if (canvas != nullptr && (now != told_ || !canvas->isShown(kNoticeId))) showNotice(now);
        told_ = now;
        return;
    }
    if (told_ == StoreProblem::None) return;
    told_ = StoreProblem::None;
    log::info("progress is saved again");
    if (canvas == nullptr) return;
    if (Popup* notice = canvas->cached(kNoticeId); notice != nullptr && notice->visibleInTree()) notice->close();
    canvas->showToast("Your progress is saved again.", 3.0);
}

void SaveGuard::showNotice(StoreProblem problem) {
    auto* notice = CanvasGlobal::instance()->openPopupInternal<Dialog>(kNoticeId);
    if (notice == nullptr) return;
    auto listener = std::make_shared<DialogListener>();
    // The button tries at once; the notice comes back at the next check while saving still fails.
    listener->setActionOnButtonClick([this, alive = owner_.ref()] {
        // The listener is held by the notice, not by the guard, so the guard is touched only while
        // its owner is still alive.
        if (alive.alive()) check();
    });
    notice->setText("Progress cannot be saved",
                    text::format("{0}, so nothing won now could be kept. The game goes on by itself as soon as it "
                                 "can save again.",
                                 sentence(problem)),
                    "Try again", std::move(listener));
}

}  // namespace slots
