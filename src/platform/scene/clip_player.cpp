/*
 * Animates the parent of the player node by writing its scale, opacity, position and rotation.
 * play() saves those values as the rest state, then a linear tween over the clip's length calls
 * apply(), which works out the pose afresh from the rest state at each step. Completion and stop()
 * both lead to finish(), which restores the rest state before it runs the caller's callback.
 */
#include "platform/scene/clip_player.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace slots {

// Tracks run side by side, so the length is the latest end, not the sum: tracks ending at 0.3 and
// 0.2 give 0.3. A clip without tracks has length 0.
float Clip::length() const {
    float end = 0;
    for (const ClipTrack& t : tracks) end = std::max(end, t.delay + t.duration);
    return end;
}

ClipPlayer::ClipPlayer(std::string name) : Node(std::move(name)) {}

void ClipPlayer::addClip(std::string name, Clip clip) {
    clips_[std::move(name)] = std::move(clip);
}

bool ClipPlayer::hasClip(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

void ClipPlayer::play(std::string_view name, std::function<void()> onDone) {
    // Must come before the rest state is read: it puts the parent back, so a clip cut short cannot
    // pass its half-way pose on as the new rest.
    stop();
    const auto it = clips_.find(name);
    if (it == clips_.end() || parent() == nullptr) {
        if (onDone) onDone();
        return;
    }
    Node& target = *parent();
    restScale_ = target.scale();
    restOpacity_ = target.opacity();
    restPosition_ = target.position();
    restRotation_ = target.rotation();
    if (asGroup_) target.setDrawnAsGroup(restScale_);
    current_ = it->first;
    playing_ = true;
    onDone_ = std::move(onDone);
    // A std::map keeps its elements in place when others are added, so the tween's lambda can hold
    // this pointer.
    const Clip* clip = &it->second;
    const float length = clip->length();
    // Sets the starting pose at once, so the parent is not drawn at full size before the tween's
    // first step.
    apply(*clip, 0);
    tween_ = tweens()
                 .progress(owner(), length, Ease::Linear,
                           [this, clip, length](float t) { apply(*clip, t * length); })
                 .onComplete([this] { finish(); });
}

void ClipPlayer::stop() {
    if (!playing_) return;
    tween_.kill(false);
    finish();
}

void ClipPlayer::finish() {
    playing_ = false;
    tween_ = {};
    if (Node* target = parent()) {
        target->setScale(restScale_);
        target->setOpacity(restOpacity_);
        target->setPosition(restPosition_);
        target->setRotation(restRotation_);
        // Cleared whatever asGroup_ says, since the setting may have changed while the clip ran.
        target->setDrawnAsGroup(std::nullopt);
    }
    // Moved out and run last, so the callback may start another clip and store a new onDone_. It
    // finds the parent at rest: after "Close" the opacity is back too, so hiding the parent is up
    // to the callback.
    auto done = std::move(onDone_);
    onDone_ = nullptr;
    if (done) done();
}

void ClipPlayer::apply(const Clip& clip, float time) {
    Node* target = parent();
    if (target == nullptr) return;
    Vec2 scale = restScale_;
    float opacity = restOpacity_;
    Vec2 position = restPosition_;
    float rotation = restRotation_;
    for (const ClipTrack& t : clip.tracks) {
        // Before its delay a track holds from, after its end it holds to. With from 0.6, to 1,
        // delay 0.1, duration 0.2 and Linear, time 0.2 gives local 0.5 and v 0.8. A zero duration
        // jumps at the delay instead of dividing by zero.
        const float local = t.duration > 0 ? std::clamp((time - t.delay) / t.duration, 0.0f, 1.0f)
                                           : (time >= t.delay ? 1.0f : 0.0f);
        const float v = t.from + (t.to - t.from) * ease(t.ease, local);
        // Tracks overwrite rather than combine: of two on the same property the later in the list
        // wins, even during its delay.
        switch (t.property) {
            case ClipTrack::Property::Scale:
                scale = restScale_ * v;
                break;
            case ClipTrack::Property::Opacity:
                opacity = restOpacity_ * v;
                break;
            case ClipTrack::Property::OffsetX:
                position.x = restPosition_.x + v;
                break;
            case ClipTrack::Property::OffsetY:
                position.y = restPosition_.y + v;
                break;
            case ClipTrack::Property::Rotation:
                rotation = restRotation_ + v;
                break;
        }
    }
    target->setScale(scale);
    target->setOpacity(opacity);
    target->setPosition(position);
    target->setRotation(rotation);
}

std::map<std::string, Clip, std::less<>> ClipPlayer::popupClips() {
    using P = ClipTrack::Property;
    std::map<std::string, Clip, std::less<>> clips;
    clips["Open"] =
        Clip{{{P::Scale, 0.7f, 1.0f, 0, 0.3f, Ease::OutBack}, {P::Opacity, 0, 1, 0, 0.2f, Ease::OutQuad}}};
    clips["Close"] =
        Clip{{{P::Scale, 1.0f, 0.85f, 0, 0.2f, Ease::InQuad}, {P::Opacity, 1, 0, 0, 0.2f, Ease::InQuad}}};
    return clips;
}

std::map<std::string, Clip, std::less<>> ClipPlayer::clipsFromJson(const Json& value) {
    if (value.is_string() && value.get<std::string>() == "popup") return popupClips();
    std::map<std::string, Clip, std::less<>> clips;
    if (!value.is_object()) {
        log::warn("ui: clips must be \"popup\" or an object of named clips");
        return clips;
    }
    static const std::pair<std::string_view, ClipTrack::Property> kProperties[] = {
        {"scale", ClipTrack::Property::Scale},
        {"opacity", ClipTrack::Property::Opacity},
        {"offset_x", ClipTrack::Property::OffsetX},
        {"offset_y", ClipTrack::Property::OffsetY},
        {"rotation", ClipTrack::Property::Rotation}};
    for (const auto& [name, tracks] : value.items()) {
        Clip clip;
        if (!tracks.is_array()) {
            log::warn("ui: clip \"" + name + "\" is not a list of tracks");
            continue;
        }
        for (const Json& t : tracks) {
            if (!t.is_object()) {
                log::warn("ui: clip \"" + name + "\" has a track that is not an object");
                continue;
            }
            const auto text = [&](const char* key, const char* fallback) {
                const auto it = t.find(key);
                return it != t.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
            };
            const std::string property = text("property", "");
            const auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                            [&](const auto& p) { return p.first == property; });
            if (found == std::end(kProperties)) {
                log::warn("ui: clip \"" + name + "\" has a track with unknown property \"" + property + "\"");
                continue;
            }
            ClipTrack track;
            track.property = found->second;
            const auto number = [&](const char* key, float fallback) {
                const auto it = t.find(key);
                return it != t.end() && it->is_number() ? it->get<float>() : fallback;
            };
            track.from = number("from", 1);
            track.to = number("to", 1);
            track.delay = std::max(0.0f, number("delay", 0));
            track.duration = std::max(0.0f, number("duration", 0.3f));
            const std::string easeName = text("ease", "Linear");
            if (const auto e = easeFromName(easeName)) {
                track.ease = *e;
            } else {
                // Only the ease is lost: the track is kept and stays Linear.
                log::warn("ui: clip \"" + name + "\" has unknown ease \"" + easeName + "\"");
            }
            clip.tracks.push_back(track);
        }
        // Stored even if its tracks were all skipped, which leaves a clip of length 0.
        clips[name] = std::move(clip);
    }
    return clips;
}

}  // namespace slots
