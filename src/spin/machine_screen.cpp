#include "spin/machine_screen.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/particle_burst.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/ui_template.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/popup_level_up.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/canvas_global.hpp"
#include "shell/instance_stack.hpp"
#include "shell/device_metrics.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"
#include "slot/jackpot.hpp"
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
#include "spin/popup_shop_coin.hpp"
#include "spin/reel_view.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"

namespace slots {

float ReelGrid::reelX(int reel) const {
    return center.x - size().x / 2 + (static_cast<float>(reel) + 0.5f) * cell.x;
}

Vec2 ReelGrid::cellCenter(int reel, int cellIndex) const {
    return {reelX(reel), center.y - size().y / 2 + (static_cast<float>(cellIndex) + 0.5f) * cell.y};
}

namespace {

constexpr double kExpandSeconds = 0.5;
constexpr double kBurstSeconds = 1.4;

// A button that reports its press and release, as the spin buttons need them (a long press is
// timed by the spin button's own logic, not by the stage).
class PressButton : public Button {
  public:
    PressButton(std::string name, std::function<void()> down, std::function<void(bool inside)> up)
        : Button(std::move(name)), down_(std::move(down)), up_(std::move(up)) {}
    void onPress(const PointerEvent& event) override {
        Button::onPress(event);
        if (enabled() && down_) down_();
    }
    void onRelease(const PointerEvent& event, bool inside) override {
        Button::onRelease(event, inside);
        if (enabled() && up_) up_(inside);
    }

