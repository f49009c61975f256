/*
 * Plays a fixed opening sequence for a box, then hands over to a popup with a randomly drawn
 * reward. play() resets the nodes and chains delayed steps, all on sequence_, and the last step
 * calls burst(). That opens the reward, passes the closed-callback on to it and closes this popup.
 * If either popup cannot be opened the callback runs at once, so a caller waiting for it still
 * goes on.
 */
#include "minigames/popup_open_super_box.hpp"

#include <cmath>
#include <numbers>

#include "minigames/box_reward.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/particle_burst.hpp"
#include "progress/sound_manager.hpp"
#include "progress/vibration.hpp"
#include "shell/canvas_global.hpp"
#include "shell/list_algorithms.hpp"

namespace slots {

PopupOpenSuperBox::PopupOpenSuperBox(std::string name) : Popup(std::move(name)) {}

bool PopupOpenSuperBox::bind(TemplateBinder& binder) {
    boxIcon_ = binder.bind("window/box");
    focusFx_ = binder.bind("window/focus_fx");
    explosionFx_ = binder.bind("window/explosion_fx");
    return binder.ok();
}

// Counted from the call: focus effect at 0.4 s, warning sound at 0.9, cheer at 2.4, explosion at
// 2.9, box hidden at 3.0 and burst() at 3.3.
void PopupOpenSuperBox::play() {
    sequence_.endAll();
    // An earlier run leaves the box hidden and enlarged, so its look is set afresh.
    boxIcon_->setVisible(true);
    boxIcon_->setRotation(0);
    boxIcon_->setScale(0.0f);
    focusFx_->setVisible(false);
    explosionFx_->setVisible(false);
    tweens().to(sequence_, 0.0f, 1.0f, 0.3, Ease::OutBack, [this](float s) { boxIcon_->setScale(s); });
    scheduler().after(sequence_, 0.4, [this] {
        focusFx_->setVisible(true);
        Vibration::strong();
        scheduler().after(sequence_, 0.5, [] {
            if (SoundManager* sound = SoundManager::instance()) sound->playObjectPreExplode();
        });
        // A punch of 5 degrees, 20 vibrations over 2 s, dying out.
        tweens()
            .progress(sequence_, 2.0, Ease::Linear,
                      [this](float p) {
                          // Twenty full swings, one every 0.1 s. The factor 1 - p cuts the 5
                          // degrees to 2.5 halfway and to 0 at the end, which leaves the box
                          // upright.
                          const float swing = std::sin(p * 20.0f * 2.0f * std::numbers::pi_v<float>);
                          boxIcon_->setRotation(5.0f * (1.0f - p) * swing);
                      })
            .delay(0.5);
        tweens().to(sequence_, 1.0f, 1.5f, 2.0, Ease::Linear, [this](float s) { boxIcon_->setScale(s); });
        scheduler().after(sequence_, 2.0, [this] {
            if (SoundManager* sound = SoundManager::instance()) sound->playCheer1();
            scheduler().after(sequence_, 0.5, [this] {
                explosionFx_->setVisible(true);
                if (auto* fx = dynamic_cast<ParticleBurst*>(explosionFx_)) fx->burst();
                scheduler().after(sequence_, 0.1, [this] {
                    boxIcon_->setVisible(false);
                    scheduler().after(sequence_, 0.3, [this] { burst(); });
                });
            });
        });
    });
}

void PopupOpenSuperBox::burst() {
    const BoxRewardInfo info = ListAlgorithms::sampleOne(BoxRewardHelper::listBoxReward());
    log::debug("super box: " + std::string(BoxRewardHelper::getTypeReward(info.rewardType)) + " " +
               std::to_string(info.rewardValue));
    PopupBoxReward* reward = showPopupBoxReward(BoxRewardHelper::getTypeReward(info.rewardType), info.rewardValue);
    // Emptying the member as the callback is taken out lets it be passed on or run only once.
    auto callback = std::exchange(onClosedCallback_, nullptr);
    if (reward != nullptr) {
        reward->setOnClosedCallback(std::move(callback));
    } else if (callback) {
        callback();
    }
    scheduler().after(sequence_, 0.5, [this] { close(); });
}

void PopupOpenSuperBox::onPopupAction(PopupAction action) {
    if (action == PopupAction::PreClose) {
        focusFx_->setVisible(false);
        explosionFx_->setVisible(false);
    }
}

void showPopupOpenSuperBox(std::function<void()> onClosed) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupOpenSuperBox>();
    if (popup == nullptr) {
        if (onClosed) onClosed();
        return;
    }
    // Handed over before play(), since burst() takes it from the popup.
    popup->setOnClosedCallback(std::move(onClosed));
    popup->play();
}

}  // namespace slots
