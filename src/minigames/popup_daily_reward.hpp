#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/scheduler.hpp"
#include "progress/currency.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;
class ProgressBar;
class Text;

// The 7-day sign-in and today's online-time rewards in one popup. With cash on, sign-ins pay PayPal
// cash and online rewards Amazon cash; otherwise both pay coins.
class PopupDailyReward : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupDailyReward";

    explicit PopupDailyReward(std::string name = {});

    // Builds both groups from the stored progress; called each time the popup is shown.
    void refresh();
    void refreshSignGroup();
    void refreshOnlineGroup();

    void onClickButtonSignDailyReward();
    void onClickButtonSigned();
    void onClickButtonClaimOnlineReward();

    struct Row {
        Node* root = nullptr;
        Text* title = nullptr;
        Text* amount = nullptr;
        Node* cashIcon = nullptr;
        Node* claimedMark = nullptr;
    };
    [[nodiscard]] const std::vector<Row>& signRows() const { return signRows_; }
    [[nodiscard]] const std::vector<Row>& onlineRows() const { return onlineRows_; }
    [[nodiscard]] ItemNode& signButton() const { return *signState_; }
    [[nodiscard]] Button& claimButton() const { return *buttonClaim_; }
    [[nodiscard]] Node& allClaimedButton() const { return *buttonAllClaimed_; }
    [[nodiscard]] ProgressBar& onlineBar() const { return *onlineBar_; }
    [[nodiscard]] Text& onlineTimeText() const { return *onlineTime_; }
    [[nodiscard]] bool countdownRunning() const { return scheduler().pending(countdown_); }

    // "00:00" below zero, else minutes of the hour and seconds.
    [[nodiscard]] static std::string timeText(std::int64_t seconds);

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

  private:
    Row makeRow(Node& parent, int index, float x, float y, Currency cash);
    void stopCountdown();

    std::vector<Row> signRows_;
    std::vector<Row> onlineRows_;
    Node* signParent_ = nullptr;
    Node* onlineParent_ = nullptr;
    ItemNode* signState_ = nullptr;
    Button* buttonSign_ = nullptr;
    Button* buttonSigned_ = nullptr;
    Button* buttonClaim_ = nullptr;
    Node* buttonAllClaimed_ = nullptr;
    ProgressBar* onlineBar_ = nullptr;
    Text* onlineTime_ = nullptr;
    TaskId countdown_ = 0;
    std::int64_t timeLeft_ = 0;
    Owner popupOwner_;
    // A new day while the popup is open brings a sign-in and the online rewards back.
    int shownDay_ = 0;
    TaskId dayWatch_ = 0;
};

// Opens the daily reward popup on the global overlay; null when it cannot be shown.
PopupDailyReward* showPopupDailyReward();

}  // namespace slots
