#pragma once

#include <functional>
#include <string>

#include "platform/scene/node.hpp"
#include "shell/instance_stack.hpp"

namespace slots {

class ProgressBar;
class Text;

// The player's level on screen: "Lv. 7" and a bar of the progress towards the next level.
class UILevelDirector : public Node {
  public:
    static constexpr double kFillSeconds = 0.3;
    static constexpr double kWrapSeconds = 0.2;
    static constexpr const char* kWidgetType = "ui_level_director";

    explicit UILevelDirector(std::string name = "level_director", Vec2 size = {360, 90});

    void refresh();
    // Animates the bar to the current level: straight there, or, after a level-up, up to full, then
    // from empty to the new fraction. The text changes when the bar has reached the level's end.
    void smoothRefresh(std::function<void()> onComplete);

    [[nodiscard]] Text* textValueUI() const { return textValueUI_; }
    [[nodiscard]] ProgressBar* levelSlider() const { return levelSlider_; }

    std::string textPrefix = "Lv. ";

    static void registerWidget();

    void update(float dt) override;

  private:
    void showText();

    Text* textValueUI_ = nullptr;
    ProgressBar* levelSlider_ = nullptr;
    std::string barTweenId_;
    bool listed_ = false;
    InstanceStack<UILevelDirector>::Entry entry_{*this};
};

}  // namespace slots
