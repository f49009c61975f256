/*
 * Runs the start sequence as a chain of scheduled steps. The constructor counts the session and
 * schedules activate, which runs one load function per step and then waits out the minimum time.
 * finishLoading retries while start assets are still arriving, then calls the lobby loader, fills
 * the bar and fades the screen out before destroying it. Meanwhile update moves the bar by its own
 * clock until lobbyLoaded_ is set.
 */
#include "shell/loading_scene.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/asset_arrival.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/ui_template.hpp"
#include "platform/store/preferences.hpp"
#include "shell/node_order.hpp"
#include "shell/scene_helper.hpp"

namespace slots {

LoadingScene::LoadingScene(std::vector<std::function<void()>> objectsToLoad, std::function<void()> loadLobby)
    : Node("LoadingScene"), objectsToLoad_(std::move(objectsToLoad)), loadLobby_(std::move(loadLobby)) {
    fillScreen(*this);
    setModal(true);
    if (auto content = loadTemplate(kTemplateId)) {
        Node& look = addChild(std::move(content));
        // Stays null when there is no such node or it is no ProgressBar; loading then runs without
        // a bar.
        progress_ = dynamic_cast<ProgressBar*>(look.findPath("progress"));
    }
    if (!loadLobby_) {
        loadLobby_ = [] {
            if (!SceneHelper::loadScene(kSceneLobby)) log::error("loading: the lobby could not be loaded");
        };
    }

    sessions_ = prefs().getInt(kSessionsKey, 0) + 1;
    prefs().setInt(kSessionsKey, sessions_);
    if (!prefs().save()) log::warn("loading: the session count could not be saved");

    // The desktop asks for no tracking consent, so loading starts at once.
    scheduler().after(owner_, kStepSeconds, [this] { activate(0, 0.0); });
}

double LoadingScene::minimumLoadingTime() const {
    return sessions_ == 1 ? kFirstStartSeconds : kMinimumSeconds;
}

// elapsed adds up the planned steps, not measured time: three objects bring it to 0.3 s, so 2.7 s
// of the usual 3 remain. Time spent inside an object is not subtracted.
void LoadingScene::activate(std::size_t index, double elapsed) {
    if (index < objectsToLoad_.size()) {
        if (const auto& object = objectsToLoad_[index]) object();
        scheduler().after(owner_, kStepSeconds,
                          [this, index, elapsed] { activate(index + 1, elapsed + kStepSeconds); });
        return;
    }
    const double rest = std::max(0.0, minimumLoadingTime() - elapsed);
    scheduler().after(owner_, rest, [this] { finishLoading(); });
}

void LoadingScene::finishLoading() {
    // Where the pictures and sounds stream in after the start, the lobby waits for its own.
    if (startAssetsArriving()) {
        scheduler().after(owner_, kStepSeconds, [this] { finishLoading(); });
        return;
    }
    // The lobby is built on the next frame, the way an asynchronous load hands over.
    scheduler().after(owner_, 0.0, [this] {
        if (auto load = loadLobby_) load();
        lobbyLoaded_ = true;
        if (progress_ != nullptr) progress_->setValue(1);
        tweens()
            .to(owner_, opacity(), 0.0f, kFadeOutSeconds, Ease::Linear,
                [this](float value) { setOpacity(value); })
            .onComplete([this] { destroy(); });
    });
}

void LoadingScene::update(float dt) {
    Node::update(dt);
    shownFor_ += dt;
    if (progress_ != nullptr && !lobbyLoaded_) {
        // The slower of clock and assets leads: 1.5 s of 3 with an asset share of 1 shows 0.5. The
        // cap leaves the full bar to finishLoading.
        const double share = std::min(shownFor_ / minimumLoadingTime(), startAssetsShare());
        progress_->setValue(static_cast<float>(std::min(0.95, share)));
    }
}

}  // namespace slots
