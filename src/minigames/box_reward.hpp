#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/popup.hpp"

namespace slots {

class Text;

enum class BoxReward : int { Scratch = 0, Plinko = 1, Stamp = 2, Wheel = 3, Coin = 4 };

struct BoxRewardInfo {
    BoxReward rewardType = BoxReward::Coin;
    int rewardValue = 0;
};

class BoxRewardHelper {
public:
    // What a super box may burst into, each as likely as the others.
    [[nodiscard]] static const std::vector<BoxRewardInfo>& listBoxReward();
    // The box reward popup of a reward type ("PopupRewardPlinko"...).
    [[nodiscard]] static std::string_view getTypeReward(BoxReward type);

    // Opens the mini-game a box reward leads into and returns its popup; null when it has none or
    // it could not open. The mini-games install it.
    static inline std::function<Popup*(BoxReward type)> openPlayingPopup;
};

// A box reward: grants its plays the moment it is shown, closes itself after two seconds, and its
// button leads straight into the mini-game. The closed-callback runs once, after this popup has
// closed, or after the mini-game it opened has closed.
class PopupBoxReward : public Popup {
public:
    static constexpr double kAutoCloseDelay = 2.0;

    PopupBoxReward(std::string name, BoxReward type);

    virtual void setData(int value);
    void onClickButton();
    void setOnClosedCallback(std::function<void()> callback) { onClosedCallback_ = std::move(callback); }

    [[nodiscard]] BoxReward type() const { return type_; }
    [[nodiscard]] int value() const { return value_; }
    [[nodiscard]] Text& textValue() const { return *textValue_; }
    [[nodiscard]] bool isShownPlayingPopup() const { return isShownPlayingPopup_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;
    void disablePopup() override;

private:
    BoxReward type_;
    int value_ = 0;
    Text* textValue_ = nullptr;
    std::function<void()> onClosedCallback_;
    bool isShownPlayingPopup_ = false;
};

class PopupRewardScratch final : public PopupBoxReward {
public:
    static constexpr const char* kTypeName = "PopupRewardScratch";
    PopupRewardScratch() : PopupBoxReward(kTypeName, BoxReward::Scratch) {}
};
class PopupRewardPlinko final : public PopupBoxReward {
public:
    static constexpr const char* kTypeName = "PopupRewardPlinko";
    PopupRewardPlinko() : PopupBoxReward(kTypeName, BoxReward::Plinko) {}
};
class PopupRewardStamp final : public PopupBoxReward {
public:
    static constexpr const char* kTypeName = "PopupRewardStamp";
    PopupRewardStamp() : PopupBoxReward(kTypeName, BoxReward::Stamp) {}
};
class PopupRewardWheel final : public PopupBoxReward {
public:
    static constexpr const char* kTypeName = "PopupRewardWheel";
    PopupRewardWheel() : PopupBoxReward(kTypeName, BoxReward::Wheel) {}
};
class PopupRewardCoin final : public PopupBoxReward {
public:
    static constexpr const char* kTypeName = "PopupRewardCoin";
    PopupRewardCoin() : PopupBoxReward(kTypeName, BoxReward::Coin) {}
};

// Opens the box reward popup named `identifier` with `value`; null (logged) for an unknown name or
// a missing template.
PopupBoxReward* showPopupBoxReward(std::string_view identifier, int value);

}  // namespace slots
