#include "progress/ui_level_director.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/ui_template.hpp"
#include "progress/level_helper.hpp"
#include "shell/composite_format.hpp"

namespace slots {

UILevelDirector::UILevelDirector(std::string name, Vec2 size) : Node(std::move(name)) {
    setSize(size);
    auto& back = emplaceChild<Panel>(
        "back", Fill{Color{0, 0, 0, 150}, std::nullopt, size.y / 2, 3, Color::rgb(0x7FD8FF)});
    back.setSize(size);
    auto& value = emplaceChild<Text>("value", "", TextStyle{size.y * 0.4f, Color::rgb(0xFFFFFF), true});
    value.setSize({size.x - 24, size.y * 0.55f});
    value.setPosition({0, -size.y * 0.18f});
    textValueUI_ = &value;
    auto& bar = emplaceChild<ProgressBar>("slider");
    bar.setSize({size.x - 48, size.y * 0.22f});
    bar.setPosition({0, size.y * 0.24f});
    bar.setColors(Fill{Color::rgb(0x1A2A44), std::nullopt, size.y * 0.11f},
                  Fill{Color::rgb(0x7FD8FF), Color::rgb(0x2E7DD8), size.y * 0.11f});
    levelSlider_ = &bar;
    barTweenId_ = "level_bar@" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    refresh();
}

void UILevelDirector::registerWidget() {
    registerWidgetType(kWidgetType, [](const Json& description) {
        Vec2 size{360, 90};
        if (const auto it = description.find("size");
            it != description.end() && it->is_array() && it->size() == 2) {
            size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        }
        return std::make_unique<UILevelDirector>("level_director", size);
    });
}

void UILevelDirector::update(float dt) {
    Node::update(dt);
    const bool shown = visibleInTree();
    if (shown == listed_) return;
    listed_ = shown;
    if (shown) {
        entry_.show();
        refresh();
    } else {
        entry_.hide();
    }
}

void UILevelDirector::showText() {
    textValueUI_->setText(text::format("{0}{1}", textPrefix, LevelHelper::levelInt()));
}

void UILevelDirector::refresh() {
    // A refresh lands the running animation first, so whoever waits on it still hears back.
    tweens().kill(barTweenId_, true);
    levelSlider_->setValue(LevelHelper::getCurrentLevelPercentage());
    showText();
}

void UILevelDirector::smoothRefresh(std::function<void()> onComplete) {
    tweens().kill(barTweenId_, true);
    const float target = LevelHelper::getCurrentLevelPercentage();
    const float from = levelSlider_->value();
    ProgressBar* bar = levelSlider_;
    const auto setBar = [bar](float v) { bar->setValue(v); };
    if (from <= target) {
        tweens()
            .to(owner(), from, target, kFillSeconds, Ease::Linear, setBar)
            .id(barTweenId_)
            .onComplete([this, done = std::move(onComplete)] {
                showText();
                if (done) done();
            });
        return;
    }
    // The fraction wrapped: a level was gained. Fill the old level's bar before starting the new one.
    tweens()
        .play(owner(), Tween::sequence()
                           .append(Tween::to(from, 1.0f, kWrapSeconds, Ease::Linear, setBar))
                           .appendCallback([this, bar] {
                               showText();
                               bar->setValue(0);
                           })
                           .append(Tween::to(0.0f, target, kWrapSeconds, Ease::Linear, setBar)))
        .id(barTweenId_)
        .onComplete(std::move(onComplete));
}

}  // namespace slots
