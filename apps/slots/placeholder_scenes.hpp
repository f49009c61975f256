#pragma once

#include <functional>
#include <memory>

#include "platform/scene/node.hpp"
#include "shell/back_press_handler.hpp"

namespace slots {

class ProgressBar;
class Text;

// Stand-ins for the start-up screens until the real loading screen and lobby are in the game: a
// loading screen that fills its bar, then a lobby with a settings button that asks before quitting
// on the back key.
class PlaceholderLoading : public Node {
public:
    PlaceholderLoading(double seconds, std::function<void()> onDone);
    void update(float dt) override;

private:
    double seconds_;
    double elapsed_ = 0;
    std::function<void()> onDone_;
    ProgressBar* bar_ = nullptr;
    bool done_ = false;
};

class PlaceholderLobby : public Node, public BackPressListener {
public:
    // onSettings opens the settings popup; onQuit ends the game.
    PlaceholderLobby(std::function<void()> onSettings, std::function<void()> onQuit);
    ~PlaceholderLobby() override;
    bool onBackPress() override;

private:
    std::function<void()> onQuit_;
};

}  // namespace slots
