#include "placeholder_scenes.hpp"

#include <algorithm>

#include "platform/scene/button.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/ui_template.hpp"
#include "shell/canvas_global.hpp"
#include "shell/scene_helper.hpp"
#include "spin/machine_screen.hpp"

namespace slots {

namespace {

// The template's nodes become this node's children, so the scene is one node in the scene layer.
void adoptTemplate(Node& scene, std::string_view id) {
    auto content = loadTemplate(id);
    if (content) scene.addChild(std::move(content));
}

}  // namespace

PlaceholderLoading::PlaceholderLoading(double seconds, std::function<void()> onDone)
    : Node("loading_scene"), seconds_(seconds), onDone_(std::move(onDone)) {
    adoptTemplate(*this, "Placeholder/Loading");
    TemplateBinder binder(*this, "Placeholder/Loading");
    bar_ = binder.bind<ProgressBar>("loading/progress");
}

void PlaceholderLoading::update(float dt) {
    elapsed_ += dt;
    if (bar_ != nullptr) bar_->setValue(static_cast<float>(std::min(1.0, elapsed_ / seconds_)));
    if (!done_ && elapsed_ >= seconds_) {
        done_ = true;
        if (auto fn = onDone_) fn();
    }
}

PlaceholderLobby::PlaceholderLobby(std::function<void()> onSettings, std::function<void()> onQuit)
    : Node("lobby_scene"), onQuit_(std::move(onQuit)) {
    adoptTemplate(*this, "Placeholder/Lobby");
    TemplateBinder binder(*this, "Placeholder/Lobby");
    if (auto* settings = binder.bind<Button>("lobby/top_bar/settings")) settings->setOnClick(std::move(onSettings));
    // Until the real lobby comes, its three panels open the three themed machines.
    const auto& machines = MachineScreen::machineFiles();
    for (std::size_t i = 0; i < machines.size(); ++i) {
        Node* panel = binder.bind<Node>("lobby/machine_" + std::to_string(i + 1));
        if (panel == nullptr) continue;
        panel->setInteractive(true);
        panel->setOnTap([file = machines[i]] {
            selectMachine(file);
            SceneHelper::performSceneTransition(SN_GAME, 0.3, 0.1, 0.3);
        });
    }
    BackPressHandler::addListener(this);
}

PlaceholderLobby::~PlaceholderLobby() { BackPressHandler::removeListener(this); }

bool PlaceholderLobby::onBackPress() {
    CanvasGlobal* overlay = CanvasGlobal::instance();
    if (overlay == nullptr) return false;
    overlay->showDialogTwoButton("Quit", "Do you want to leave the game?", "No", "Yes")
        ->setActionOnRightButtonClick([quit = onQuit_] {
            if (quit) quit();
        });
    // The lobby keeps listening: the dialog sits on top of it and takes the next back press.
    return false;
}

}  // namespace slots
