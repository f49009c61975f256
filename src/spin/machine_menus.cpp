/*
 * Wires the buttons of a machine screen's left panel and menu, and keeps the mini-game badges
 * current. The constructor binds both parts, fills the badges once and then listens for count
 * changes, which fill them again. A part whose nodes are missing stays unbound, and the later
 * calls allow for it.
 */
#include "spin/machine_menus.hpp"

#include "platform/scene/button.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/node.hpp"
#include "progress/popup_setting.hpp"
#include "spin/game_menu_button.hpp"
#include "spin/ingame_left_panel.hpp"

namespace slots {

namespace {

using PanelGate = MiniGameGates::Gate;

// Each name must match a child of the panel's container; one that isn't found there is skipped.
constexpr struct {
    PanelGate gate;
    const char* name;
} kPanelButtons[] = {
    {PanelGate::Wheel, "wheel"}, {PanelGate::LuckySpin, "lucky_spin"}, {PanelGate::Plinko, "plinko"}, {PanelGate::Scratch, "scratch"}};

}  // namespace

MachineMenus::MachineMenus(Node& root, Actions actions, float screenAspect) : actions_(std::move(actions)) {
    bindLeftPanel(root, screenAspect);
    bindMenu(root);
    refreshBadges();
    EventManager::addListener<NotificationCountChangedEvent>(*this);
}

MachineMenus::~MachineMenus() {
    EventManager::removeListener<NotificationCountChangedEvent>(*this);
}

void MachineMenus::bindLeftPanel(Node& root, float screenAspect) {
    Node* panel = root.findPath("left_side/left_panel");
    Node* container = panel != nullptr ? panel->child("container") : nullptr;
    auto* toggle = panel != nullptr ? dynamic_cast<Button*>(panel->child("toggle")) : nullptr;
    if (container == nullptr || toggle == nullptr) return;
    // Hidden, only the arrow's tab stays on screen, at the screen's left edge.
    const float hiddenPosX = -(panel->position().x + panel->parent()->position().x + root.size().x / 2) -
                             toggle->position().x + toggle->size().x / 2;
    // For a root 1000 wide, parent x -500, panel x 0 and a toggle at x 100, 40 wide, hiddenPosX is
    // -(0 - 500 + 500) - 100 + 20 = -80. The toggle's centre then lies 20 from the screen's left
    // edge, half its width.
    leftPanel_ = std::make_unique<IngameLeftPanel>(*panel, hiddenPosX, toggle->child("arrow"), *container,
                                                   Vec2{screenAspect, 1.0f});
    toggle->setOnClick([this] { leftPanel_->toggle(); });
    for (const auto& entry : kPanelButtons) {
        auto* button = dynamic_cast<Button*>(container->child(entry.name));
        if (button == nullptr) continue;
        button->setOnClick([gate = entry.gate] { MiniGameGates::enter(gate); });
        meta_.push_back({entry.gate, button, dynamic_cast<ItemText*>(button->child("badge"))});
    }
}

void MachineMenus::bindMenu(Node& root) {
    auto* button = dynamic_cast<Button*>(root.findPath("top_bar/menu"));
    Node* panel = root.findPath("menu_area/menu_panel");
    if (button == nullptr || panel == nullptr) return;
    menu_ = std::make_unique<GameMenuButtonBeh>(*button, panel, root.findPath("menu_area/menu_open"));
    const auto bind = [this, panel](const char* name, std::function<void()> action) -> Button* {
        auto* item = dynamic_cast<Button*>(panel->child(name));
        if (item == nullptr) return nullptr;
        item->setOnClick([this, action = std::move(action)] {
            // The menu shuts before the action runs, so a popup or scene change doesn't start with
            // it still open.
            closeMenu();
            if (action) action();
        });
        return item;
    };
    bind("settings", [] { (void)showPopupSetting(); });
    // Only this item's pointer is kept, because setActive has to switch it later.
    payTable_ = bind("pay_table", [this] {
        if (actions_.payTable) actions_.payTable();
    });
    bind("lobby", [this] {
        if (actions_.lobby) actions_.lobby();
    });
}

// start() is read as the closed state; with no menu bound the answer is false.
bool MachineMenus::menuOpen() const {
    return menu_ != nullptr && !menu_->start();
}

void MachineMenus::closeMenu() {
    // Closing goes through the same onClick as a press, so it is called only while the menu is
    // open.
    if (menuOpen()) menu_->onClick();
}

// Settings, lobby and the menu button itself are not touched and keep their state.
void MachineMenus::setActive(bool active) {
    for (const MetaButton& m : meta_) m.button->setEnabled(active);
    if (payTable_ != nullptr) payTable_->setEnabled(active);
}

void MachineMenus::refreshBadges() {
    for (const MetaButton& m : meta_) {
        if (m.badge != nullptr) m.badge->setCount(MiniGameGates::badge(m.gate));
    }
}

void MachineMenus::onEvent(const NotificationCountChangedEvent&) {
    refreshBadges();
}

}  // namespace slots
