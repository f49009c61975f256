#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "minigames/mini_game_gates.hpp"
#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/bus_events.hpp"
#include "shell/event_manager.hpp"
#include "spin/theme_helper.hpp"

namespace slots {

class Button;
class ItemNode;
class ItemText;
class Text;

// One theme of the lobby's list: its play button while the player may open it, its locked look
// with the level it needs otherwise.
class ThemeRow {
  public:
    static constexpr const char* kLockedFormat = "Lv. {0}";
    static constexpr const char* kUnlockToast = "Unlock at level {0}";

    ThemeRow(Node& root, std::function<void(int sceneIndex)> onSelect);

    void setIndex(int index);
    void onClick();
    // Shows the play button or the locked look as the player's level stands now.
    void refresh();

    [[nodiscard]] Node& root() const { return root_; }
    [[nodiscard]] const ThemeInfo& themeInfo() const { return themeInfo_; }
    [[nodiscard]] ItemNode* nodeButtonPlayLockedLevel() const { return state_; }
    [[nodiscard]] Text* textLockedByLevel() const { return lockedText_; }

  private:
    Node& root_;
    ItemNode* state_ = nullptr;
    Text* lockedText_ = nullptr;
    ThemeInfo themeInfo_;
    std::function<void(int)> onSelect_;
};

// The lobby's bottom bar: its buttons spread evenly over the bar, the phone-prize button among them
// only while the prize program runs and cash is on.
class LobbyBottomAligner {
  public:
    static constexpr float kMarginWithPhone = 0.08f;
    static constexpr float kMarginWithoutPhone = 0.1f;
    static constexpr int kPhonePrizeDays = 30;

    LobbyBottomAligner(Node& bar, Button* buttonIphone, std::vector<Node*> listAllButton);

    void layout(bool cashEnabled);

    [[nodiscard]] const std::vector<Node*>& listAllButton() const { return list_; }
    // Horizontal anchor of each listed button, 0 at the bar's left edge, 1 at its right.
    [[nodiscard]] const std::vector<float>& anchors() const { return anchors_; }
    [[nodiscard]] Button* buttonIphone() const { return buttonIphone_; }

  private:
    Node& bar_;
    Button* buttonIphone_;
    std::vector<Node*> all_;
    std::vector<Node*> list_;
    std::vector<float> anchors_;
};

// What the lobby does outside itself; the defaults are the game's own, tests replace them.
struct LobbyHooks {
    // Opens a machine scene by its build index.
    std::function<void(int sceneIndex)> openScene;
    std::function<bool()> cashEnabled;
    std::function<void()> onQuit;
};

// The first screen after loading: the machine themes, the daily wheel countdown, the mini-game
// buttons with their badges, the bottom bar and the cash balances while cash is on.
class LobbyController : public Node,
                        public BackPressListener,
                        public Listener<RedeemStatusChangedEvent>,
                        public Listener<NotificationCountChangedEvent> {
  public:
    static constexpr const char* kTemplate = "Lobby";
    static constexpr double kTutorialDelay = 0.5;
    static constexpr const char* kWheelFormat = "{0:00}:{1:00}:{2:00}";
    static constexpr int kFirstThemeScene = 2;

    explicit LobbyController(LobbyHooks hooks = {});
    ~LobbyController() override;

    [[nodiscard]] static LobbyController* instance() { return instance_; }
    [[nodiscard]] bool ready() const { return built_; }

    void onSelectThemeToPlay(int sceneIndex);
    void onClickButtonSetting();

    [[nodiscard]] const std::vector<std::unique_ptr<ThemeRow>>& listTheme() const { return themes_; }
    [[nodiscard]] Text* textWheelTimeLeft() const { return wheelText_; }
    [[nodiscard]] ItemNode* nodeCurrencyUIRdm() const { return currencyRdm_; }
    [[nodiscard]] Node* layoutTutorialFirstGame() const { return tutorialArea_; }
    [[nodiscard]] LobbyBottomAligner* bottomBar() const { return bottomBar_.get(); }
    [[nodiscard]] ItemText* badge(MiniGameGates::Gate gate) const;
    [[nodiscard]] const std::vector<Button*>& buttons() const { return buttons_; }

    void update(float dt) override;
    bool onBackPress() override;
    void onEvent(const RedeemStatusChangedEvent& e) override;
    void onEvent(const NotificationCountChangedEvent& e) override;

  private:
    void start();
    void refreshCash();
    void refreshBadges();
    void startWheelCountdown();
    void showWheelTime(std::int64_t seconds);
    [[nodiscard]] bool cashEnabled() const;

    struct MetaButton {
        MiniGameGates::Gate gate;
        Button* button = nullptr;
        ItemText* badge = nullptr;
    };

    LobbyHooks hooks_;
    std::vector<std::unique_ptr<ThemeRow>> themes_;
    std::vector<MetaButton> meta_;
    std::vector<Button*> buttons_;
    std::unique_ptr<LobbyBottomAligner> bottomBar_;
    Text* wheelText_ = nullptr;
    ItemNode* currencyRdm_ = nullptr;
    Node* tutorialArea_ = nullptr;
    std::int64_t wheelSeconds_ = 0;
    int badgeDay_ = 0;
    bool built_ = false;
    bool started_ = false;
    static inline LobbyController* instance_ = nullptr;
    Owner wheelOwner_;
    Owner owner_;
};

// Sets the lobby's mini-game buttons to open what the game has, and registers the scene "Lobby".
// `onQuit` ends the game (the back key's quit dialog).
void registerLobbyScene(std::function<void()> onQuit);
// The lobby's pictures, decoded a group a frame while the screen fades to it (the canvas lets a
// screen's pictures go once another one has shown for a while).
void preloadLobbyPictures();

}  // namespace slots