  private:
    std::function<void()> down_;
    std::function<void(bool)> up_;
};

struct Theme {
    Color top;
    Color bottom;
    Color frame;
    std::string title;
};

Theme themeOf(const std::string& machineID) {
    if (machineID == MACHINE_ID_CHINA)
        return {Color::rgb(0xB71C1C), Color::rgb(0x3E0A0A), Color::rgb(0xFFD54F), "Chinese Festival"};
    if (machineID == MACHINE_ID_OLYMPIC)
        return {Color::rgb(0x1565C0), Color::rgb(0x061A3A), Color::rgb(0xFFFFFF), "Olympic Glory"};
    if (machineID == "lucky_spin")
        return {Color::rgb(0x2FA35A), Color::rgb(0x0F4D2B), Color::rgb(0xFFC93C), "Lucky Spin"};
    return {Color::rgb(0x4A148C), Color::rgb(0x12042A), Color::rgb(0xB388FF), "Mysterious Night"};
}

}  // namespace

// The screen's side of the win presentation: lines and tiles by index.
class MachineScreen::Tiles : public WinShowTarget {
  public:
    explicit Tiles(MachineScreen& screen) : screen_(&screen) {}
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

MachineScreen::MachineScreen(std::string file, std::function<void()> onLeave, SpinServices services)
    : Node("machine_screen"), file_(std::move(file)), onLeave_(std::move(onLeave)) {
    setAnchor({0, 0});
    setSize(Stage::kDesignSize);
    MachineLoad load = loadMachine(paths::assetsDir() / "machines" / (file_ + ".json"));
    if (!load) {
        log::error("machine: " + load.error);
        return;
    }
    if (!services.toast) {
        services.toast = [](const std::string& text, double seconds) {
            if (CanvasGlobal* canvas = CanvasGlobal::instance()) canvas->showToast(text, seconds);
        };
    }
    SlotControlsSettings settings;
    settings.sceneName = file_;
    // The Olympic machine plays with the manual stop: a spin turns until the player stops it.
    settings.manualStop = load.machine->machineID == MACHINE_ID_OLYMPIC;
    // An auto run makes the number of spins the player picks beside the AUTO button.
    settings.maxAutoSpins = kMaxAutoSpins;
    settings.defAutoSpins = kDefAutoSpins;
    settings.saveData = true;
    outcomeRandom_ = std::make_unique<Random>(gameRandom().next());
    // The mini-game machine (the lucky spin) has no piggy bank, gift boxes or flying gift.
    const bool sideFeatures = !load.machine->isMiniGame;
    cash_ = std::make_unique<MachineCashPieces>();
    cash_->connect(services);
    machine_ =
        std::make_unique<PlayableMachine>(std::move(*load.machine), *this, settings, std::move(services),
                                          sideFeatures ? MachineCashPieces::features() : MachineFeatures{},
                                          outcomeRandom_.get());
    controller_ = &machine_->controller();
    controls_ = &machine_->controls();
    // The super box fills on the machines the player bets on; the free lucky spin has none.
    controls_->setHasProgressBar(sideFeatures);
    winShow_ = std::make_unique<WinShowSequence>(*(tiles_ = std::make_unique<Tiles>(*this)));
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
    controls_->ChangeSelectedLinesEvent.connect(
        [this](int count, bool burn) { showSelectedLines(count, burn); });
    machine_->open();
    // The machine builds its reels when it opens, with its strips as it plays them.
    reels_ = controller_->reels();
    reels_->setMotionRandom(gameRandom());
    buildReels(*reelsLayer_);
    // Opening selects the lines; the player sees them when choosing, not when arriving.
    hidePayLines();
    BackPressHandler::addListener(this);
    KeyPressHandler::addListener(this);
    refreshPanel();
}

MachineScreen::~MachineScreen() {
    BackPressHandler::removeListener(this);
    KeyPressHandler::removeListener(this);
    closeInfo();
    owner_.endAll();
    if (machine_ && !left_) machine_->leave();
    // The conductor may still talk to the screen while it goes: it leaves before the reels do.
    machine_.reset();
}

std::function<void()> MachineScreen::guarded(std::function<void()> fn) {
    return [alive = handle(), fn = std::move(fn)] {
        if (alive && fn) fn();
    };
}

bool MachineScreen::build(const Machine& machine) {
    auto content = loadTemplate(kTemplate);
    if (!content) return false;
    Node& root = addChild(std::move(content));
    TemplateBinder binder(root, kTemplate);
    auto* frame = binder.bind<Panel>("reel_frame");
    auto* jackpotRow = binder.bind<Node>("jackpots");
    auto* title = binder.bind<Text>("top_bar/title");
    coins_ = binder.bind<UICoinDirector>("top_bar/coins");
    level_ = binder.bind<UILevelDirector>("top_bar/level");
    messageBox_ = binder.bind<Node>("message");
    messageText_ = binder.bind<Text>("message/text");
    panel_.bet = binder.bind<Text>("panel/bet/value");
    panel_.lines = binder.bind<Text>("panel/lines/value");
    panel_.total = binder.bind<Text>("panel/total/value");
    panel_.win = binder.bind<Text>("panel/win/value");
    panel_.freeGroup = binder.bind<Node>("panel/free_spins");
    panel_.freeSpins = binder.bind<Text>("panel/free_spins/value");
    panel_.autoButton = binder.bind<Button>("panel/auto");
    panel_.infoText = binder.bind<Text>("panel/info_text");
    panel_.winPlus = binder.bind<Text>("panel/win_plus");
    auto* spinSlot = binder.bind<Node>("panel/spin_slot");
    panel_.addWild = binder.bind<ItemText>("top_bar/add_wild/count");
    auto* autoPicker = binder.bind<Node>("panel/auto_spins");
    auto* autoMinus = binder.bind<Button>("panel/auto_spins/minus");
    auto* autoPlus = binder.bind<Button>("panel/auto_spins/plus");
    auto* autoValue = binder.bind<Text>("panel/auto_spins/value");
    auto* autoGroup = binder.bind<Node>("panel/auto_group");
    auto* autoGroupText = binder.bind<Text>("panel/auto_group/text");
    auto* superBox = binder.bind<Node>("super_box");
    auto* superBoxIcon = binder.bind<Node>("super_box/box");
    auto* superBoxBar = binder.bind<ProgressBar>("super_box/bar");
    auto* superBoxText = binder.bind<Text>("super_box/percent");
    const struct {
        const char* path;
        std::function<void()> action;
    } buttons[] = {
        {"top_bar/back", [this] { leave(); }},
        {"panel/bet_minus", [this] { controls_->LineBetMinus_Click(); }},
        {"panel/bet_plus", [this] { controls_->LineBetPlus_Click(); }},
        {"panel/lines_minus", [this] { controls_->LinesMinus_Click(); }},
        {"panel/lines_plus", [this] { controls_->LinesPlus_Click(); }},
        {"panel/max_bet",
         [this] {
             controls_->MaxBet_Click();
             if (SoundManager* sound = SoundManager::instance()) sound->playMaxBet();
         }},
        {"top_bar/add_wild", [this] { controller_->onClickButtonAddWild(); }},
        {"top_bar/shop", [] { showPopupShopCoin(); }},
    };
    for (const auto& b : buttons) {
        if (auto* button = binder.bind<Button>(b.path)) {
            button->setOnClick(b.action);
            if (std::string_view(b.path) != "top_bar/back") panel_.others.push_back(button);
        }
    }
    // The info screen may be opened between any two spins, auto runs and free spins included.
    panel_.infoButton = binder.bind<Button>("panel/info");
    if (panel_.infoButton != nullptr) panel_.infoButton->setOnClick([this] { openInfo(); });
    if (!binder.ok()) return false;
    // The lucky spin takes no bet from the player, so it has no bet, line, max-bet or auto buttons; a
    // machine whose reels show no wild has no booster to place one.
    if (machine.isMiniGame) {
        for (const char* path : {"panel/bet_minus", "panel/bet_plus", "panel/lines_minus", "panel/lines_plus",
                                 "panel/max_bet", "panel/auto"}) {
            if (Node* button = root.findPath(path)) button->setVisible(false);
        }
    }
    if (Node* booster = root.findPath("top_bar/add_wild")) booster->setVisible(controller_->offersAddWild());
    autoSpins_ = std::make_unique<AutoSpinSelector>(
        *controls_, AutoSpinSelector::Nodes{*autoPicker, *autoMinus, *autoPlus, *autoValue, *autoGroup, *autoGroupText},
        !machine.isMiniGame);
    if (machine.isMiniGame) {
        // The lucky spin shows what the visit won where the mini-game panel would be, fills no super
        // box and has no menu of its own.
        superBox->setVisible(false);
        for (const char* part : {"left_side", "top_bar/menu", "menu_area"}) {
            if (Node* node = root.findPath(part)) node->setVisible(false);
        }
    } else {
        superBox_ = std::make_unique<MiniGameProgressBar>(*superBoxIcon, *superBoxBar, *superBoxText);
        menus_ = std::make_unique<MachineMenus>(
            root, MachineMenus::Actions{[this] { openInfo(); }, [this] { leave(); }}, Device::screenAspect());
    }
    const Theme theme = themeOf(machine.machineID);
    if (auto* background = dynamic_cast<Panel*>(&root)) {
        Fill fill = background->fill();
        fill.color = theme.top;
        fill.gradientTo = theme.bottom;
        background->setFill(fill);
    }
    title->setText("<b>" + theme.title + "</b>");
    Fill frameFill = frame->fill();
    frameFill.borderColor = theme.frame;
    // The machine's painted backdrop behind everything and its reel frame around the reels; the
    // template's colours stay underneath as the screen's look while they load.
    const std::string art = "art/" + machine.machineID + "/";
    auto& backdrop = root.addChild(std::make_unique<Image>("backdrop", art + "background"));
    backdrop.setSize(root.size());
    backdrop.setZOrder(-1);
    auto& framePicture = frame->addChild(std::make_unique<Image>("picture", art + "reel_frame"));
    framePicture.setSize(frame->size() + Vec2{56, 56});
    framePicture.setNineSlice(NineSlice{64, 64, 64, 64});
    frameFill.borderWidth = 0;
    frame->setFill(frameFill);
    panel_.autoLabel = dynamic_cast<Text*>(panel_.autoButton->child("label"));
    panel_.autoButton->setOnClick([this] {
        // During an auto run the button stops it, as the spin button does, whatever the run is at.
        if (controls_->Auto()) {
            clickSpin();
            return;
        }
        machine_->autoSpinButton().pointerDown();
        machine_->autoSpinButton().pointerUp();
    });

    auto& spin = spinSlot->addChild(std::make_unique<PressButton>(
        "spin", [this] { machine_->spinButton().pointerDown(); },
        [this](bool inside) {
            inside ? machine_->spinButton().pointerUp() : machine_->spinButton().pointerExit();
        }));
    spin.setSize(spinSlot->size());
    spin.setBackground(
        Fill{Color::rgb(0x43A047), Color::rgb(0x1B5E20), spinSlot->size().y / 2, 5, Color::rgb(0xC8E6C9)});
    auto& label = spin.emplaceChild<Text>("label", "SPIN", TextStyle{56, Color::rgb(0xFFFFFF), true});
    label.setSize({spinSlot->size().x, 70});
    label.setPosition({0, -12});
    auto& caption = spin.emplaceChild<Text>("caption", "", TextStyle{22, Color::rgb(0xE8F5E9), false});
    caption.setSize({spinSlot->size().x, 30});
    caption.setPosition({0, 38});
    panel_.spinButton = &spin;
    panel_.spin = &label;

    grid_.reels = machine.reelsCount();
    grid_.rows = 0;
    for (const Reel& r : machine.reels) grid_.rows = std::max(grid_.rows, r.windowSize);
    grid_.cell = {std::min(236.0f, 1180.0f / static_cast<float>(std::max(1, grid_.reels))),
                  std::min(196.0f, 588.0f / static_cast<float>(std::max(1, grid_.rows)))};
    // The frame hugs the reels: three reels get a narrower frame than five.
    frame->setSize(grid_.size() + Vec2{40, 40});
    if (Node* picture = frame->child("picture")) picture->setSize(grid_.size() + Vec2{96, 96});

    auto& window = emplaceChild<Node>("reels");
    window.setAnchor({0.5f, 0.5f});
    window.setPosition(grid_.center);
    window.setSize(grid_.size());
    window.setClipsChildren(true);
    // A reel turning until the player stops it also stops at a tap on the reels.
    window.setInteractive(true);
    window.setOnTap([this] {
        if (reelsTurning() && controls_->UseManualStop() && controls_->activity().spin) clickSpin();
    });
    reelsLayer_ = &window;
    auto& lines = emplaceChild<Node>("lines");
    lines.setAnchor({0, 0});
    linesLayer_ = &lines;
    buildLines(lines);
    if (!machine.isMiniGame) buildLineButtons(*this);
    auto& fx = emplaceChild<Node>("fx");
    fx.setAnchor({0, 0});
    fxLayer_ = &fx;
    buildJackpots(*jackpotRow);
    buildHold(*this);
    // The message window and the overlay-like parts of the template stay above the reels.
    root.setZOrder(0);
    window.setZOrder(1);
    lines.setZOrder(2);
    fx.setZOrder(3);
    if (Node* top = root.child("panel")) top->setZOrder(1);
    messageBox_->setVisible(false);
    // The reels and lines are screen children; the template's message must still draw above them.
    if (auto moved = root.detachChild(*messageBox_)) {
        Node& message = addChild(std::move(moved));
        message.setPosition({960, 545});
        message.setZOrder(10);
    }
    return true;
}

void MachineScreen::buildReels(Node& window) {
    wasTurning_.assign(static_cast<std::size_t>(grid_.reels), false);
    const Vec2 size = grid_.size();
    for (int i = 0; i < grid_.reels; ++i) {
        auto& view = window.addChild(
            std::make_unique<ReelView>(controller_->machine(), i, reels_->reel(i), grid_.cell));
        view.setPosition({grid_.reelX(i) - grid_.center.x, 0});
        view.setSize({grid_.cell.x, grid_.cell.y * static_cast<float>(view.windowSize())});
        static_cast<void>(size);
        reelViews_.push_back(&view);
    }
}

void MachineScreen::buildLines(Node& layer) {
    const Machine& machine = controller_->machine();
    for (std::size_t i = 0; i < machine.lines.size(); ++i) {
        const LineDef& def = machine.lines[i];
        const auto center = [this](int reel, int cell) { return grid_.cellCenter(reel, cell); };
        const std::vector<Vec2> cells = payLinePoints(def, grid_.reels, center);
        const std::vector<Vec2> points = payLinePoints(def, grid_.reels, center, grid_.cell.x * 0.5f);
        const int number = def.number > 0 ? def.number : static_cast<int>(i) + 1;
        auto& view = layer.addChild(std::make_unique<PayLineView>(
            number, points, lineWinTextPosition(cells), payLineColor(number), payLineStyle(number)));
        lines_.push_back(&view);
    }
}

void MachineScreen::buildLineButtons(Node& layer) {
    const std::size_t count = lines_.size();
    if (count == 0 || count > kMaxSelectionLines) return;
    // Line numbers down both sides of the reels, the first half on the left; a tap plays lines 1 to
    // that number.
    const std::size_t left = (count + 1) / 2;
    const Vec2 size = grid_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool onLeft = i < left;
        const std::size_t row = onLeft ? i : i - left;
        const std::size_t rows = onLeft ? left : count - left;
        const float pitch = size.y / static_cast<float>(rows);
        const float side = std::min(38.0f, pitch - 4.0f);
        const int number = lines_[i]->number();
        auto& button = layer.emplaceChild<Button>("line" + std::to_string(number));
        button.setSize({side, side});
        button.setPosition({grid_.center.x + (onLeft ? -1.0f : 1.0f) * (size.x / 2 + 24),
                            grid_.center.y - size.y / 2 + (static_cast<float>(row) + 0.5f) * pitch});
        button.setZOrder(4);
        auto& label = button.emplaceChild<Text>("label", "<b>" + std::to_string(number) + "</b>",
                                                TextStyle{side * 0.55f, Color::rgb(0xFFFFFF), true});
        label.setSize({side, side});
        button.setOnClick([this, number] {
            if (controls_->activity().others) controls_->SetSelectedLinesCount(number, true);
        });
        lineButtons_.push_back(&button);
    }
}

void MachineScreen::buildJackpots(Node& row) {
    const auto& jackpots = machine_->jackpots();
    const auto count = static_cast<float>(jackpots.size());
    for (std::size_t i = 0; i < jackpots.size(); ++i) {
        JackPot& jp = *jackpots[i];
        auto& panel = row.emplaceChild<Panel>(
            "jackpot" + std::to_string(i),
            Fill{Color::rgb(0x3E2723), Color::rgb(0x120806), 30, 4, Color::rgb(0xFFD54F)});
        panel.setSize({420, 70});
        panel.setPosition({(static_cast<float>(i) - (count - 1) / 2) * 460, 0});
        auto& name = panel.emplaceChild<Text>("name", "<b>" + jp.data().jpName + "</b>",
                                              TextStyle{28, Color::rgb(0xFFD54F), true});
        name.setSize({140, 60});
        name.setPosition({-130, 0});
        auto& amount =
            panel.emplaceChild<Text>("amount", text::formatNumber(jp.Amount(), jp.data().coinsFormat),
                                     TextStyle{38, Color::rgb(0xFFFFFF), true});
        amount.setSize({260, 60});
        amount.setPosition({60, 0});
        Text* shown = &amount;
        const std::string format = jp.data().coinsFormat;
        jp.ChangeEvent = [shown, format](std::int64_t value) {
            shown->setText(text::formatNumber(value, format));
        };
        jackpotTexts_.push_back(&amount);
        jackpotPanels_.push_back(&panel);
    }
}

void MachineScreen::buildHold(Node& layer) {
    HoldFeature* hold = machine_->hold();
    if (hold == nullptr) return;
    const float y = grid_.center.y + grid_.size().y / 2 + 32;
    for (int i = 0; i < grid_.reels && i < hold->Length(); ++i) {
        auto& button = layer.emplaceChild<Button>("hold" + std::to_string(i));
        button.setPosition({grid_.reelX(i), y});
        button.setSize({160, 46});
        button.setZOrder(4);
        auto& label = button.emplaceChild<Text>("label", "HOLD", TextStyle{28, Color::rgb(0xFFFFFF), true});
        label.setSize({160, 46});
        button.setOnClick([this, hold, i] {
            if (controls_->activity().others) hold->click(i, !hold->isPressed(i));
        });
        holdButtons_.push_back(&button);
    }
}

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

void MachineScreen::leave() {
    if (left_) return;
    left_ = true;
    closeInfo();
    if (machine_) machine_->leave();
    owner_.endAll();
    stopSound("reel_spin");
    if (auto fn = onLeave_) fn();
}

bool MachineScreen::onBackPress() {
    // The back key first puts the slide-out menu away.
    if (menus_ && menus_->menuOpen()) {
        menus_->closeMenu();
        return false;
    }
    leave();
    return true;
}

void MachineScreen::clickSpin() {
    machine_->spinButton().pointerDown();
    machine_->spinButton().pointerUp();
}

bool MachineScreen::onKeyPress(Key key) {
    if (key != Key::Space || !built_ || left_ || !panel_.spinButton->enabled()) return false;
    // Only what a tap on the spin button would reach: not under a popup, a tutorial or a fade.
    const Stage* on = Stage::of(*this);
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
                    last = std::int64_t{controls_->LineBet()}]() mutable {
        if (alive) last = controls->LineBet();
        return last;
    };
    // Scatters pay per total bet, so the pay table shows them for the lines played.
    auto lines = [alive = handle(), controls = controls_, last = controls_->SelectedLinesCount()]() mutable {
        if (alive) last = controls->SelectedLinesCount();
        return last;
    };
    PopupMachineInfo* popup =
        showPopupMachineInfo(controller_->machine(), std::move(lineBet), reelsTurning(), std::move(lines));
    if (popup != nullptr) info_ = popup->handle();
    return popup;
}

