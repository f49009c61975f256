#pragma once

#include <vector>

#include "platform/core/tweens.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;
class Text;

enum class RouletteStatus { AnimIn = 0, Ready = 1, Spinning = 2, EndSpin = 3 };

// One sector of the wheel and the prize it shows.
struct LuckyWheelItem {
    int coinsReward = 0;  // coins, or the PayPal (-1) or Amazon (-2) code
    Node* root = nullptr;
    Text* text = nullptr;
    Node* iconPP = nullptr;
    Node* iconAM = nullptr;

    void setReward(int code);
};

// The twelve-sector prize wheel: free spins (daily ones and extra keys) or one more for a rewarded
// ad; after every prize the wheel is refilled with shuffled prizes.
class PopupWheelBonus : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupWheelBonus";
    // Seconds the won total and the coin balance take to count a coin prize in.
    static constexpr double kCoinCount = 1.0;
    // The opening sound comes this far into the opening, the snap's this far into the snap.
    static constexpr double kOpenSoundDelay = 0.5;
    static constexpr float kBoardScale = 1.4f;  // the board's size once it has grown in
    static constexpr double kSnapSoundDelay = 0.5;
    // The turn of a prize's text in a sector at `degrees` (clockwise from the pointer): along the
    // radius and never upside down.
    [[nodiscard]] static float sectorTextRotation(float degrees);

    explicit PopupWheelBonus(std::string name = {});

    // Starts a fresh wheel; called each time the popup is shown.
    void onShown();

    void onClickButtonSpinFree();
    void onClickButtonSpinAd();
    bool onBackPress() override;
    // From the spin until its prize is paid; the wheel cannot be closed then.
    [[nodiscard]] bool spinInFlight() const;

    [[nodiscard]] RouletteStatus status() const { return status_; }
    [[nodiscard]] int totalWonCoins() const { return totalWonCoins_; }
    [[nodiscard]] int spinLeft() const { return spinLeft_; }
    [[nodiscard]] float wheelAngle() const { return wheelAngle_; }
    [[nodiscard]] const std::vector<LuckyWheelItem>& listItem() const { return listItem_; }
    [[nodiscard]] Text& spinLeftText() const { return *textSpinLeft_; }
    [[nodiscard]] Text& totalText() const { return *textTotal_; }
    [[nodiscard]] ItemNode& spinNode() const { return *spinNode_; }
    // The sector the last spin came to rest on (-1 before the first).
    [[nodiscard]] int landedSector() const { return landedSector_; }

    // Free spins left: today's daily spins and the extra keys.
    [[nodiscard]] static int freeSpinsLeft();

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

  private:
    void updateSpinLeft();
    void fillWheel();
    void updateStatus();
    void spin();
    void settle();
    void presentPrize(int sector);
    void restart();
    void setAngle(float angle);
    void setIdleEffects(bool on);

    std::vector<LuckyWheelItem> listItem_;
    RouletteStatus status_ = RouletteStatus::AnimIn;
    int totalWonCoins_ = 0;
    int spinLeft_ = 0;
    float wheelAngle_ = 0;
    int landedSector_ = -1;
    TweenHandle spinTween_;

    Node* board_ = nullptr;
    Node* wheel_ = nullptr;
    Text* textSpinLeft_ = nullptr;
    Text* textTotal_ = nullptr;
    ItemNode* spinNode_ = nullptr;
    Node* fxOpen_ = nullptr;
    Node* fxIdle_ = nullptr;
    Node* fxSpin_ = nullptr;
    Node* fxPrize_ = nullptr;
    Owner wheelOwner_;
    // Keeps the free-spin count true while the popup is open: midnight brings the day's spins back.
    Owner spinWatch_;
};

// Opens the bonus wheel on the global overlay; null when it cannot be shown.
PopupWheelBonus* showPopupWheelBonus();

}  // namespace slots
