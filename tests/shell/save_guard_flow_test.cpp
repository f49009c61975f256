/*
 * Plays through what happens when the protected store refuses to save: SaveGuard finds the
 * problem, shows a notice on the global canvas and keeps trying the store again. The fixture
 * installs a store that reports itself read-only, and the tests let it heal through a switch that
 * takes effect on a retry. Time passes only through run(), which moves the frame loop and the
 * stage together, so the guard's checks and the notice's animations happen at known moments.
 */
#include "shell/save_guard.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/frame_loop.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/dialog.hpp"
#include "shell/toast.hpp"
#include "support/unsaved_store.hpp"

namespace slots {
namespace {

using testing::UnsavedStore;

// The game's overlay with its own templates, and a protected store that cannot save.
class SaveGuardFlow : public ::testing::Test {
  protected:
    // The raw pointer is taken before the store is moved away, so that the tests can still steer
    // it and read its counters. The guard already exists here, as member initialisers run before
    // this body, but it is started by the tests once the stores are in place.
    SaveGuardFlow() {
        scheduler().clear();
        auto sealed = std::make_unique<UnsavedStore>(StoreProblem::ReadOnly);
        store_ = sealed.get();
        installStores(std::make_unique<MemoryPreferences>(), std::move(sealed));
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    // The guard and the canvas go first, while the stores are still installed; store_ must not be
    // used after that.
    ~SaveGuardFlow() override {
        guard_.reset();
        canvas_.reset();
        installStores(nullptr, nullptr);
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
    }

    // The small limit absorbs rounding left by the repeated subtraction, which could otherwise add
    // one more frame.
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 1.0 / 60) {
            frameLoop().step(1.0 / 60);
            stage_.advance(1.0f / 60);
        }
    }
    // A closed notice may stay in the canvas cache, so being found there is not enough: it must
    // also be visible.
    [[nodiscard]] Dialog* notice() const {
        auto* dialog = dynamic_cast<Dialog*>(canvas_->cached(SaveGuard::kNoticeId));
        return dialog != nullptr && dialog->visibleInTree() ? dialog : nullptr;
    }

    Stage stage_;
    UnsavedStore* store_ = nullptr;
    std::unique_ptr<CanvasGlobal> canvas_;
    std::unique_ptr<SaveGuard> guard_ = std::make_unique<SaveGuard>();
};

TEST_F(SaveGuardFlow, ThePlayerIsToldWhyUntilTheStoresSaveAgain) {
    guard_->start();
    run(0.6);
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->textTitle()->text(), "Progress cannot be saved");
    EXPECT_NE(notice()->textContent()->text().find("The game's data folder cannot be written"), std::string::npos)
        << notice()->textContent()->text();
    EXPECT_FALSE(SaveGuard::canSave());

    // Put away with the back key, the notice comes back while nothing can be saved.
    notice()->close();
    run(0.6);
    EXPECT_EQ(notice(), nullptr);
    // A full check interval passes, so the guard looks at the store again and reopens the notice.
    run(SaveGuard::kCheckSeconds);
    ASSERT_NE(notice(), nullptr);
    EXPECT_GT(store_->retries, 0) << "the store is tried again";

    // The disk allows again: the next try saves, the notice goes and the player hears it.
    store_->healOnRetry = true;
    store_->setLong("Coins", 5);
    run(SaveGuard::kCheckSeconds + 0.6);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_TRUE(SaveGuard::canSave());
    EXPECT_EQ(store_->saved, 1);
    EXPECT_EQ(canvas_->toast().textMessage().text(), "Your progress is saved again.");
}

TEST_F(SaveGuardFlow, TryAgainTriesAtOnce) {
    guard_->start();
    run(0.6);
    ASSERT_NE(notice(), nullptr);
    store_->healOnRetry = true;
    // Earlier checks may have retried already, so the button's own retry is counted from here. No
    // frames run before the next checks, which shows that it acts within the call.
    const int before = store_->retries;
    notice()->onLeftButton();
    EXPECT_EQ(store_->retries, before + 1);
    EXPECT_TRUE(SaveGuard::canSave());
    run(0.6);
    EXPECT_EQ(notice(), nullptr);
}

}  // namespace
}  // namespace slots
