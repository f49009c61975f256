/*
 * Imitates an audio device by keeping state only, with no sound output. Each channel asks the
 * device through admit whether a sound exists, then reports a started play through record. Nothing
 * ends by itself as time passes: a one-shot plays until it is stopped, paused, replaced or ended
 * by finishOneShots.
 */
#include "platform/audio/memory_audio.hpp"

#include <algorithm>
#include <utility>

namespace slots {

// playing_ and paused_ are never both true; both false means silent. Channels refer back to their
// device, which owns them and so outlives them.
class MemoryAudio::Channel final : public AudioChannel {
  public:
    Channel(MemoryAudio& device, std::string label) : device_(device), label_(std::move(label)) {}

    void play(std::string_view sound, bool loop) override {
        sound_ = std::string(sound);
        loop_ = loop;
        paused_ = false;
        // A refused sound still replaces the old one: sound() reports its name while the channel
        // is silent, and no play is recorded.
        playing_ = device_.admit(sound);
        if (playing_) device_.record({label_, sound_, volume_, loop});
    }
    void stop() override {
        playing_ = false;
        paused_ = false;
    }
    void pause() override {
        // Pausing a silent channel does nothing, so a later resume cannot start a sound that was
        // stopped or finished.
        if (playing_) {
            playing_ = false;
            paused_ = true;
        }
    }
    void resume() override {
        if (paused_) {
            paused_ = false;
            playing_ = true;
        }
    }
    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    [[nodiscard]] float volume() const override { return volume_; }
    [[nodiscard]] std::string sound() const override { return sound_; }
    [[nodiscard]] bool isLooping() const override { return loop_; }
    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] bool isPaused() const override { return paused_; }

    void finishOneShot() {
        // A paused one-shot ends too and can no longer be resumed.
        if (!loop_) {
            playing_ = false;
            paused_ = false;
        }
    }

  private:
    MemoryAudio& device_;
    std::string label_;
    std::string sound_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
};

MemoryAudio::MemoryAudio(int effectChannels, std::optional<std::filesystem::path> soundsFolder,
                         bool keepHistory)
    : keepHistory_(keepHistory) {
    // At least one effect channel exists even when 0 or less is asked for.
    const int count = std::max(effectChannels, 1);
    for (int i = 0; i < count; ++i)
        effects_.push_back(std::make_unique<Channel>(*this, "effect" + std::to_string(i)));
    stoppable_ = std::make_unique<Channel>(*this, "stoppable");
    music_ = std::make_unique<Channel>(*this, "music");
    if (soundsFolder) library_.emplace(std::move(*soundsFolder));
}

// Defined here, where Channel is complete, because the unique_ptr members need its full type to
// delete it.
MemoryAudio::~MemoryAudio() = default;

int MemoryAudio::effectChannelCount() const {
    return static_cast<int>(effects_.size());
}

AudioChannel& MemoryAudio::effectChannel(int index) {
    // at() throws for an index out of range; a negative one turns into a huge unsigned value and
    // throws as well.
    return *effects_.at(static_cast<std::size_t>(index));
}

AudioChannel& MemoryAudio::stoppableChannel() {
    return *stoppable_;
}
AudioChannel& MemoryAudio::musicChannel() {
    return *music_;
}

void MemoryAudio::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
}

bool MemoryAudio::hasSound(std::string_view sound) const {
    // Uses has, which stays quiet, where admit uses find, which logs a missing sound. Without a
    // library any well-formed name counts as present.
    return library_ ? library_->has(sound) : SoundLibrary::isValidName(sound);
}

void MemoryAudio::finishOneShots() {
    for (auto& channel : effects_) channel->finishOneShot();
    stoppable_->finishOneShot();
    music_->finishOneShot();
}

bool MemoryAudio::admit(std::string_view sound) {
    if (library_) return library_->find(sound).has_value();
    return SoundLibrary::isValidName(sound);
}

void MemoryAudio::record(Play play) {
    if (keepHistory_) plays_.push_back(std::move(play));
}

}  // namespace slots
