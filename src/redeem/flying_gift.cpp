#include "redeem/flying_gift.hpp"

#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/image.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_helper.hpp"

namespace slots {

FlyingGift::FlyingGift() : Node("flying_gift") {
    setSize({120, 120});
    emplaceChild<Image>("gift", "art/ui/gift_box").setSize({120, 120});
    setInteractive(true);
    setOnTap([this] { onClick(); });
    setVisible(false);
}

void FlyingGift::show() {
    life_.endAll();
    setPosition({kStartPosX, position().y});
    setVisible(true);
    // It drifts across the screen and bobs on its way.
    const float y = position().y;
    tweens().to(life_, kStartPosX, -kStartPosX, kLifeSeconds, Ease::Linear,
                [this, y](float x) { setPosition({x, y}); });
    tweens().to(life_, 0.0f, 1.0f, 0.8, Ease::InOutSine, [this](float p) { setRotation(-8.0f + 16.0f * p); })
        .loops(-1, LoopType::Yoyo);
    scheduler().after(life_, kLifeSeconds, [this] { destroy(); });
}

void FlyingGift::onClick() {
    life_.endAll();
    destroy();
    requestRewardedAd(ad_placement::kFlyingGift, [] {
        if (RedeemHelper::isRdmEnabled()) RedeemApi::incShowAdNumber();
        if (hooks.addFreeSpins) hooks.addFreeSpins(kFreeSpins);
        if (hooks.showFreeSpinsPopup) hooks.showFreeSpinsPopup(kFreeSpins);
    });
}

}  // namespace slots