void MachineScreen::closeInfo() {
    auto* popup = static_cast<PopupMachineInfo*>(info_.get());
    if (popup != nullptr && popup->state() == Popup::State::Open) popup->close();
    info_ = {};
}

void MachineScreen::refreshPanel() {
    if (!controls_ || panel_.bet == nullptr) return;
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
    for (std::size_t i = 0; i < lineButtons_.size(); ++i) {
        Button* b = lineButtons_[i];
        b->setEnabled(a.others);
        const bool selected = static_cast<int>(i) < controls_->SelectedLinesCount();
        const Color colour = payLineColor(lines_[i]->number());
        b->setBackground(Fill{selected ? colour : Color::rgb(0x263238), selected ? colour : Color::rgb(0x102027),
                              b->size().x / 2, 2, selected ? Color::rgb(0xFFFFFF) : Color::rgb(0x607D8B)});
    }
    panel_.autoButton->setEnabled(a.autoSpin || (controls_->Auto() && a.spin));
    set(panel_.autoLabel, controls_->Auto() ? "STOP" : "AUTO");
    panel_.autoButton->setBackground(Fill{controls_->Auto() ? Color::rgb(0xFF7043) : Color::rgb(0x5C6BC0),
                                          controls_->Auto() ? Color::rgb(0xBF360C) : Color::rgb(0x283593), 45,
                                          4, Color::rgb(0xFFFFFF)});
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
        for (int i = 0; i < reels_->count(); ++i) {
            const bool turning = reels_->reel(i).turning();
            if (wasTurning_[static_cast<std::size_t>(i)] && !turning) {
                if (SoundManager* sound = SoundManager::instance()) sound->playReelStop();
            }
            wasTurning_[static_cast<std::size_t>(i)] = turning;
        }
    }
    refreshPanel();
    Node::update(dt);
}

