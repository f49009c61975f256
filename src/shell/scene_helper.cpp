/*
 * Switches scenes, either directly or behind a fade of the canvas's transition layer. A transition
 * runs as a per-frame callback through fade-in, stay and fade-out, and the scene is replaced at
 * the end of the fade-in, when the layer is opaque. Both ways load through the same replaceable
 * loader.
 */
#include "shell/scene_helper.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/heap_trim.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/stage.hpp"
#include "shell/canvas_global.hpp"
#include "shell/init_script.hpp"
#include "shell/node_order.hpp"

namespace slots {

namespace {

SceneHelper::SceneLoader& loader() {
    static SceneHelper::SceneLoader current;
    return current;
}

const Owner& transitionOwner() {
    if (InitScript* init = InitScript::instance()) return init->owner();
    return processOwner();
}

}  // namespace

void SceneHelper::setSceneLoader(SceneLoader sceneLoader) {
    loader() = std::move(sceneLoader);
}

bool SceneHelper::loadScene(std::string_view scene) {
    // An installed loader replaces the registry completely: its result is returned as it is, with
    // no fallback when it fails.
    if (const auto& custom = loader()) return custom(scene);
    return scenes().load(scene, stage());
}

void SceneHelper::performSceneTransition(const std::string& scene, double fadeInDuration, double stayDuration,
                                         double fadeOutDuration, std::function<void()> onSwitch) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) {
        // No overlay to fade with: switch at once rather than not at all.
        if (onSwitch) onSwitch();
        if (!loadScene(scene)) log::error("scene transition: scene \"" + scene + "\" could not be loaded");
        return;
    }
    NodeHandle fade = canvas->groupSceneTransition().handle();
    canvas->groupSceneTransition().setOpacity(0);
    orderLast(canvas->groupSceneTransition());
    canvas->groupSceneTransition().setVisible(true);

    enum class Phase { FadeIn, Stay, FadeOut };
    // The frame lambda is not mutable, so its captures are const; the changing phase and timer
    // live behind a shared pointer instead.
    struct Run {
        Phase phase = Phase::FadeIn;
        double timer = 0;
    };
    auto run = std::make_shared<Run>();
    // Captured by value, because the callback runs after this call has returned and the caller's
    // scene string may be gone.
    scheduler().eachFrame(transitionOwner(), [=, switchFn = std::move(onSwitch)](double dt) {
        Node* layer = fade.get();
        if (layer == nullptr) return false;
        switch (run->phase) {
            case Phase::FadeIn:
                run->timer += dt;
                // A zero duration fails this test on the first frame, so nothing is divided by
                // zero. With 0.5 seconds, a timer of 0.125 gives opacity 0.25.
                if (run->timer < fadeInDuration) {
                    layer->setOpacity(static_cast<float>(run->timer / fadeInDuration));
                    return true;
                }
                layer->setOpacity(1);
                // Runs before the load, as in the path without an overlay, so it still sees the
                // old scene in place.
                if (switchFn) switchFn();
                if (!loadScene(scene))
                    log::error("scene transition: scene \"" + scene + "\" could not be loaded");
                // The last scene is gone: its memory goes back during the black.
                askHeapTrim();
                run->phase = Phase::Stay;
                run->timer = 0;
                return true;
            case Phase::Stay:
                run->timer += dt;
                if (run->timer < stayDuration) return true;
                run->phase = Phase::FadeOut;
                // The timer counts down in the last phase, so the opacity falls with it: of 0.4
                // seconds, 0.1 left gives 0.25.
                run->timer = fadeOutDuration;
                return true;
            case Phase::FadeOut:
                run->timer -= dt;
                if (run->timer > 0 && fadeOutDuration > 0) {
                    layer->setOpacity(static_cast<float>(run->timer / fadeOutDuration));
                    return true;
                }
                layer->setOpacity(0);
                layer->setVisible(false);
                return false;
        }
        return false;
    });
}

}  // namespace slots
