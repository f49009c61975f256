/*
 * Keeps scene factories by name in one shared registry and builds a fresh node tree on request.
 * load goes through create and touches the stage only once a tree exists.
 */
#include "platform/scene/scene_registry.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/stage.hpp"

namespace slots {

void SceneRegistry::add(std::string name, Factory factory) {
    // Adding a name again replaces its factory.
    factories_[std::move(name)] = std::move(factory);
}

bool SceneRegistry::has(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

std::unique_ptr<Node> SceneRegistry::create(std::string_view name) const {
    const auto it = factories_.find(name);
    if (it == factories_.end()) {
        log::error("scene: no scene \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Calling an empty std::function throws, so an empty factory is treated as one that built
    // nothing.
    auto scene = it->second ? it->second() : nullptr;
    if (!scene) {
        log::error("scene: scene \"" + std::string(name) + "\" could not be built");
        return nullptr;
    }
    // A name the factory set itself is kept.
    if (scene->name().empty()) scene->setName(std::string(name));
    return scene;
}

bool SceneRegistry::load(std::string_view name, Stage& stage) const {
    auto scene = create(name);
    if (!scene) return false;
    stage.setScene(std::move(scene));
    return true;
}

SceneRegistry& scenes() {
    // Built on the first call, so code running during static initialisation can already register
    // scenes.
    static SceneRegistry registry;
    return registry;
}

}  // namespace slots