void MachineScreen::spinReels(std::span<const int> stops, std::span<const bool> held, bool endless,
                              std::function<void()> landed) {
    stopWinEffects();
    clearExpandingWilds();
    landed_ = std::move(landed);
    const auto done = [this] { reelsLanded(); };
    if (endless) {
        reels_->RotateSlotsEndless(stops, held, done);
    } else {
        reels_->RotateSlots(stops, held, done);
    }
    for (int i = 0; i < reels_->count(); ++i)
        wasTurning_[static_cast<std::size_t>(i)] = reels_->reel(i).turning();
}

void MachineScreen::stopReels() {
    reels_->StopSlot();
}

void MachineScreen::reelsLanded() {
    placeExpandingWilds();
    if (auto fn = std::exchange(landed_, nullptr)) fn();
}

void MachineScreen::placeExpandingWilds() {
    const Machine& machine = controller_->machine();
    if (machine.wildFeature != WildFeatureKind::Expanding || !machine.useWild) return;
    const Window window = reels_->window();
    for (int r = 0; r < window.reels; ++r) {
        bool wild = false;
        for (int c = 0; c < window.rows[static_cast<std::size_t>(r)]; ++c)
            wild = wild || window.at(r, c) == machine.wild_id;
        if (!wild) continue;
        for (int c = 0; c < window.rows[static_cast<std::size_t>(r)]; ++c) {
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
        tweens().to(overlay.owner(), 0.0f, 1.0f, kExpandSeconds, Ease::OutBounce,
                    [&overlay](float s) { overlay.setScale(s); });
        wildOverlays_.push_back(&overlay);
        overlayOfReel_.resize(static_cast<std::size_t>(window.reels), nullptr);
        overlayOfReel_[static_cast<std::size_t>(r)] = &overlay;
    }
}

void MachineScreen::pulseWildOverlay(int reel) {
    if (reel < 0 || reel >= static_cast<int>(overlayOfReel_.size())) return;
    Node* overlay = overlayOfReel_[static_cast<std::size_t>(reel)];
    if (overlay == nullptr || tweens().isTweening(overlay->name() + "_pulse")) return;
    // After the overlay has grown in; a pulse started earlier would fight its growth.
    if (overlay->scale().x < 0.999f) return;
    tweens()
        .to(overlay->owner(), 1.0f, 1.06f, ReelView::kScaleHalf, Ease::InSine,
            [overlay](float v) { overlay->setScale(v); })
        .loops(2 * ReelView::kEffectCount, LoopType::Yoyo)
        .id(overlay->name() + "_pulse");
}

void MachineScreen::clearExpandingWilds() {
    for (Node* overlay : wildOverlays_) {
        tweens()
            .to(overlay->owner(), overlay->scale().x, 0.0f, 0.3, Ease::Linear,
                [overlay](float s) { overlay->setScale(s); })
            .onComplete([overlay] { overlay->destroy(); });
    }
    wildOverlays_.clear();
    overlayOfReel_.clear();
    for (ReelView* view : reelViews_) {
        for (int c = 0; c < view->windowSize(); ++c) view->setCellHidden(c, false);
    }
}

void MachineScreen::showSelectedLines(int count, bool burn) {
    // A machine that pays every way across the reels (243 lines) has no lines worth drawing at once.
    if (winShow_->running() || reelsTurning() || lines_.size() > kMaxSelectionLines) return;
    selectionOwner_.endAll();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const bool selected = static_cast<int>(i) < count;
        lines_[i]->setFlashing(false);
        lines_[i]->setLineVisible(selected);
        lines_[i]->setBurn(selected && burn);
    }
    scheduler().after(selectionOwner_, kSelectionSeconds, [this] { hidePayLines(); });
}

