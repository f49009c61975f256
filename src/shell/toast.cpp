/*
 * Shows one line of text that fades in, holds and fades out, driven by a single per-frame task.
 * The constructor leaves the toast hidden, and each call to show replaces the running task and
 * restarts the timing.
 */
#include "shell/toast.hpp"

#include <algorithm>
#include <utility>

#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "shell/node_order.hpp"

namespace slots {

Toast::Toast(std::string name) : Node(std::move(name)) {
    setAnchor({0.5f, 0.5f});
    setSize({1000, 110});
    setPosition({Stage::kDesignSize.x / 2, Stage::kDesignSize.y - 180});
    auto& back = emplaceChild<Panel>("background", Fill{Color{20, 16, 32, 225}, std::nullopt, 55});
    back.setSize(size());
    text_ = &emplaceChild<Text>("textMessage", "", TextStyle{40, Color{255, 255, 255, 255}});
    text_->setSize({960, 100});
    setOpacity(0);
    setVisible(false);
}

void Toast::show(std::string message, double lifeTime) {
    // Without this, the earlier task would go on setting opacity alongside the new one.
    scheduler().cancel(fade_);
    orderLast(*this);
    setOpacity(0);
    text_->setText(std::move(message));
    setVisible(true);
    lifeTime = std::max(lifeTime, 0.0);
    double elapsed = 0;
    fade_ = scheduler().eachFrame(owner_, [this, elapsed, lifeTime](double dt) mutable {
        elapsed += dt;
        if (elapsed < kFadeIn) {
            // Doubling equals dividing by kFadeIn, so 0.25 s gives 0.5.
            setOpacity(static_cast<float>(elapsed * 2));
            return true;
        }
        // Negative while holding. With a lifeTime of 1.5, fading starts at 2.0 s; at 2.15 s
        // opacity is about 0.5.
        const double fadingFor = elapsed - kFadeIn - lifeTime;
        if (fadingFor < 0) {
            setOpacity(1);
            return true;
        }
        if (fadingFor < kFadeOut) {
            setOpacity(static_cast<float>((kFadeOut - fadingFor) / kFadeOut));
            return true;
        }
        setOpacity(0);
        setVisible(false);
        return false;
    });
}

}  // namespace slots
