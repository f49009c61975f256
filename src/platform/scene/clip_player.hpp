#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/easing.hpp"
#include "platform/core/json.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/node.hpp"

namespace slots {

// One animated property of a clip, relative to the target's rest state: scale and opacity are
// factors of the rest values, offsets are added to the rest position, rotation to the rest angle.
struct ClipTrack {
    enum class Property { Scale, Opacity, OffsetX, OffsetY, Rotation };
    Property property = Property::Scale;
    float from = 1;
    float to = 1;
    float delay = 0;
    float duration = 0.3f;
    Ease ease = Ease::Linear;
};

struct Clip {
    std::vector<ClipTrack> tracks;
    [[nodiscard]] float length() const;  // the end of the last track
};

// The animation player of a popup: a child node (conventionally "animator") that plays named clips
// on its parent through tweens. A popup template that wants the usual "Open" and "Close" clips gives
// a clip_player node with "clips": "popup"; custom clips are listed as
// {"Open": [{"property": "scale", "from": 0.6, "to": 1, "duration": 0.3, "ease": "OutBack"}]}.
class ClipPlayer : public Node {
  public:
    explicit ClipPlayer(std::string name = "animator");

    void addClip(std::string name, Clip clip);
    [[nodiscard]] bool hasClip(std::string_view name) const;
    // Plays the clip on the parent; onDone runs once when it ends, or at once when there is no such
    // clip (or no parent), so a popup never hangs on a missing animation. Playing a clip stops the
    // one that runs, and its onDone still runs. The parent returns to its rest state (scale, opacity,
    // position, rotation as they were before the clip) when a clip ends, so clips never pile up.
    void play(std::string_view name, std::function<void()> onDone = {});
    void stop();
    [[nodiscard]] bool playing() const { return playing_; }
    // While a clip plays, the parent grows, shrinks and fades as one picture (see
    // Node::setDrawnAsGroup): a popup's window, whose parts then need not each be stretched.
    void setPlaysAsGroup(bool on) { asGroup_ = on; }
    [[nodiscard]] const std::string& current() const { return current_; }

    // The usual popup clips: "Open" grows in from 0.7 with a small overshoot while fading in, "Close"
    // shrinks a little while fading out.
    [[nodiscard]] static std::map<std::string, Clip, std::less<>> popupClips();
    // Reads clips from a template field; logs and skips tracks it cannot read.
    [[nodiscard]] static std::map<std::string, Clip, std::less<>> clipsFromJson(const Json& value);

  private:
    void finish();
    void apply(const Clip& clip, float time);

    std::map<std::string, Clip, std::less<>> clips_;
    std::string current_;
    bool playing_ = false;
    bool asGroup_ = false;
    std::function<void()> onDone_;
    Vec2 restScale_{1, 1};
    float restOpacity_ = 1;
    Vec2 restPosition_{0, 0};
    float restRotation_ = 0;
    TweenHandle tween_;
};

}  // namespace slots
