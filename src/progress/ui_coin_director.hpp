#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/node.hpp"
#include "shell/instance_stack.hpp"

namespace slots {

class Text;

// The coin balance on screen: the balance text, the coin icon where flying coins land, and the two
// animations that follow a reward (coins flying into the icon, the text counting up). The balance
// itself is already credited when either starts; the widget only catches up with it.
class UICoinDirector : public Node {
  public:
    static constexpr double kCollectFxDuration = 1.0;
    static constexpr double kSpawnInterval = 0.05;
    static constexpr int kFlyingIcons = 30;
    static constexpr double kCountDelay = 1.0;
    static constexpr double kCountDuration = 1.5;
    static constexpr double kJumpDuration = 0.5;
    static constexpr double kIconLinger = 0.3;
    // Design units a jump of fxRadius 1 lifts an icon.
    static constexpr float kJumpUnit = 120;
    static constexpr const char* kWidgetType = "ui_coin_director";

    // A panel with the coin icon on its left and the balance text; `size` is the panel's.
    explicit UICoinDirector(std::string name = "coin_director", Vec2 size = {420, 90});
    ~UICoinDirector() override;

    void refresh();
    void showCollectingFx(Vec2 worldPos, std::int64_t amount, std::function<void()> onComplete);
    void raiseUpCoinText(std::int64_t amount, double duration, std::function<void()> onComplete);

    [[nodiscard]] Text* textValueUI() const { return textValueUI_; }
    [[nodiscard]] Node* iconCoin() const { return iconCoin_; }
    // The icons currently flying, for the screen and for tests.
    [[nodiscard]] int flyingIcons() const;

    float fxRadius = 1;

    // Registers the widget type so screen templates can place a balance with "type": "ui_coin_director".
    static void registerWidget();

    void update(float dt) override;

  private:
    void countText(std::int64_t amount, double delay, double duration, std::function<void()> onComplete);
    void spawnIcon(Vec2 localPos);

    Text* textValueUI_ = nullptr;
    Node* iconCoin_ = nullptr;
    Node* fxLayer_ = nullptr;
    bool listed_ = false;
    InstanceStack<UICoinDirector>::Entry entry_{*this};
};

}  // namespace slots
