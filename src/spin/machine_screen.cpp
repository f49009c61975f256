/*
 * Loads one machine file, builds the screen around it and then keeps the two in step. The
 * constructor makes the machine with its controller and controls, has build() bind the template,
 * opens the machine and only then creates the reel views. After that update() drives each frame:
 * it turns the reels, and refreshPanel() copies the controls' state into texts and buttons. Input
 * goes the other way, from key presses and taps into the machine's buttons and controls. leave()
 * or the destructor ends it, and the scene registration at the bottom creates the screen for the
 * machine chosen last.
 */
#include "spin/machine_screen.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/canvas_global.hpp"
#include "slot/machine_loader.hpp"
#include "slot/pay_line_geometry.hpp"
#include "slot/pay_line_view.hpp"
#include "slot/popup_machine_info.hpp"
#include "slot/reel_motion.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_services.hpp"
#include "slot/wild_features.hpp"
#include "spin/auto_spin_selector.hpp"
#include "spin/celebrations.hpp"
#include "spin/machine_cash_pieces.hpp"
#include "spin/machine_menus.hpp"
#include "spin/mini_game_progress_bar.hpp"
#include "spin/playable_machine.hpp"
#include "spin/reel_view.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"

namespace slots {

// The half cell moves from the reel's left edge to its middle. With the default grid the width is
// 5 * 236 = 1180, so the left edge is at 960 - 590 = 370, reel 0 is centred at 488 and reel 2 at
// 960.
float ReelGrid::reelX(int reel) const {
    return center.x - size().x / 2 + (static_cast<float>(reel) + 0.5f) * cell.x;
}

// Rows count downwards from the top edge. With three rows of 196 that edge is at 545 - 294 = 251,
// which puts cell 0 at 349 and cell 1 at 545.
Vec2 ReelGrid::cellCenter(int reel, int cellIndex) const {
    return {reelX(reel), center.y - size().y / 2 + (static_cast<float>(cellIndex) + 0.5f) * cell.y};
}

// The screen's side of the win presentation: lines and tiles by index.
class MachineScreen::Tiles : public WinShowTarget {
  public:
    explicit Tiles(MachineScreen& screen) : screen_(&screen) {}
    // Flashing also makes the line visible, but ending the flash doesn't hide it again; that takes
    // setLineVisible(). An index without a line is ignored.
    void setLineFlashing(int line, bool on, int pay) override {
        if (PayLineView* view = screen_->payLine(line)) {
            view->setFlashing(on, pay);
            if (on) view->setLineVisible(true);
        }
    }
    void setLineVisible(int line, bool on) override {
        if (PayLineView* view = screen_->payLine(line)) view->setLineVisible(on);
    }
    void showTileEffect(const Cell& cell, const std::string& tag) override {
        if (ReelView* reel = screen_->reelView(cell.reel)) reel->showWinEffect(cell.cell, tag);
        screen_->pulseWildOverlay(cell.reel);
    }
    void cancelTileEffect(const Cell& cell) override {
        if (ReelView* reel = screen_->reelView(cell.reel)) reel->cancelWinEffect(cell.cell);
    }

