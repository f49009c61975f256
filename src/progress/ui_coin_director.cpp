#include "progress/ui_coin_director.hpp"

#include <utility>

#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/ui_template.hpp"
#include "progress/coin_helper.hpp"
#include "progress/sound_manager.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {

constexpr const char* kCoinFormat = "#,##0";
constexpr float kIconSize = 64;
constexpr int kFxZ = 1000;

Fill coinFill(float size) {
    return Fill{Color::rgb(0xFFD54F), Color::rgb(0xE08A00), size / 2, 4, Color::rgb(0xFFF3B0)};
}

// The flying coin: the icon moves as a whole while its jump layer bounces, and the picture sits on
// the jump layer.
std::unique_ptr<Node> makeFlyingIcon() {
    auto icon = std::make_unique<Node>("cfx_icon");
    auto& jump = icon->emplaceChild<Node>("jump");
    auto& picture = jump.emplaceChild<Panel>("icon", coinFill(kIconSize * 0.7f));
    picture.setSize({kIconSize * 0.7f, kIconSize * 0.7f});
    return icon;
}

}  // namespace

UICoinDirector::UICoinDirector(std::string name, Vec2 size) : Node(std::move(name)) {
    setSize(size);
    auto& back = emplaceChild<Panel>(
        "back", Fill{Color{0, 0, 0, 150}, std::nullopt, size.y / 2, 3, Color::rgb(0xFFC83C)});
    back.setSize(size);
    auto& icon = emplaceChild<Panel>("icon", coinFill(kIconSize));
    icon.setSize({kIconSize, kIconSize});
    icon.setPosition({-size.x / 2 + size.y / 2, 0});
    iconCoin_ = &icon;
    auto& value = emplaceChild<Text>("value", "0", TextStyle{size.y * 0.5f, Color::rgb(0xFFFFFF), true});
    const float left = -size.x / 2 + size.y * 1.05f;
    const float right = size.x / 2 - size.y * 0.2f;
    value.setSize({right - left, size.y});
    value.setPosition({(left + right) / 2, 0});
    textValueUI_ = &value;
    auto& fx = emplaceChild<Node>("fx");
    fx.setZOrder(kFxZ);
    fxLayer_ = &fx;
    refresh();
}

UICoinDirector::~UICoinDirector() = default;

void UICoinDirector::registerWidget() {
    registerWidgetType(kWidgetType, [](const Json& description) {
        Vec2 size{420, 90};
        if (const auto it = description.find("size");
            it != description.end() && it->is_array() && it->size() == 2) {
            size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        }
        return std::make_unique<UICoinDirector>("coin_director", size);
    });
}

void UICoinDirector::update(float dt) {
    Node::update(dt);
    // Listed while the player can see it: a balance in a hidden panel must not catch flying coins.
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

void UICoinDirector::refresh() {
    textValueUI_->setText(text::formatNumber(CoinHelper::coins(), kCoinFormat));
}

int UICoinDirector::flyingIcons() const {
    return static_cast<int>(fxLayer_->children().size());
}

void UICoinDirector::countText(std::int64_t amount, double delay, double duration,
                               std::function<void()> onComplete) {
    const std::int64_t to = CoinHelper::coins();
    const std::int64_t from = to - amount;
    textValueUI_->setText(text::formatNumber(from, kCoinFormat));
    tweens()
        .progress(owner(), duration, Ease::Linear,
                  [this, from, amount](float p) {
                      const auto shown = from + static_cast<std::int64_t>(static_cast<double>(amount) * p);
                      textValueUI_->setText(text::formatNumber(shown, kCoinFormat));
                  })
        .delay(delay)
        .onComplete([done = std::move(onComplete)] {
            InstanceStack<UICoinDirector>::refreshAll();
            if (done) done();
        });
}

void UICoinDirector::raiseUpCoinText(std::int64_t amount, double duration, std::function<void()> onComplete) {
    countText(amount, 0.0, duration, std::move(onComplete));
}

void UICoinDirector::showCollectingFx(Vec2 worldPos, std::int64_t amount, std::function<void()> onComplete) {
    if (SoundManager* sound = SoundManager::instance()) {
        sound->playCoinFlyOutIn();
        sound->playCoinExplode();
    }
    countText(amount, kCountDelay, kCountDuration, std::move(onComplete));
    const Vec2 start = fxLayer_->toLocal(worldPos);
    for (int i = 0; i < kFlyingIcons; ++i) {
        scheduler().after(owner(), i * kSpawnInterval, [this, start] { spawnIcon(start); });
    }
}

void UICoinDirector::spawnIcon(Vec2 localPos) {
    Node& icon = fxLayer_->addChild(makeFlyingIcon());
    icon.setPosition(localPos);
    icon.setRotation(gameRandom().rangeFloat(0.0f, 360.0f));
    Node* jump = icon.children().front().get();
    const float height = fxRadius * kJumpUnit * gameRandom().rangeFloat(0.5f, 1.0f);
    tweens()
        .to(icon.owner(), Vec2{0, 0}, Vec2{0, -height}, kJumpDuration, Ease::OutQuad,
            [jump](Vec2 p) { jump->setPosition(p); })
        .loops(2, LoopType::Yoyo);
    const Vec2 target = fxLayer_->toLocal(iconCoin_->worldCenter());
    tweens()
        .to(icon.owner(), localPos, target, kCollectFxDuration, Ease::InSine,
            [&icon](Vec2 p) { icon.setPosition(p); })
        .onComplete([&icon] { scheduler().after(icon.owner(), kIconLinger, [&icon] { icon.destroy(); }); });
}

}  // namespace slots
