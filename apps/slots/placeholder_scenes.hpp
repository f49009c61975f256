#pragma once

#include <functional>
#include <memory>

#include "platform/scene/node.hpp"

namespace slots {

class ProgressBar;
class Text;

// A stand-in loading screen that fills its bar.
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

}  // namespace slots
