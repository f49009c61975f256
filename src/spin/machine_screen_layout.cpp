// MachineScreen, continued: the screen built from its template, its named parts bound and the reels,
// lines, jackpots and hold buttons laid out to the machine.
#include "spin/machine_screen.hpp"

#include <algorithm>
#include <utility>

#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/ui_template.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/device_metrics.hpp"
#include "shell/number_format.hpp"
#include "slot/jackpot.hpp"
#include "slot/pay_line_geometry.hpp"
#include "slot/pay_line_view.hpp"
#include "slot/reel_motion.hpp"
#include "slot/slot_controller.hpp"
#include "slot/wild_features.hpp"
#include "spin/auto_spin_selector.hpp"
#include "spin/celebrations.hpp"
#include "spin/machine_menus.hpp"
#include "spin/mini_game_progress_bar.hpp"
#include "spin/playable_machine.hpp"
#include "spin/popup_shop_coin.hpp"
#include "spin/reel_view.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"

namespace slots {

namespace {

// A button that reports its press and release, as the spin buttons need them (a long press is
// timed by the spin button's own logic, not by the stage).
class PressButton : public Button {
  public:
    // `up` is told whether the pointer was still over the button when released. Either callback
    // may be empty.
    PressButton(std::string name, std::function<void()> down, std::function<void(bool inside)> up)
        : Button(std::move(name)), down_(std::move(down)), up_(std::move(up)) {}
    // The base button handles the event first, then the callback runs if the button is enabled.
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

// The look of one machine. `top` and `bottom` become the two ends of the gradient on the
// template's root panel.
struct Theme {
    Color top;
    Color bottom;
    Color frame;
    std::string title;
};

// Chosen by the ID inside the machine's data, not by its file name. An ID without a branch gets
// the last theme, so a new machine needs a branch here to have its own title and colours.
Theme themeOf(const std::string& machineID) {
    if (machineID == kMachineIdChina)
        return {Color::rgb(0xB71C1C), Color::rgb(0x3E0A0A), Color::rgb(0xFFD54F), "Chinese Festival"};
    if (machineID == kMachineIdOlympic)
        return {Color::rgb(0x1565C0), Color::rgb(0x061A3A), Color::rgb(0xFFFFFF), "Olympic Glory"};
    if (machineID == "lucky_spin")
        return {Color::rgb(0x2FA35A), Color::rgb(0x0F4D2B), Color::rgb(0xFFC93C), "Lucky Spin"};
    return {Color::rgb(0x4A148C), Color::rgb(0x12042A), Color::rgb(0xB388FF), "Mysterious Night"};
}

}  // namespace

// Binds the template's parts first, then sizes the grid to the machine, then builds the layers
// that depend on the grid. The reel views are not made here: they need reels_, which the
// constructor sets after opening the machine. Returns false when the template doesn't load or the
// binder reports a failure.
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
        {"panel/bet_minus", [this] { controls_->lineBetMinusClick(); }},
        {"panel/bet_plus", [this] { controls_->lineBetPlusClick(); }},
        {"panel/lines_minus", [this] { controls_->linesMinusClick(); }},
        {"panel/lines_plus", [this] { controls_->linesPlusClick(); }},
        {"panel/max_bet",
         [this] {
             controls_->maxBetClick();
             if (SoundManager* sound = SoundManager::instance()) sound->playMaxBet();
         }},
        {"top_bar/add_wild", [this] { controller_->onClickButtonAddWild(); }},
        {"top_bar/shop", [] { showPopupShopCoin(); }},
    };
    for (const auto& b : buttons) {
        if (auto* button = binder.bind<Button>(b.path)) {
            button->setOnClick(b.action);
            // The buttons in `others` are switched on and off together by refreshPanel(). The back
            // button stays out, so the player can leave during a spin. The path is wrapped in a
            // string_view because comparing two char pointers would compare addresses.
            if (std::string_view(b.path) != "top_bar/back") panel_.others.push_back(button);
        }
    }
    // The info screen may be opened between any two spins, auto runs and free spins included.
    panel_.infoButton = binder.bind<Button>("panel/info");
    if (panel_.infoButton != nullptr) panel_.infoButton->setOnClick([this] { openInfo(); });
    // The code below uses the bound parts without testing each one, so a template with a missing
    // part must stop here.
    if (!binder.ok()) return false;
    // The lucky spin takes no bet from the player, so it has no bet, line, max-bet or auto buttons; a
    // machine whose reels show no wild has no booster to place one.
    if (machine.isMiniGame) {
        // The buttons are hidden and not removed, because refreshPanel() goes on setting their
        // state through the pointers in panel_.
        for (const char* path : {"panel/bet_minus", "panel/bet_plus", "panel/lines_minus", "panel/lines_plus",
                                 "panel/max_bet", "panel/auto"}) {
            if (Node* button = root.findPath(path)) button->setVisible(false);
        }
    }
    if (Node* booster = root.findPath("top_bar/add_wild")) booster->setVisible(controller_->offersAddWild());
    // Made for the mini-game machine too, with false as its last argument, since refreshPanel()
    // calls refresh() on it without a test.
    autoSpins_ = std::make_unique<AutoSpinSelector>(
        *controls_, AutoSpinSelector::Nodes{*autoPicker, *autoMinus, *autoPlus, *autoValue, *autoGroup, *autoGroupText},
        !machine.isMiniGame);
    if (machine.isMiniGame) {
        // The lucky spin shows what the visit won where the mini-game panel would be, fills no super
        // box and has no menu of its own.
        superBox->setVisible(false);
        // superBox_ and menus_ stay null in this branch, and refreshPanel() tests both before use.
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
        // Starts from the template's own fill, so everything but the two gradient colours is kept.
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
    // Below zero, so that the picture is drawn behind the template's other parts.
    backdrop.setZOrder(-1);
    auto& framePicture = frame->addChild(std::make_unique<Image>("picture", art + "reel_frame"));
    // The picture reaches 28 past the frame on each side. It is sized again further down, once the
    // grid is known.
    framePicture.setSize(frame->size() + Vec2{56, 56});
    // The 64 wide edges keep their size while the middle stretches, so the corners aren't
    // distorted when the frame is fitted to the reels.
    framePicture.setNineSlice(NineSlice{64, 64, 64, 64});
    frameFill.borderWidth = 0;
    frame->setFill(frameFill);
    // Null if the template's button has no such label; refreshPanel() then skips the text.
    panel_.autoLabel = dynamic_cast<Text*>(panel_.autoButton->child("label"));
    panel_.autoButton->setOnClick([this] {
        // During an auto run the button stops it, as the spin button does, whatever the run is at.
        if (controls_->isAutoMode()) {
            clickSpin();
            return;
        }
        // The tap is passed on as a press and a release straight after it.
        machine_->autoSpinButton().pointerDown();
        machine_->autoSpinButton().pointerUp();
    });

    // Press and release are passed on separately, so the spin button's logic can time how long it
    // is held. A release outside the button goes to pointerExit() and not to pointerUp().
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
    // refreshPanel() finds this text by the name "caption", so the two must match. It shows the
    // spin button's own label, while the larger text above shows the controls' spin text.
    auto& caption = spin.emplaceChild<Text>("caption", "", TextStyle{22, Color::rgb(0xE8F5E9), false});
    caption.setSize({spinSlot->size().x, 30});
    caption.setPosition({0, 38});
    panel_.spinButton = &spin;
    panel_.spin = &label;

    grid_.reels = machine.reelsCount();
    grid_.rows = 0;
    // The tallest reel sets the number of rows: windows of 3, 4 and 3 cells give 4.
    for (const Reel& r : machine.reels) grid_.rows = std::max(grid_.rows, r.windowSize);
    // Cells are at most 236 by 196 and the whole grid at most 1180 by 588. Five reels fill the
    // width exactly, three keep 236 and leave the rest free, and four rows shrink the cell to 147
    // high. The max with 1 avoids a division by zero.
    grid_.cell = {std::min(236.0f, 1180.0f / static_cast<float>(std::max(1, grid_.reels))),
                  std::min(196.0f, 588.0f / static_cast<float>(std::max(1, grid_.rows)))};
    // The frame hugs the reels: three reels get a narrower frame than five.
    frame->setSize(grid_.size() + Vec2{40, 40});
    // The same 28 on each side as before: a grid of 1180 by 588 has a frame of 1220 by 628 and a
    // picture of 1276 by 684.
    if (Node* picture = frame->child("picture")) picture->setSize(grid_.size() + Vec2{96, 96});

    auto& window = emplaceChild<Node>("reels");
    window.setAnchor({0.5f, 0.5f});
    window.setPosition(grid_.center);
    window.setSize(grid_.size());
    // Tiles that pass the top or bottom edge of the window while a reel turns are cut off there.
    window.setClipsChildren(true);
    // A reel turning until the player stops it also stops at a tap on the reels.
    window.setInteractive(true);
    // Counts only while the reels turn, on a machine with the manual stop, and when the spin
    // button would take a tap as well.
    window.setOnTap([this] {
        if (reelsTurning() && controls_->useManualStop() && controls_->activity().spin) clickSpin();
    });
    reelsLayer_ = &window;
    auto& lines = emplaceChild<Node>("lines");
    // With the anchor at the top left, the line points from grid_ can be used as they are, in
    // screen space.
    lines.setAnchor({0, 0});
    linesLayer_ = &lines;
    // Needs the finished grid, and has to run before buildLineButtons(), which reads lines_.
    buildLines(lines);
    if (!machine.isMiniGame) buildLineButtons(*this);
    auto& fx = emplaceChild<Node>("fx");
    fx.setAnchor({0, 0});
    fxLayer_ = &fx;
    buildJackpots(*jackpotRow);
    buildHold(*this);
    // The message window and the overlay-like parts of the template stay above the reels.
    root.setZOrder(0);
    // The order from back to front is template, reels, lines, effects; the line and hold buttons
    // are at 4 and the message at 10.
    window.setZOrder(1);
    lines.setZOrder(2);
    fx.setZOrder(3);
    if (Node* top = root.child("panel")) top->setZOrder(1);
    messageBox_->setVisible(false);
    // The reels and lines are screen children; the template's message must still draw above them.
    if (auto moved = root.detachChild(*messageBox_)) {
        // Only the parent changes, so messageBox_ and messageText_ still point to the same nodes.
        // The position is set anew because it now counts from the screen; it equals the grid's
        // default centre.
        Node& message = addChild(std::move(moved));
        message.setPosition({960, 545});
        message.setZOrder(10);
    }
    return true;
}

// Runs once, after the machine has opened. The views are appended, so a second call would add a
// second set. The window owns them, and reelViews_ only points to them.
void MachineScreen::buildReels(Node& window) {
    wasTurning_.assign(static_cast<std::size_t>(grid_.reels), false);
    const Vec2 size = grid_.size();
    for (int i = 0; i < grid_.reels; ++i) {
        auto& view = window.addChild(
            std::make_unique<ReelView>(controller_->machine(), i, reels_->reel(i), grid_.cell));
        // reelX() is in screen space while the window's children count from its centre, so the
        // centre is subtracted. With five reels of 236, reel 0 lands at 488 - 960 = -472.
        view.setPosition({grid_.reelX(i) - grid_.center.x, 0});
        view.setSize({grid_.cell.x, grid_.cell.y * static_cast<float>(view.windowSize())});
        static_cast<void>(size);
        reelViews_.push_back(&view);
    }
}

// lines_ follows the order of the machine's list, so an index into it is a place in that list and
// not the line's printed number.
void MachineScreen::buildLines(Node& layer) {
    const Machine& machine = controller_->machine();
    for (std::size_t i = 0; i < machine.lines.size(); ++i) {
        const LineDef& def = machine.lines[i];
        const auto center = [this](int reel, int cell) { return grid_.cellCenter(reel, cell); };
        const std::vector<Vec2> cells = payLinePoints(def, grid_.reels, center);
        // This path is made with an extra half cell width and is the one drawn. The win text is
        // placed from the plain path above.
        const std::vector<Vec2> points = payLinePoints(def, grid_.reels, center, grid_.cell.x * 0.5f);
        const int number = def.number > 0 ? def.number : static_cast<int>(i) + 1;
        auto& view = layer.addChild(std::make_unique<PayLineView>(
            number, points, lineWinTextPosition(cells), payLineColor(number), payLineStyle(number)));
        lines_.push_back(&view);
    }
}

void MachineScreen::buildLineButtons(Node& layer) {
    const std::size_t count = lines_.size();
    // Without lines, or with more than fifty, there are no number buttons, and the loop over them
    // in refreshPanel() does nothing.
    if (count == 0 || count > kMaxSelectionLines) return;
    // Line numbers down both sides of the reels, the first half on the left; a tap plays lines 1 to
    // that number.
    const std::size_t left = (count + 1) / 2;
    const Vec2 size = grid_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // With 25 lines `left` is 13, so index 12 is the last on the left and index 13 is row 0 on
        // the right.
        const bool onLeft = i < left;
        const std::size_t row = onLeft ? i : i - left;
        // Taken from the button's own side, so it is at least 1 even when a single line leaves the
        // right side empty, and the division below is sound.
        const std::size_t rows = onLeft ? left : count - left;
        const float pitch = size.y / static_cast<float>(rows);
        // Keeps a gap of at least 4 between buttons. Thirteen rows over 588 give a pitch of about
        // 45 and the full 38, while 25 rows give 23.5 and a button of 19.5.
        const float side = std::min(38.0f, pitch - 4.0f);
        const int number = lines_[i]->number();
        auto& button = layer.emplaceChild<Button>("line" + std::to_string(number));
        button.setSize({side, side});
        // The button's centre lies 24 outside the grid's edge. A grid 1180 wide puts the columns
        // at 346 and 1574.
        button.setPosition({grid_.center.x + (onLeft ? -1.0f : 1.0f) * (size.x / 2 + 24),
                            grid_.center.y - size.y / 2 + (static_cast<float>(row) + 0.5f) * pitch});
        button.setZOrder(4);
        auto& label = button.emplaceChild<Text>("label", "<b>" + std::to_string(number) + "</b>",
                                                TextStyle{side * 0.55f, Color::rgb(0xFFFFFF), true});
        label.setSize({side, side});
        button.setOnClick([this, number] {
            // The enabled state is refreshed once a frame, so the click asks the controls again in
            // case it changed since.
            if (controls_->activity().others) controls_->setSelectedLinesCount(number, true);
        });
        // Added in the order of lines_, since refreshPanel() uses one index for both lists.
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
        // Spreads the panels evenly around the row's centre, 460 apart, which leaves 40 between
        // them. Two stand at -230 and 230, three at -460, 0 and 460.
        panel.setPosition({(static_cast<float>(i) - (count - 1) / 2) * 460, 0});
        auto& name = panel.emplaceChild<Text>("name", "<b>" + jp.data().jpName + "</b>",
                                              TextStyle{28, Color::rgb(0xFFD54F), true});
        name.setSize({140, 60});
        name.setPosition({-130, 0});
        auto& amount =
            panel.emplaceChild<Text>("amount", text::formatNumber(jp.amount(), jp.data().coinsFormat),
                                     TextStyle{38, Color::rgb(0xFFFFFF), true});
        amount.setSize({260, 60});
        amount.setPosition({60, 0});
        Text* shown = &amount;
        const std::string format = jp.data().coinsFormat;
        // The handler keeps a bare pointer to the text, so the jackpot must not report after the
        // text is gone. The screen's destructor sees to that by destroying the machine while the
        // child nodes still exist. The format is copied into the handler.
        jp.changeEvent = [shown, format](std::int64_t value) {
            shown->setText(text::formatNumber(value, format));
        };
        jackpotTexts_.push_back(&amount);
        jackpotPanels_.push_back(&panel);
    }
}

void MachineScreen::buildHold(Node& layer) {
    HoldFeature* hold = machine_->hold();
    if (hold == nullptr) return;
    // The buttons' centres are 32 below the grid: with three rows of 196 that is 545 + 294 + 32 =
    // 871.
    const float y = grid_.center.y + grid_.size().y / 2 + 32;
    // Stops at the shorter of the two counts, so each button has both a reel and a hold entry.
    for (int i = 0; i < grid_.reels && i < hold->length(); ++i) {
        auto& button = layer.emplaceChild<Button>("hold" + std::to_string(i));
        button.setPosition({grid_.reelX(i), y});
        button.setSize({160, 46});
        button.setZOrder(4);
        auto& label = button.emplaceChild<Text>("label", "HOLD", TextStyle{28, Color::rgb(0xFFFFFF), true});
        label.setSize({160, 46});
        button.setOnClick([this, hold, i] {
            // Each tap asks for the opposite of the reel's present state. The colour isn't changed
            // here; refreshPanel() reads it from isPressed() on the next frame.
            if (controls_->activity().others) hold->click(i, !hold->isPressed(i));
        });
        // The place in the list is the reel's index, which refreshPanel() passes to isPressed().
        holdButtons_.push_back(&button);
    }
}

}  // namespace slots
