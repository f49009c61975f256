#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.hpp"

namespace slots {

class Stage;

// Scenes by name: the lobby, the machine screens, lucky spin. A factory builds the scene's node
// tree (and the controller living in it) each time the scene is loaded.
class SceneRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    void add(std::string name, Factory factory);
    [[nodiscard]] bool has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> names() const;
    // Null, with a logged error, for an unknown name or a factory that built nothing.
    [[nodiscard]] std::unique_ptr<Node> create(std::string_view name) const;
    // Builds the scene and puts it on the stage; false (and the old scene stays) when it fails.
    [[nodiscard]] bool load(std::string_view name, Stage& stage) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

SceneRegistry& scenes();

}  // namespace slots
