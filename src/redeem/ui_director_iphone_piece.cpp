#include "redeem/ui_director_iphone_piece.hpp"

#include <utility>

#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "progress/sound_manager.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {
constexpr float kIconSize = 72;
}  // namespace

UIDirectorIphonePiece::UIDirectorIphonePiece(std::string name, Vec2 size) : Node(std::move(name)) {
    setSize(size);
    auto& back = emplaceChild<Panel>("back", Fill{Color{0, 0, 0, 150}, std::nullopt, size.y / 2, 3,
                                                  Color::rgb(0xB0BEC5)});
    back.setSize(size);
    auto& icon = emplaceChild<Image>("icon", currencyIcon(Currency::IPhone13));
    icon.setSize({kIconSize, kIconSize});
    icon.setPosition({-size.x / 2 + size.y / 2, 0});
    collectingPoint_ = &icon;
    auto& value = emplaceChild<Text>("value", "", TextStyle{size.y * 0.45f, Color::rgb(0xFFFFFF), true});
    value.setSize({size.x - size.y * 1.2f, size.y});
    value.setPosition({size.y * 0.4f, 0});
    textValueUI_ = &value;
    auto& fx = emplaceChild<Node>("fx");
    fx.setZOrder(1000);
    canvasTransform_ = &fx;
}

UIDirectorIphonePiece::~UIDirectorIphonePiece() = default;

void UIDirectorIphonePiece::update(float dt) {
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

void UIDirectorIphonePiece::refresh() {
    textValueUI_->setText(text::formatNumber(RedeemCurrencyHelper::shownBalance(Currency::IPhone13), kValueFormat));
}

int UIDirectorIphonePiece::flyingIcons() const {
    return static_cast<int>(canvasTransform_->children().size());
}

void UIDirectorIphonePiece::countText(float amount, double delay, double duration, std::function<void()> onComplete) {
    const float to = RedeemCurrencyHelper::shownBalance(Currency::IPhone13);
    const float from = to - amount;
    textValueUI_->setText(text::formatNumber(from, kValueFormat));
    tweens()
        .to(owner(), from, to, duration, Ease::Linear,
            [this](float v) { textValueUI_->setText(text::formatNumber(v, kValueFormat)); })
        .delay(delay)
        .onComplete([done = std::move(onComplete)] {
            InstanceStack<UIDirectorIphonePiece>::refreshAll();
            if (done) done();
        });
}

void UIDirectorIphonePiece::showCollectingFx(Vec2 worldPos, float amount, std::function<void()> onComplete,
                                             std::optional<CollectingFxOption> fxOption) {
    const CollectingFxOption option = fxOption.value_or(defaultCollectingFxOption);
    if (option.playSound) {
        if (SoundManager* sound = SoundManager::instance()) sound->playCoinFlyOutIn();
    }
    const Vec2 start = canvasTransform_->toLocal(worldPos);
    for (int i = 0; i < option.spawnCount; ++i) {
        scheduler().after(owner(), i * option.spawnInterval, [this, start, option] {
            auto made = std::make_unique<Image>("cfx_icon", currencyIcon(Currency::IPhone13));
            made->setSize({kIconSize * option.itemScale, kIconSize * option.itemScale});
            Node& icon = canvasTransform_->addChild(std::move(made));
            icon.setPosition(start);
            const Vec2 target = canvasTransform_->toLocal(collectingPoint_->worldCenter());
            tweens()
                .to(icon.owner(), start, target, option.duration, option.movementEase,
                    [&icon](Vec2 p) { icon.setPosition(p); })
                .onComplete([&icon, delay = option.destroyDelay] {
                    scheduler().after(icon.owner(), delay, [&icon] { icon.destroy(); });
                });
        });
    }
    countText(amount, option.duration, option.spawnInterval * option.spawnCount, std::move(onComplete));
}

void UIDirectorIphonePiece::showCollectNonFx(float amount, std::function<void()> onComplete) {
    countText(amount, 0.2, 0.8, std::move(onComplete));
}

}  // namespace slots
