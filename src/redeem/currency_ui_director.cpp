#include "redeem/currency_ui_director.hpp"

#include <utility>

#include "platform/core/clock.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/ui_template.hpp"
#include "progress/sound_manager.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/ui_director_iphone_piece.hpp"
#include "shell/composite_format.hpp"

namespace slots {

namespace {

constexpr float kIconSize = 64;
constexpr int kFxZ = 1000;


}  // namespace

CurrencyUIDirector::CurrencyUIDirector(std::string name, Currency currency, Vec2 size)
    : Node(std::move(name)), currency_(currency) {
    setSize(size);
    auto& back = emplaceChild<Panel>("back", Fill{Color{0, 0, 0, 150}, std::nullopt, size.y / 2, 3,
                                                  Color::rgb(0x7CFC9A)});
    back.setSize(size);
    auto& icon = emplaceChild<Image>("icon", currencyIcon(currency));
    icon.setSize({kIconSize, kIconSize});
    icon.setPosition({-size.x / 2 + size.y / 2, 0});
    icon_ = &icon;
    auto& value = emplaceChild<Text>("value", "", TextStyle{size.y * 0.45f, Color::rgb(0xFFFFFF), true});
    const float left = -size.x / 2 + size.y * 1.05f;
    const float right = size.x / 2 - size.y * 1.1f;
    value.setSize({right - left, size.y});
    value.setPosition({(left + right) / 2, 0});
    textValueUI_ = &value;
    auto& button = emplaceChild<Button>("button_cash_out");
    button.setSize({size.y * 0.9f, size.y * 0.8f});
    button.setPosition({size.x / 2 - size.y * 0.55f, 0});
    button.setBackground(Fill{Color::rgb(0x43A047), Color::rgb(0x1B5E20), 12, 2, Color::rgb(0xFFFFFF)});
    button.emplaceChild<Text>("label", "OUT", TextStyle{size.y * 0.3f, Color::rgb(0xFFFFFF), true});
    button.setOnClick([this] { onClickCashOut(); });
    buttonCashOut_ = &button;
    auto& fx = emplaceChild<Node>("fx");
    fx.setZOrder(kFxZ);
    canvasTransform_ = &fx;
}

CurrencyUIDirector::~CurrencyUIDirector() = default;

void CurrencyUIDirector::update(float dt) {
    Node::update(dt);
    // Listed while the player can see it, so hidden balances never catch flying cash.
    const bool shown = visibleInTree();
    if (shown == listed_) return;
    listed_ = shown;
    setListed(shown);
    if (shown) refresh();
}

void CurrencyUIDirector::showValue(float value) {
    textValueUI_->setText(text::format(kValueFormat, prefix, value));
}

void CurrencyUIDirector::refresh() {
    showValue(RedeemCurrencyHelper::shownBalance(currency_));
}

int CurrencyUIDirector::flyingIcons() const {
    return static_cast<int>(canvasTransform_->children().size());
}

void CurrencyUIDirector::countText(float amount, double delay, double duration, std::function<void()> onComplete) {
    const float to = RedeemCurrencyHelper::shownBalance(currency_);
    const float from = to - amount;
    showValue(from);
    tweens()
        .to(owner(), from, to, duration, Ease::Linear, [this](float v) { showValue(v); })
        .delay(delay)
        .onComplete([this, done = std::move(onComplete)] {
            refreshAllOfType();
            if (done) done();
        });
}

void CurrencyUIDirector::showCollectingFx(Vec2 worldPos, float amount, int flyingCount,
                                          std::function<void()> onComplete) {
    // Two offers landing in one frame would otherwise play their sounds on top of each other.
    if (soundFrame_ != gameClock().frames()) {
        soundFrame_ = gameClock().frames();
        if (SoundManager* sound = SoundManager::instance()) {
            sound->playCoinFlyOutIn();
            sound->playCoinExplode();
        }
    }
    if (amount > 0) {
        countText(amount, kCollectFxDuration, flyingCount * kCountStepPerIcon, std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
    const Vec2 start = canvasTransform_->toLocal(worldPos);
    for (int i = 0; i < flyingCount; ++i) {
        scheduler().after(owner(), i * kSpawnInterval, [this, start] { spawnIcon(start); });
    }
}

void CurrencyUIDirector::spawnIcon(Vec2 localPos) {
    auto made = std::make_unique<Node>("cfx_icon");
    auto& jump = made->emplaceChild<Node>("jump");
    auto& picture = jump.emplaceChild<Image>("icon", currencyIcon(currency_));
    picture.setSize({kIconSize * 0.7f, kIconSize * 0.7f});
    Node& icon = canvasTransform_->addChild(std::move(made));
    icon.setPosition(localPos);
    const float turn = gameRandom().rangeFloat(0.0f, 360.0f);
    picture.setRotation(turn);
    const float height = fxRadius * gameRandom().rangeFloat(0.5f, 1.0f);
    Node* jumpLayer = &jump;
    tweens()
        .to(icon.owner(), Vec2{0, 0}, Vec2{0, -height}, kJumpDuration, Ease::OutQuad,
            [jumpLayer](Vec2 p) { jumpLayer->setPosition(p); })
        .loops(2, LoopType::Yoyo);
    Node* iconLayer = &picture;
    tweens().to(icon.owner(), turn, 0.0f, kCollectFxDuration, Ease::Linear,
                [iconLayer](float r) { iconLayer->setRotation(r); });
    const Vec2 target = canvasTransform_->toLocal(icon_->worldCenter());
    tweens()
        .to(icon.owner(), localPos, target, kCollectFxDuration, Ease::InSine,
            [&icon](Vec2 p) { icon.setPosition(p); })
        .onComplete([&icon] { scheduler().after(icon.owner(), kIconLinger, [&icon] { icon.destroy(); }); });
}

void CurrencyUIDirector::showCollectNonFx(float amount, std::function<void()> onComplete) {
    countText(amount, nonFxDelay(), nonFxDuration(), std::move(onComplete));
}

namespace {
Vec2 templateSize(const Json& description, Vec2 fallback) {
    if (const auto it = description.find("size"); it != description.end() && it->is_array() && it->size() == 2 &&
                                                    (*it)[0].is_number() && (*it)[1].is_number()) {
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    return fallback;
}
}  // namespace

void CurrencyUIDirector::registerWidgets() {
    registerWidgetType("currency_pp", [](const Json& d) {
        return std::make_unique<CurrencyUIDirectorPP>("currency_pp", templateSize(d, {360, 90}));
    });
    registerWidgetType("currency_am", [](const Json& d) {
        return std::make_unique<CurrencyUIDirectorAM>("currency_am", templateSize(d, {360, 90}));
    });
    registerWidgetType("iphone_piece", [](const Json& d) {
        return std::make_unique<UIDirectorIphonePiece>("iphone_piece", templateSize(d, {300, 90}));
    });
}

CurrencyUIDirectorPP::CurrencyUIDirectorPP(std::string name, Vec2 size)
    : CurrencyUIDirector(std::move(name), Currency::PayPal, size) {}

void CurrencyUIDirectorPP::onClickButtonCashOutPP() {
    CashOut24h::openEntry();
}

CurrencyUIDirectorAM::CurrencyUIDirectorAM(std::string name, Vec2 size)
    : CurrencyUIDirector(std::move(name), Currency::Amazon, size) {}

void CurrencyUIDirectorAM::onClickButtonCashOutAM() {
    CashOutScreens::open(CashOutScreens::showPopupCashOutAM);
}

}  // namespace slots
