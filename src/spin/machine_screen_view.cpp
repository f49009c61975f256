// MachineScreen, continued: what the machine's conductor asks the screen to show, from the turning
// reels to the win effects, celebrations, messages and sounds.
#include "spin/machine_screen.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/particle_burst.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_level_up.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/composite_format.hpp"
#include "shell/instance_stack.hpp"
#include "shell/number_format.hpp"
#include "slot/jackpot.hpp"
#include "slot/pay_line_geometry.hpp"
#include "slot/pay_line_view.hpp"
#include "slot/reel_motion.hpp"
#include "slot/slot_controller.hpp"
#include "slot/wild_features.hpp"
#include "spin/celebrations.hpp"
#include "spin/machine_cash_pieces.hpp"
#include "spin/playable_machine.hpp"
#include "spin/reel_view.hpp"

namespace slots {

namespace {

constexpr double kExpandSeconds = 0.5;
// Longer than the particle lifetimes set below (0.9 and 1.1 s), so a burst's node is destroyed
// only after its particles have faded.
constexpr double kBurstSeconds = 1.4;

}  // namespace

// Clears the last spin's effects and expanded wilds before anything turns, then keeps `landed` for
// reelsLanded() to call. Both kinds of spin report through the same `done`, so the callback works
// alike for endless and timed spins.
void MachineScreen::spinReels(std::span<const int> stops, std::span<const bool> held, bool endless,
                              std::function<void()> landed) {
    stopWinEffects();
    clearExpandingWilds();
    landed_ = std::move(landed);
    const auto done = [this] { reelsLanded(); };
    if (endless) {
        reels_->rotateSlotsEndless(stops, held, done);
    } else {
        reels_->rotateSlots(stops, held, done);
    }
    // Read after the rotate call, so the record shows which reels this spin really set turning,
    // held ones included.
    for (int i = 0; i < reels_->count(); ++i)
        wasTurning_[static_cast<std::size_t>(i)] = reels_->reel(i).turning();
}

void MachineScreen::stopReels() {
    reels_->stopSlot();
}

// The wild overlays are placed before the callback runs, so whatever the conductor does on landing
// already finds them, pulseWildOverlay() included.
void MachineScreen::reelsLanded() {
    placeExpandingWilds();
    // The exchange empties landed_ before the call. The callback may therefore start another spin,
    // which stores a new landed_, without that one being wiped afterwards; a second landing report
    // finds nothing to call.
    if (auto fn = std::exchange(landed_, nullptr)) fn();
}

// Covers a whole reel with one tall panel when at least one of its cells shows the wild. Machines
// without the expanding feature, or with wilds switched off, leave at once.
void MachineScreen::placeExpandingWilds() {
    const Machine& machine = controller_->machine();
    if (machine.wildFeature != WildFeatureKind::Expanding || !machine.useWild) return;
    const Window window = reels_->window();
    for (int r = 0; r < window.reels; ++r) {
        bool wild = false;
        // Rows are counted per reel, as reels may differ in height. A reel showing 4, wildId, 7
        // ends with `wild` true, and all three cells are then hidden behind the overlay.
        for (int c = 0; c < window.rows[static_cast<std::size_t>(r)]; ++c)
            wild = wild || window.at(r, c) == machine.wildId;
        if (!wild) continue;
        for (int c = 0; c < window.rows[static_cast<std::size_t>(r)]; ++c) {
            // The delay equals kExpandSeconds: the symbols stay in view while the overlay grows
            // over them and go when it reaches full size. The view is looked up again when the
            // timer fires, since it may be null.
            scheduler().after(owner_, 0.5, [this, r, c] {
                if (ReelView* view = reelView(r)) view->setCellHidden(c, true);
            });
        }
        auto& overlay = fxLayer_->emplaceChild<Panel>(
            "wild_overlay" + std::to_string(r),
            Fill{Color::rgb(0xFFE082), Color::rgb(0xFF6F00), 26, 5, Color::rgb(0xFFF8E1)});
        overlay.setSize({grid_.cell.x - 10, grid_.size().y - 10});
        overlay.setPosition({grid_.reelX(r), grid_.center.y});
        overlay.setScale(0.0f);
        auto& label = overlay.emplaceChild<Text>("label", "<b>W\nI\nL\nD</b>",
                                                 TextStyle{72, Color::rgb(0x4E2600), true});
        label.setSize(overlay.size());
        // Runs under the overlay's own owner, not the screen's, because it writes to that node
        // through a captured reference.
        tweens().to(overlay.owner(), 0.0f, 1.0f, kExpandSeconds, Ease::OutBounce,
                    [&overlay](float s) { overlay.setScale(s); });
        wildOverlays_.push_back(&overlay);
        // Two records are kept: wildOverlays_ lists just the overlays, overlayOfReel_ is indexed
        // by reel with null for the rest. With wilds on reels 1 and 3 of five, the first holds 2
        // entries and the second 5, null at 0, 2 and 4. Resizing again for a later reel keeps the
        // earlier entries.
        overlayOfReel_.resize(static_cast<std::size_t>(window.reels), nullptr);
        overlayOfReel_[static_cast<std::size_t>(r)] = &overlay;
    }
}

// Quietly ignores a reel without an overlay. The tween's id is built from the overlay's name,
// which carries the reel number, so each reel pulses on its own and a pulse under way is not
// doubled.
void MachineScreen::pulseWildOverlay(int reel) {
    if (reel < 0 || reel >= static_cast<int>(overlayOfReel_.size())) return;
    Node* overlay = overlayOfReel_[static_cast<std::size_t>(reel)];
    if (overlay == nullptr || tweens().isTweening(overlay->name() + "_pulse")) return;
    // After the overlay has grown in; a pulse started earlier would fight its growth.
    if (overlay->scale().x < 0.999f) return;
    // An even number of yoyo passes brings the scale back to 1.0; an odd number would leave the
    // overlay at 1.06.
    tweens()
        .to(overlay->owner(), 1.0f, 1.06f, ReelView::kScaleHalf, Ease::InSine,
            [overlay](float v) { overlay->setScale(v); })
        .loops(2 * ReelView::kEffectCount, LoopType::Yoyo)
        .id(overlay->name() + "_pulse");
}

// Shrinks each overlay from its present scale, so one caught partway through its growth does not
// jump, and destroys it at the end. Both records are emptied at once, so a shrinking overlay can
// be neither pulsed nor cleared twice.
void MachineScreen::clearExpandingWilds() {
    for (Node* overlay : wildOverlays_) {
        tweens()
            .to(overlay->owner(), overlay->scale().x, 0.0f, 0.3, Ease::Linear,
                [overlay](float s) { overlay->setScale(s); })
            .onComplete([overlay] { overlay->destroy(); });
    }
    wildOverlays_.clear();
    overlayOfReel_.clear();
    // Which cells were hidden is not recorded, so every cell of every reel is shown again.
    for (ReelView* view : reelViews_) {
        for (int c = 0; c < view->windowSize(); ++c) view->setCellHidden(c, false);
    }
}

void MachineScreen::showSelectedLines(int count, bool burn) {
    // A machine that pays every way across the reels (243 lines) has no lines worth drawing at once.
    if (winShow_->running() || reelsTurning() || lines_.size() > kMaxSelectionLines) return;
    // Drops the hide still pending from an earlier preview, so the new one gets its full
    // kSelectionSeconds.
    selectionOwner_.endAll();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const bool selected = static_cast<int>(i) < count;
        lines_[i]->setFlashing(false);
        lines_[i]->setLineVisible(selected);
        lines_[i]->setBurn(selected && burn);
    }
    scheduler().after(selectionOwner_, kSelectionSeconds, [this] { hidePayLines(); });
}

