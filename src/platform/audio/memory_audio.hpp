#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/sound_library.hpp"

namespace slots {

// A silent audio device that keeps every channel's state and remembers what was played: the
// stand-in when no sound card is open, and what tests listen to.
class MemoryAudio final : public Audio {
  public:
    struct Play {
        std::string channel;  // "effect0".., "stoppable", "music"
        std::string sound;
        float volume = 0.0f;  // the channel's volume when it started
        bool loop = false;
    };

    // With a sounds folder, a name without a file stays silent and is logged once, as on the
    // device; without one every name counts as present. `keepHistory` off keeps no list of plays
    // (the long-running stand-in of a game without a sound card).
    explicit MemoryAudio(int effectChannels = 8, std::optional<std::filesystem::path> soundsFolder = {},
                         bool keepHistory = true);
    ~MemoryAudio() override;

    [[nodiscard]] int effectChannelCount() const override;
    AudioChannel& effectChannel(int index) override;
    AudioChannel& stoppableChannel() override;
    AudioChannel& musicChannel() override;

    void setListenerVolume(float volume) override;
    [[nodiscard]] float listenerVolume() const override { return listener_; }
    [[nodiscard]] bool hasSound(std::string_view sound) const override;

    [[nodiscard]] const std::vector<Play>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }
    // One-shot sounds come to their end; loops keep playing.
    void finishOneShots();

  private:
    class Channel;
    friend class Channel;

    bool admit(std::string_view sound);
    void record(Play play);

    std::vector<std::unique_ptr<Channel>> effects_;
    std::unique_ptr<Channel> stoppable_;
    std::unique_ptr<Channel> music_;
    std::optional<SoundLibrary> library_;
    std::vector<Play> plays_;
    float listener_ = 1.0f;
    bool keepHistory_ = true;
};

}  // namespace slots
