#include "placeholder_scenes.hpp"

#include <algorithm>

#include "platform/scene/progress_bar.hpp"
#include "platform/scene/ui_template.hpp"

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

}  // namespace slots
