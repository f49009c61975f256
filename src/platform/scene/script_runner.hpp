#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/script.hpp"

namespace slots {

class Stage;

// Plays a script against the stage, one frame at a time, as a player would: taps press on one frame
// and release on the next, drags move across frames, waits count the frame time the game itself
// advanced by. A tap on a node waits (up to kTapTimeout) until nothing covers the node. A step that
// fails stops the run with "line N: reason".
class ScriptRunner {
  public:
    // Saves the frame last drawn to a PNG; returns an error text, empty on success.
    using ScreenshotFn = std::function<std::string(const std::string& file)>;

    ScriptRunner(std::vector<ScriptStep> steps, Stage& stage, ScreenshotFn screenshot);

    // Call once per frame before the stage advances, with the frame's time (which goes on while the
    // game itself is paused).
    void update(double dt);
    // What a focus step does: the window loses the player's focus (false) or gets it back (true).
    void setOnFocus(std::function<void(bool focused)> fn) { onFocus_ = std::move(fn); }

    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] bool failed() const { return !failure_.empty(); }
    [[nodiscard]] const std::string& failure() const { return failure_; }
    [[nodiscard]] std::size_t currentStep() const { return index_; }
    // The next update saves a screenshot, so the frame before it must be drawn.
    [[nodiscard]] bool screenshotDue() const {
        if (finished_ || index_ >= steps_.size()) return false;
        const ScriptStep::Kind kind = steps_[index_].kind;
        return kind == ScriptStep::Kind::Screenshot || kind == ScriptStep::Kind::ShotIf;
    }

    static constexpr double kDefaultWaitForTimeout = 10;
    static constexpr double kDefaultLongPress = 1;
    static constexpr double kDefaultDrag = 0.3;
    // How long a tap on a node waits for whatever covers it (a fade, a popup opening) to go.
    static constexpr double kTapTimeout = 5;

  private:
    void fail(const ScriptStep& step, const std::string& reason);
    void next();
    // Runs the current step for this frame; true when it is done.
    bool runStep(const ScriptStep& step, double dt);

    std::vector<ScriptStep> steps_;
    std::vector<int> left_;  // by repeat step: the runs of its block still to come
    Stage& stage_;
    ScreenshotFn screenshot_;
    std::size_t index_ = 0;
    double elapsed_ = 0;
    int phase_ = 0;
    Vec2 to_{0, 0};  // where the held pointer is
    bool finished_ = false;
    std::string failure_;
    std::function<void(bool)> onFocus_;
};

}  // namespace slots