// Also cancels the preview's pending hide. Otherwise that timer could switch off win lines that
// showWinEffects() lit in the meantime.
void MachineScreen::hidePayLines() {
    selectionOwner_.endAll();
    for (PayLineView* line : lines_) {
        line->setFlashing(false);
        line->setBurn(false);
        line->setLineVisible(false);
    }
}

// Each call adds a node of its own, so bursts can overlap; the timer below removes it.
void MachineScreen::burstAt(const Cell& cell) {
    ParticleBurst::Settings s;
    s.count = 14;
    s.speedMin = 120;
    s.speedMax = 380;
    s.lifetime = 0.9f;
    s.gravity = 500;
    s.particleSize = 10;
    s.colors = {Color::rgb(0xFFF59D), Color::rgb(0xFFFFFF), Color::rgb(0xFFD54F)};
    auto& burst = fxLayer_->addChild(std::make_unique<ParticleBurst>("stars", s));
    burst.setPosition(grid_.cellCenter(cell.reel, cell.cell));
    burst.burst();
    scheduler().after(burst.owner(), kBurstSeconds, [&burst] { burst.destroy(); });
}

void MachineScreen::coinBurst(Vec2 at) {
    ParticleBurst::Settings s;
    s.count = 36;
    s.speedMin = 250;
    s.speedMax = 700;
    s.lifetime = 1.1f;
    s.particleSize = 16;
    s.colors = {Color::rgb(0xFFD54F), Color::rgb(0xFFB300), Color::rgb(0xFFF59D)};
    auto& burst = fxLayer_->addChild(std::make_unique<ParticleBurst>("win_coins", s));
    burst.setPosition(at);
    burst.burst();
    scheduler().after(burst.owner(), kBurstSeconds, [&burst] { burst.destroy(); });
}

