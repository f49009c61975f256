/*
 * Opens the info popup on a stage and checks the text a player could read there. Each test loads a
 * machine from the assets, hands showPopupMachineInfo a function that supplies the line bet, lets
 * frames pass through run() and then searches the texts that pageText() collects. The popup reacts
 * on frames, so a changed bet or a back press needs a run() before its effect is checked.
 */
#include "slot/popup_machine_info.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/frame_loop.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"
#include "slot/machine_loader.hpp"
#include "slot/slot_math.hpp"
#include "support/temp_dir.hpp"

namespace slots {
namespace {

// The info popup from the game's own template, on a stage driven frame by frame.
class MachineInfoPopup : public ::testing::Test {
protected:
    // The scheduler, tweens and back handlers are shared between tests, so they are emptied before
    // the canvas is built on this test's stage.
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        paths::setDataDir(dataDir_.path());
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        // The canvas goes first, while the stage it was built on still exists.
        canvas_.reset();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    void run(double seconds) {
        // The last frame takes only what is left, and the 1e-9 limit keeps rounding residue from
        // adding another: 0.5 s gives 30 steps.
        for (double left = seconds; left > 1e-9; left -= 1.0 / 60.0) {
            const double dt = std::min(left, 1.0 / 60.0);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    static Machine machine(std::string_view id) {
        auto load = loadMachine(paths::assetsDir() / "machines" / (std::string(id) + ".json"));
        EXPECT_TRUE(load.machine.has_value());
        return *load.machine;
    }
    // Every text under the popup's page, joined, for "does the player see X" checks.
    static std::string pageText(PopupMachineInfo& popup) {
        std::string all;
        std::function<void(const Node&)> walk = [&](const Node& n) {
            if (const auto* t = dynamic_cast<const Text*>(&n)) all += t->text() + "\n";
            for (const auto& c : n.children()) walk(*c);
        };
        walk(*popup.content()->findPath("page"));
        return all;
    }

    testing::TempDir dataDir_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
};

TEST_F(MachineInfoPopup, PaysFollowTheBetAndEscapeCloses) {
    const Machine mysterious = machine("mysterious");
    std::int64_t lineBet = 100;
    auto* popup = showPopupMachineInfo(mysterious, [&] { return lineBet; }, false);
    ASSERT_NE(popup, nullptr);
    run(0.5);
    const SymbolPays& top = popup->info().symbols.front();
    // A copy, because the popup's figures change with the bet and the old amount is needed for the
    // tenfold check.
    const auto topPay = top.pays.back();
    EXPECT_NE(pageText(*popup).find(text::formatNumber(topPay.coins, "#,##0")), std::string::npos);

    // The popup's bet function captured lineBet by reference, so the next frame reads 1000.
    lineBet = 1000;
    run(1.0 / 60.0);
    EXPECT_EQ(popup->info().symbols.front().pays.back().coins, topPay.coins * 10);
    EXPECT_NE(pageText(*popup).find(text::formatNumber(topPay.coins * 10, "#,##0")), std::string::npos);

    BackPressHandler::onBackKey();
    run(1.0);
    EXPECT_NE(popup->state(), Popup::State::Open);
}

TEST_F(MachineInfoPopup, RefusedWhileTheReelsTurn) {
    EXPECT_EQ(showPopupMachineInfo(machine("mysterious"), [] { return 1; }, true), nullptr);
}

TEST_F(MachineInfoPopup, ReturnPageShowsTheExactReturn) {
    const Machine mini = machine("lucky_spin");
    auto* popup = showPopupMachineInfo(mini, [] { return 1; }, false);
    ASSERT_NE(popup, nullptr);
    popup->showPage(PopupMachineInfo::Page::Return);
    // The small machine's walk takes milliseconds; the popup polls it frame by frame.
    for (int i = 0; i < 600 && !popup->figures(); ++i) {
        // The calculation needs real time while the popup looks for its result on frames, so each
        // round provides both, for at least 3 s in all.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run(1.0 / 60.0);
    }
    run(1.0 / 60.0);
    ASSERT_TRUE(popup->figures().has_value());
    const ExactReturn exact = exactReturn(mini);
    // The return is a fraction, so 0.9512 would read "95.12 %"; without an exact result the full
    // cycle supplies the figure.
    const std::string shown = text::format("{0:0.00} %", (exact.exact ? exact.rtp : fullCycle(mini, 1).rtp) * 100.0);
    EXPECT_NE(pageText(*popup).find(shown), std::string::npos) << pageText(*popup);
}

}  // namespace
}  // namespace slots
