#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "minigames/mini_game_gates.hpp"
#include "shell/bus_events.hpp"
#include "shell/event_manager.hpp"

namespace slots {

class Button;
class GameMenuButtonBeh;
class IngameLeftPanel;
class ItemText;
class Node;

// The machine screen's two menus. The left panel carries the lobby's mini-game buttons with their
// badges; it slides in and out with its arrow and starts shown on screens of 16:9 or wider. The
// menu button in the top bar slides a menu down with the settings, the pay table and the way back
// to the lobby.
//
// The screen template marks them: "left_side/left_panel" (with "container" and "toggle/arrow") and
// "top_bar/menu" with "menu_area/menu_panel" and its open position "menu_area/menu_open". A missing
// part leaves that menu out.
class MachineMenus : public Listener<NotificationCountChangedEvent> {
  public:
    struct Actions {
        std::function<void()> payTable;
        std::function<void()> lobby;
    };

    // `screenAspect` is the window's width over its height.
    MachineMenus(Node& root, Actions actions, float screenAspect);
    ~MachineMenus() override;
    MachineMenus(const MachineMenus&) = delete;
    MachineMenus& operator=(const MachineMenus&) = delete;

    // While a spin runs the mini-games and the pay table wait.
    void setActive(bool active);
    // The slide-out menu goes back up, if it is down.
    void closeMenu();

    [[nodiscard]] IngameLeftPanel* leftPanel() const { return leftPanel_.get(); }
    [[nodiscard]] GameMenuButtonBeh* menu() const { return menu_.get(); }
    [[nodiscard]] bool menuOpen() const;

    void onEvent(const NotificationCountChangedEvent& e) override;

  private:
    struct MetaButton {
        MiniGameGates::Gate gate;
        Button* button = nullptr;
        ItemText* badge = nullptr;
    };

    void bindLeftPanel(Node& root, float screenAspect);
    void bindMenu(Node& root);
    void refreshBadges();

    Actions actions_;
    std::unique_ptr<IngameLeftPanel> leftPanel_;
    std::unique_ptr<GameMenuButtonBeh> menu_;
    std::vector<MetaButton> meta_;
    Button* payTable_ = nullptr;
};

}  // namespace slots