// Starts from a clean set of lines, then lights the winning ones; a line number without a view is
// skipped. Particles go by win rather than by cell, so a cell that is part of two line wins bursts
// twice.
void MachineScreen::showWinEffects(const WinPresentation& win, bool flashLines, bool particles) {
    hidePayLines();
    for (int line : win.lines) {
        if (PayLineView* view = payLine(line)) {
            view->setLineVisible(true);
            if (flashLines) view->setFlashing(true);
        }
    }
    if (!particles) return;
    for (const WinData& data : win.lineWins) {
        for (const Cell& c : data.symbols) burstAt(c);
    }
    for (const Cell& c : win.scatterCells) burstAt(c);
    for (const auto& cells : win.jackpotCells) {
        for (const Cell& c : cells) burstAt(c);
    }
}

void MachineScreen::showWinLinesInTurn(const WinPresentation& win, bool sequenced, double maxSeconds,
                                       std::function<void()> firstPass) {
    hidePayLines();
    // Copied from the controller before each show, so a changed show time takes effect from the
    // next one.
    winShow_->setLineWinShowTime(controller_->lineWinShowTime);
    winShow_->showContinuous(win, sequenced, maxSeconds, std::move(firstPass));
}

// Cancels the line show before hiding the lines, so that hidden is the state they are left in.
// Expanded wilds are not touched here; spinReels() clears them separately.
void MachineScreen::stopWinEffects() {
    winShow_->cancel();
    for (ReelView* view : reelViews_) view->cancelWinEffects();
    hidePayLines();
    for (std::size_t i = 0; i < jackpotPanels_.size(); ++i) closeJackpotWin(static_cast<int>(i));
}

void MachineScreen::showJackpotWin(int index, std::int64_t amount) {
    if (index < 0 || index >= static_cast<int>(machine_->jackpots().size())) return;
    Node* panel = jackpotPanels_[static_cast<std::size_t>(index)];
    // Ends a pulse left from an earlier win, as two endless tweens would fight over the panel's
    // scale. The new one repeats until closeJackpotWin() kills it.
    tweens().kill(panel->owner());
    tweens()
        .to(panel->owner(), 1.0f, 1.12f, 0.25, Ease::InOutSine, [panel](float s) { panel->setScale(s); })
        .loops(-1, LoopType::Yoyo);
    showMessage(text::format("<b>JACKPOT {0}!</b>\n<size=80>{1}</size>",
                             machine_->jackpots()[static_cast<std::size_t>(index)]->data().jpName,
                             text::formatNumber(amount, "#,##0")),
                kMessageSeconds);
}

void MachineScreen::closeJackpotWin(int index) {
    if (index < 0 || index >= static_cast<int>(jackpotPanels_.size())) return;
    Node* panel = jackpotPanels_[static_cast<std::size_t>(index)];
    tweens().kill(panel->owner());
    // The kill can stop the pulse at any scale up to 1.12, so the resting size is set by hand.
    panel->setScale(1.0f);
    // The message box is shared with other messages, so it is closed only when the text on show is
    // a jackpot's.
    if (messageBox_->visible() && message_.find("JACKPOT") != std::string::npos) {
        messageOwner_.endAll();
        messageBox_->setVisible(false);
        message_.clear();
    }
}

