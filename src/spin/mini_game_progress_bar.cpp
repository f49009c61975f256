#include "spin/mini_game_progress_bar.hpp"

#include <cmath>
#include <numbers>

#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "spin/slot_controls.hpp"

namespace slots {

MiniGameProgressBar::MiniGameProgressBar(Node& box, ProgressBar& bar, Text& percent)
    : box_(box), bar_(bar), percent_(percent) {}

void MiniGameProgressBar::refresh(const SlotControls& controls) {
    const float value = controls.miniGameProgressValue();
    if (value == shown_) return;
    // The first value shown is where the machine was left; only a spin's growth shakes the box.
    const bool grew = shown_ >= 0.0f && value > shown_;
    shown_ = value;
    bar_.setValue(value);
    percent_.setText(controls.miniGameProgressText());
    if (grew) shake();
}

void MiniGameProgressBar::shake() {
    shake_.kill();
    Node* box = &box_;
    // A few swings that die out, with a small swell.
    shake_ = tweens()
        .progress(owner_, kShakeSeconds, Ease::Linear,
                  [box](float p) {
                      const float swing = std::sin(p * 4.0f * 2.0f * std::numbers::pi_v<float>);
                      box->setRotation(kShakeDegrees * (1.0f - p) * swing);
                      box->setScale(1.0f + 0.15f * std::sin(p * std::numbers::pi_v<float>));
                  })
        .onComplete([box] {
            box->setRotation(0.0f);
            box->setScale(1.0f);
        });
}

bool MiniGameProgressBar::shaking() const {
    return shake_.active();
}

}  // namespace slots
