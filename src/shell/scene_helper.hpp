#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace slots {

inline constexpr const char* kSceneHome = "Home";
inline constexpr const char* kSceneGame = "Game";
inline constexpr const char* kSceneLobby = "Lobby";
inline constexpr const char* kSceneLuckySpin = "LuckySpin";

// Scene changes behind the global overlay's fade layer: fade to black, switch, hold, fade back.
class SceneHelper {
  public:
    using SceneLoader = std::function<bool(std::string_view scene)>;

    // Runs on the start-up object, so it outlives the scene it leaves. `onSwitch` runs at full
    // black, just before the new scene is built.
    static void performSceneTransition(const std::string& scene, double fadeInDuration, double stayDuration,
                                       double fadeOutDuration, std::function<void()> onSwitch = {});

    // How a scene is built by name: the game's scene registry on the game's stage unless replaced.
    static void setSceneLoader(SceneLoader loader);
    [[nodiscard]] static bool loadScene(std::string_view scene);
};

}  // namespace slots