void MachineScreen::hidePayLines() {
    selectionOwner_.endAll();
    for (PayLineView* line : lines_) {
        line->setFlashing(false);
        line->setBurn(false);
        line->setLineVisible(false);
    }
}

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
    winShow_->setLineWinShowTime(controller_->lineWinShowTime);
    winShow_->showContinuous(win, sequenced, maxSeconds, std::move(firstPass));
}

void MachineScreen::stopWinEffects() {
    winShow_->cancel();
    for (ReelView* view : reelViews_) view->cancelWinEffects();
    hidePayLines();
    for (std::size_t i = 0; i < jackpotPanels_.size(); ++i) closeJackpotWin(static_cast<int>(i));
}

void MachineScreen::showJackpotWin(int index, std::int64_t amount) {
    if (index < 0 || index >= static_cast<int>(machine_->jackpots().size())) return;
    Node* panel = jackpotPanels_[static_cast<std::size_t>(index)];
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
    panel->setScale(1.0f);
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
    messageOwner_.endAll();
    scheduler().after(messageOwner_, seconds, [this] {
        messageBox_->setVisible(false);
        message_.clear();
    });
}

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
    if (SoundManager::instance() != nullptr) reelScroll_->stop();
    reelScroll_ = nullptr;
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
    UICoinDirector::registerWidget();
    UILevelDirector::registerWidget();
    scenes().add("Game", [toLobby, services]() -> std::unique_ptr<Node> {
        auto screen =
            std::make_unique<MachineScreen>(selected(), toLobby, services ? services() : SpinServices{});
        if (!screen->ready()) return nullptr;
        return screen;
    });
}

}  // namespace slots
