#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"

namespace slots {

class ProgressBar;

// The first screen of every start: it counts the session, brings up what it was given to load one
// piece at a time, and hands over to the lobby after at least 3 s (5 s on the very first start, so
// a new player sees the game's name). It lives on the overlay, above the scenes, so that it stays
// while the lobby is built beneath it and then fades away.
class LoadingScene : public Node {
  public:
    static constexpr const char* kSessionsKey = "sessions";
    static constexpr const char* kTemplateId = "Loading";
    static constexpr double kStepSeconds = 0.1;
    static constexpr double kMinimumSeconds = 3.0;
    static constexpr double kFirstStartSeconds = 5.0;
    static constexpr double kFadeOutSeconds = 0.5;

    // `loadLobby` builds the lobby; by default the scene "Lobby" through the scene helper.
    explicit LoadingScene(std::vector<std::function<void()>> objectsToLoad = {},
                          std::function<void()> loadLobby = {});

    [[nodiscard]] int sessions() const { return sessions_; }
    [[nodiscard]] double minimumLoadingTime() const;
    [[nodiscard]] bool lobbyLoaded() const { return lobbyLoaded_; }
    // The loading screen's opacity group.
    [[nodiscard]] Node& rootCanvas() { return *this; }

    void update(float dt) override;

  private:
    void activate(std::size_t index, double elapsed);
    void finishLoading();

    std::vector<std::function<void()>> objectsToLoad_;
    std::function<void()> loadLobby_;
    ProgressBar* progress_ = nullptr;
    int sessions_ = 0;
    double shownFor_ = 0;
    bool lobbyLoaded_ = false;
    Owner owner_;
};

}  // namespace slots
