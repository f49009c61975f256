#pragma once

#include <vector>

#include "platform/core/scheduler.hpp"

#include "shell/popup.hpp"

namespace slots {

class Button;
class WhoWithdrewTicker;
class Text;

// The three days of the mission side by side as tabs: each day's tasks with their progress, the
// current day's countdown, and the prize once all nine tasks are done. A missed day can be restored
// for a rewarded ad.
class Popup3DayMission : public Popup {
  public:
    static constexpr const char* kTypeName = "Popup3DayMission";

    explicit Popup3DayMission(std::string name = {});

    // Builds the groups and starts the countdown; called when the popup is shown.
    void onShown();
    void refreshGroups();

    void onClickGroupTask(int day);
    void onClickButtonWithdraw();
    void onClickButtonRedeem();
    void onClickButtonWithdrawUncompleted();

    struct Row {
        Text* description = nullptr;
        Text* progress = nullptr;
        Node* doneMark = nullptr;
    };
    struct Group {
        Node* root = nullptr;
        Button* tab = nullptr;
        Node* tabSelected = nullptr;
        Text* countdown = nullptr;
        Node* ended = nullptr;
        std::vector<Row> rows;
        bool complete = false;
    };
    [[nodiscard]] const std::vector<Group>& groups() const { return groups_; }
    [[nodiscard]] int selectedTab() const { return selected_; }
    [[nodiscard]] bool allComplete() const;
    [[nodiscard]] Button& withdrawButton() const { return *buttonWithdraw_; }
    [[nodiscard]] Button& redeemButton() const { return *buttonRedeem_; }
    [[nodiscard]] Button& uncompletedButton() const { return *buttonUncompleted_; }
    [[nodiscard]] WhoWithdrewTicker& ticker() const { return *ticker_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;
    void disablePopup() override;

  private:
    Group makeGroup(int day);
    void selectTab(int day);
    void tick();

    std::vector<Group> groups_;
    int selected_ = 0;
    bool prizeTaken_ = false;
    bool payCoinsOnClose_ = false;
    Node* groupParent_ = nullptr;
    Node* tickerParent_ = nullptr;
    Button* buttonWithdraw_ = nullptr;
    Button* buttonRedeem_ = nullptr;
    Button* buttonUncompleted_ = nullptr;
    Node* introRdm_ = nullptr;
    Node* introCoin_ = nullptr;
    WhoWithdrewTicker* ticker_ = nullptr;
    TaskId countdown_ = 0;
    Owner missionOwner_;
};

// Opens the mission popup on the global overlay; null when it cannot be shown.
Popup3DayMission* showPopup3DayMission();

}  // namespace slots