void MachineScreen::refreshBalance() {
    InstanceStack<UICoinDirector>::refreshAll();
}

void MachineScreen::raiseCoinText(std::int64_t amount, double seconds, std::function<void()> done) {
    // With no coin display there is nothing to animate, but `done` must still run or the caller
    // waiting for it would never go on. refreshLevel() keeps the same rule.
    if (coins_ == nullptr) {
        if (done) done();
        return;
    }
    coins_->raiseUpCoinText(amount, seconds, std::move(done));
}

void MachineScreen::refreshLevel(std::function<void()> done) {
    if (level_ == nullptr) {
        if (done) done();
        return;
    }
    level_->smoothRefresh(std::move(done));
}

void MachineScreen::showBigWin(WinGrade grade, std::int64_t amount, std::function<void()> closed) {
    log::debug(std::string("machine: ") + winGradeTemplate(grade) + " " + std::to_string(amount));
    showPopupBigWin(grade, amount, guarded(std::move(closed)));
}

void MachineScreen::showLevelUp(int level, std::function<void()> closed) {
    log::debug("machine: PopupLevelUp " + std::to_string(level));
    showPopupLevelUp(guarded(std::move(closed)));
}

void MachineScreen::showFreeSpins(int count, std::function<void()> closed) {
    log::debug("machine: PopupWinFreeSpin " + std::to_string(count));
    showPopupWinFreeSpin(count, guarded(std::move(closed)));
}

// The popup passes an int to its callback, which the conductor's callback does not take; the
// lambda drops it.
void MachineScreen::showAddWild(int count, std::function<void()> collected) {
    auto guardedCollect = guarded(std::move(collected));
    showPopupWinAddWild(count, [guardedCollect](int) { guardedCollect(); });
}

void MachineScreen::pulsePiggyBank() {
    cash_->pulsePiggyBank();
}

void MachineScreen::setPiggyBankCoinsPlaying(bool playing) {
    cash_->setPiggyBankCoinsPlaying(playing);
}

bool MachineScreen::messagePopupOpen() const {
    return messageBox_ != nullptr && messageBox_->visible();
}

void MachineScreen::showMessage(const std::string& text, double seconds) {
    if (messageBox_ == nullptr) return;
    message_ = text;
    messageText_->setText(text);
    messageBox_->setVisible(true);
    // Without this the previous message's timer would hide the new one early. With two 3-second
    // messages, the second shown at second 2, the box closes at 5 and not at 3.
    messageOwner_.endAll();
    scheduler().after(messageOwner_, seconds, [this] {
        messageBox_->setVisible(false);
        message_.clear();
    });
}

// An unknown name, or a missing sound manager, plays nothing. Only the reel scroll is remembered,
// because stopSound() has to end it later.
void MachineScreen::playSound(std::string_view name) {
    SoundManager* sound = SoundManager::instance();
    if (sound == nullptr) return;
    if (name == "reel_spin") {
        reelScroll_ = &sound->playReelScroll();
    } else if (name == "cheer") {
        sound->playCheer1();
    } else if (name == "jackpot") {
        sound->playJackpot();
    } else if (name == "win_short") {
        sound->playReelRewardShort();
    } else if (name == "win_medium") {
        sound->playReelRewardMedium();
    } else if (name == "win_long") {
        sound->playReelRewardLong();
    } else if (name == "win_big") {
        sound->playBigWinOpen();
    } else if (name == "win_mega") {
        sound->playMegaWinOpen();
    } else if (name == "win_super") {
        sound->playSuperWinOpen();
    } else if (name == "level_up") {
        sound->playLevelUp();
    } else if (name == "reel_stop") {
        sound->playReelStop();
    }
}

void MachineScreen::stopSound(std::string_view name) {
    if (name != "reel_spin" || reelScroll_ == nullptr) return;
    // reelScroll_ came from the sound manager, so it is used only while a manager exists. The
    // pointer is dropped either way, which makes a second stop do nothing.
    if (SoundManager::instance() != nullptr) reelScroll_->stop();
    reelScroll_ = nullptr;
}

}  // namespace slots