  private:
    MachineScreen* screen_;
};

const std::vector<std::string>& MachineScreen::machineFiles() {
    static const std::vector<std::string> files{"mysterious", "chinese_fes", "olympic"};
    return files;
}

// A failed load or build returns early and leaves built_ false. ready() reports that, and the
// scene factory below then gives no scene.
MachineScreen::MachineScreen(std::string file, std::function<void()> onLeave, SpinServices services)
    : Node("machine_screen"), file_(std::move(file)), onLeave_(std::move(onLeave)) {
    setAnchor({0, 0});
    setSize(Stage::kDesignSize);
    MachineLoad load = loadMachine(paths::assetsDir() / "machines" / (file_ + ".json"));
    if (!load) {
        log::error("machine: " + load.error);
        return;
    }
    // The canvas is looked up when a toast is shown, not here, so a toast without a canvas does
    // nothing.
    if (!services.toast) {
        services.toast = [](const std::string& text, double seconds) {
            if (CanvasGlobal* canvas = CanvasGlobal::instance()) canvas->showToast(text, seconds);
        };
    }
    SlotControlsSettings settings;
    settings.sceneName = file_;
    // The Olympic machine plays with the manual stop: a spin turns until the player stops it.
    settings.manualStop = load.machine->machineID == kMachineIdOlympic;
    // An auto run makes the number of spins the player picks beside the AUTO button.
    settings.maxAutoSpins = kMaxAutoSpins;
    settings.defAutoSpins = kDefAutoSpins;
    settings.saveData = true;
    // A single draw from the game's generator feeds the machine's own one.
    outcomeRandom_ = std::make_unique<Random>(gameRandom().next());
    // The mini-game machine (the lucky spin) has no piggy bank, gift boxes or flying gift.
    const bool sideFeatures = !load.machine->isMiniGame;
    cash_ = std::make_unique<MachineCashPieces>();
    // This has to come before the machine is made, because `services` is moved into it in the next
    // step.
    cash_->connect(services);
    // The loaded machine is moved out here, so whatever is needed from `load.machine` is read
    // above. Later code asks controller_->machine() instead.
    machine_ =
        std::make_unique<PlayableMachine>(std::move(*load.machine), *this, settings, std::move(services),
                                          sideFeatures ? MachineCashPieces::features() : MachineFeatures{},
                                          outcomeRandom_.get());
    controller_ = &machine_->controller();
    controls_ = &machine_->controls();
    // The super box fills on the machines the player bets on; the free lucky spin has none.
    controls_->setHasProgressBar(sideFeatures);
    // tiles_ is assigned first and the sequence then refers to it. It is also declared before
    // winShow_, so it is destroyed after it.
    winShow_ = std::make_unique<WinShowSequence>(*(tiles_ = std::make_unique<Tiles>(*this)));
    // build() uses machine_, controller_ and controls_, so all three are set by now.
    if (!build(controller_->machine())) {
        log::error("machine: the screen of \"" + file_ + "\" could not be built");
        return;
    }
    built_ = true;
    // Before the machine opens: opening starts the gift boxes.
    if (Node* root = child("machine")) {
        cash_->attach(*root, *controller_, *controls_, [this](int count) { showFreeSpins(count, {}); },
                      sideFeatures);
    }
    // Connected before open(), so the line selection made while opening already arrives at
    // showSelectedLines().
    controls_->changeSelectedLinesEvent.connect(
        [this](int count, bool burn) { showSelectedLines(count, burn); });
    machine_->open();
    // The machine builds its reels when it opens, with its strips as it plays them.
    reels_ = controller_->reels();
    // The motion draws from the game's generator and not from outcomeRandom_, so the way reels
    // turn uses up none of the outcome numbers.
    reels_->setMotionRandom(gameRandom());
    buildReels(*reelsLayer_);
    // Opening selects the lines; the player sees them when choosing, not when arriving.
    hidePayLines();
    // A screen that failed to build has returned before this point and gets no back or key
    // presses.
    BackPressHandler::addListener(this);
    KeyPressHandler::addListener(this);
    // Fills the panel now, so that its first values don't wait for the first update().
    refreshPanel();
}

// Also covers a screen that is dropped without leave(): the machine is still told to leave, but
// onLeave_ isn't called.
MachineScreen::~MachineScreen() {
    BackPressHandler::removeListener(this);
    KeyPressHandler::removeListener(this);
    closeInfo();
    owner_.endAll();
    // After leave() the machine has been told already. It is null when its file could not be
    // loaded.
    if (machine_ && !left_) machine_->leave();
    // The conductor may still talk to the screen while it goes: it leaves before the reels do.
    machine_.reset();
}

// The wrapper keeps a handle to the screen and tests it at the time of the call. Once the screen
// is gone the callback is dropped, and an empty `fn` is skipped too.
std::function<void()> MachineScreen::guarded(std::function<void()> fn) {
    return [alive = handle(), fn = std::move(fn)] {
        if (alive && fn) fn();
    };
}

// Gives null for an index out of range, and for every index until buildReels() has filled the
// list.
ReelView* MachineScreen::reelView(int reel) const {
    return reel >= 0 && reel < static_cast<int>(reelViews_.size())
               ? reelViews_[static_cast<std::size_t>(reel)]
               : nullptr;
}

PayLineView* MachineScreen::payLine(int line) const {
    return line >= 0 && line < static_cast<int>(lines_.size()) ? lines_[static_cast<std::size_t>(line)]
                                                               : nullptr;
}

bool MachineScreen::reelsTurning() const {
    return reels_ && reels_->spinning();
}

// left_ is set first, so a second call, even from inside one of these steps, returns at once.
// onLeave_ runs last and from a local copy, because the callback may destroy the screen and the
// member with it.
void MachineScreen::leave() {
    if (left_) return;
    left_ = true;
    closeInfo();
    if (machine_) machine_->leave();
    owner_.endAll();
    stopSound("reel_spin");
    if (auto fn = onLeave_) fn();
}

// Returns false when the press only closed the menu and true when the screen was left.
bool MachineScreen::onBackPress() {
    // The back key first puts the slide-out menu away.
    if (menus_ && menus_->menuOpen()) {
        menus_->closeMenu();
        return false;
    }
    leave();
    return true;
}

// Press and release follow each other directly, so this is a short tap and not a long press.
// Space, a tap on the turning reels and the AUTO button during an auto run all come through here.
void MachineScreen::clickSpin() {
    machine_->spinButton().pointerDown();
    machine_->spinButton().pointerUp();
}

// built_ is tested before the spin button is touched, since the pointer is only certain to be set
// on a built screen.
bool MachineScreen::onKeyPress(Key key) {
    if (key != Key::Space || !built_ || left_ || !panel_.spinButton->enabled()) return false;
    // Only what a tap on the spin button would reach: not under a popup, a tutorial or a fade.
    const Stage* on = Stage::of(*this);
    // The hit may be a child of the button, such as its label, so the loop climbs the parents
    // until it meets the button. Reaching null means something else lies on top.
    const Node* hit = on != nullptr ? on->hitTest(panel_.spinButton->worldCenter()) : nullptr;
    while (hit != nullptr && hit != panel_.spinButton) hit = hit->parent();
    if (hit == nullptr) return false;
    clickSpin();
    return true;
}

PopupMachineInfo* MachineScreen::openInfo() {
    if (!built_ || left_) return nullptr;
    // The popup lives on the global overlay and may outlast the screen by its closing fade; it then
    // keeps the bet it showed last.
    auto lineBet = [alive = handle(), controls = controls_,
                    last = std::int64_t{controls_->lineBet()}]() mutable {
        if (alive) last = controls->lineBet();
        return last;
    };
    // Scatters pay per total bet, so the pay table shows them for the lines played.
    auto lines = [alive = handle(), controls = controls_, last = controls_->selectedLinesCount()]() mutable {
        if (alive) last = controls->selectedLinesCount();
        return last;
    };
    PopupMachineInfo* popup =
        showPopupMachineInfo(controller_->machine(), std::move(lineBet), reelsTurning(), std::move(lines));
    if (popup != nullptr) info_ = popup->handle();
    return popup;
}

// A popup that is already closing is left to finish. The cast relies on info_ having been set from
// a PopupMachineInfo in openInfo().
void MachineScreen::closeInfo() {
    auto* popup = static_cast<PopupMachineInfo*>(info_.get());
    if (popup != nullptr && popup->state() == Popup::State::Open) popup->close();
    info_ = {};
}

void MachineScreen::refreshPanel() {
    if (!controls_ || panel_.bet == nullptr) return;
    // Writes only when the text differs, as this runs every frame; a null text is skipped.
    const auto set = [](Text* t, const std::string& s) {
        if (t != nullptr && t->text() != s) t->setText(s);
    };
    set(panel_.bet, controls_->lineBetText());
    set(panel_.lines, controls_->linesText());
    set(panel_.total, controls_->totalBetText());
    set(panel_.win, controls_->winText());
    set(panel_.infoText, controls_->infoText());
    const std::string winPlus = controls_->winPlusText();
    set(panel_.winPlus, winPlus);
    panel_.winPlus->setVisible(!winPlus.empty());
    set(panel_.spin, controls_->spinButtonText());
    if (auto* caption = dynamic_cast<Text*>(panel_.spinButton->child("caption")))
        set(caption, machine_->spinButton().label());
    set(panel_.freeSpins,
        controls_->freeSpinGroupShown() ? "FREE SPINS " + controls_->freeSpinCountText() : std::string());
    panel_.freeGroup->setVisible(controls_->freeSpinGroupShown());
    autoSpins_->refresh();
    if (superBox_) superBox_->refresh(*controls_);
    panel_.addWild->setCount(controls_->addWildCount());
    // The count is compared with the last one seen, so the coins burst once per change and not on
    // every frame.
    if (controls_->winCoinFxCount() != winCoinFx_) {
        winCoinFx_ = controls_->winCoinFxCount();
        coinBurst(panel_.win->worldCenter());
    }
    const ControlActivity& a = controls_->activity();
    for (Button* b : panel_.others) b->setEnabled(a.others);
    for (Button* b : holdButtons_) b->setEnabled(a.others);
    panel_.spinButton->setEnabled(a.spin);
    if (panel_.infoButton != nullptr) panel_.infoButton->setEnabled(!reelsTurning());
    if (menus_) menus_->setActive(a.others);
    // Button i belongs to lines_[i], because buildLineButtons() adds them in that order. With
    // three lines selected, buttons 0, 1 and 2 are lit.
    for (std::size_t i = 0; i < lineButtons_.size(); ++i) {
        Button* b = lineButtons_[i];
        b->setEnabled(a.others);
        const bool selected = static_cast<int>(i) < controls_->selectedLinesCount();
        const Color colour = payLineColor(lines_[i]->number());
        b->setBackground(Fill{selected ? colour : Color::rgb(0x263238), selected ? colour : Color::rgb(0x102027),
                              b->size().x / 2, 2, selected ? Color::rgb(0xFFFFFF) : Color::rgb(0x607D8B)});
    }
    // During an auto run this button reads STOP, so it then follows whether a spin tap is allowed.
    panel_.autoButton->setEnabled(a.autoSpin || (controls_->isAutoMode() && a.spin));
    set(panel_.autoLabel, controls_->isAutoMode() ? "STOP" : "AUTO");
    panel_.autoButton->setBackground(Fill{controls_->isAutoMode() ? Color::rgb(0xFF7043) : Color::rgb(0x5C6BC0),
                                          controls_->isAutoMode() ? Color::rgb(0xBF360C) : Color::rgb(0x283593), 45,
                                          4, Color::rgb(0xFFFFFF)});
    // Without a hold feature holdButtons_ is empty, so hold() isn't dereferenced here when it is
    // null.
    for (std::size_t i = 0; i < holdButtons_.size(); ++i) {
        const bool held = machine_->hold()->isPressed(static_cast<int>(i));
        holdButtons_[i]->setBackground(Fill{held ? Color::rgb(0xFFB300) : Color::rgb(0x37474F),
                                            held ? Color::rgb(0xE65100) : Color::rgb(0x102027), 23, 3,
                                            Color::rgb(0xFFFFFF)});
    }
}

void MachineScreen::update(float dt) {
    if (reels_) {
        reels_->advance(dt);
        // A reel that turned on the last frame and stands now has just stopped, which gives one
        // stop sound per reel. wasTurning_ has grid_.reels entries, so count() must not exceed
        // that.
        for (int i = 0; i < reels_->count(); ++i) {
            const bool turning = reels_->reel(i).turning();
            if (wasTurning_[static_cast<std::size_t>(i)] && !turning) {
                if (SoundManager* sound = SoundManager::instance()) sound->playReelStop();
            }
            wasTurning_[static_cast<std::size_t>(i)] = turning;
        }
    }
    // Runs after the reels have advanced and before the children update, so they see this frame's
    // state.
    refreshPanel();
    Node::update(dt);
}

namespace {
std::string& selected() {
    static std::string file = "mysterious";
    return file;
}
}  // namespace

void selectMachine(const std::string& file) {
    selected() = file;
}
const std::string& selectedMachine() {
    return selected();
}

void registerMachineScenes(std::function<void()> toLobby, std::function<SpinServices()> services) {
    // The template holds widgets of these types, so they are registered before a machine screen
    // can be loaded.
    UICoinDirector::registerWidget();
    UILevelDirector::registerWidget();
    // The machine's name is read when the scene is created, so selectMachine() has to be called
    // before the scene is opened. The services are asked for anew for each screen.
    scenes().add("Game", [toLobby, services]() -> std::unique_ptr<Node> {
        auto screen =
            std::make_unique<MachineScreen>(selected(), toLobby, services ? services() : SpinServices{});
        if (!screen->ready()) return nullptr;
        return screen;
    });
}

}  // namespace slots
