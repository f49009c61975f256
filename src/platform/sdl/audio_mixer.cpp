/*
 * Plays the game's sounds through SDL_mixer. openMixerAudio starts SDL's audio and opens the
 * device, or undoes what it started and returns the silent MemoryAudio. MixerAudio owns the loaded
 * clips and the channels; a channel's play asks it for the clip, sets the volume and starts the
 * sound. Channels hold a reference back to their device for clips and the listener volume, so the
 * device must not be copied and must outlive their use.
 */
#include "platform/sdl/audio_mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/memory_audio.hpp"
#include "platform/audio/sound_library.hpp"
#include "platform/core/log.hpp"

namespace slots {

namespace {

// Scales the product of both volumes to the mixer's range, rounding to the nearest step. With a
// maximum of 128, a channel at 0.5 under a listener at 0.5 gives 32.
int mixerVolume(float volume, float listener) {
    return std::clamp(static_cast<int>(std::lround(volume * listener * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

class MixerAudio;

// Effect and stoppable channels map onto SDL_mixer's numbered channels.
class ChunkChannel final : public AudioChannel {
  public:
    ChunkChannel(MixerAudio& device, int channel) : device_(device), channel_(channel) {}

    void play(std::string_view sound, bool loop) override;
    void stop() override {
        Mix_HaltChannel(channel_);
        paused_ = false;
    }
    void pause() override {
        // Only a channel that is sounding gets the mark, so pausing an idle one leaves nothing for
        // resume to act on.
        if (Mix_Playing(channel_) != 0 && Mix_Paused(channel_) == 0) {
            Mix_Pause(channel_);
            paused_ = true;
        }
    }
    void resume() override {
        if (paused_) {
            Mix_Resume(channel_);
            paused_ = false;
        }
    }
    void setVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        apply();
    }
    [[nodiscard]] float volume() const override { return volume_; }
    [[nodiscard]] std::string sound() const override { return sound_; }
    [[nodiscard]] bool isLooping() const override { return loop_; }
    [[nodiscard]] bool isPlaying() const override {
        // Mix_Playing also counts a paused channel as playing, so the second test is needed to
        // tell the two apart.
        return Mix_Playing(channel_) != 0 && Mix_Paused(channel_) == 0;
    }
    [[nodiscard]] bool isPaused() const override { return paused_ && Mix_Playing(channel_) != 0; }

    void apply();

  private:
    MixerAudio& device_;
    int channel_;
    // The name last given to play, kept even when the clip could not be loaded or has already
    // ended.
    std::string sound_;
    float volume_ = 1.0f;
    bool loop_ = false;
    // Not cleared when a clip ends by itself, so isPaused also asks the mixer whether the channel
    // still holds one.
    bool paused_ = false;
};

// SDL_mixer streams exactly one music track, which is all the game needs.
class MusicChannel final : public AudioChannel {
  public:
    explicit MusicChannel(MixerAudio& device) : device_(device) {}

    void play(std::string_view sound, bool loop) override;
    void stop() override {
        Mix_HaltMusic();
        paused_ = false;
    }
    void pause() override {
        if (Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0) {
            Mix_PauseMusic();
            paused_ = true;
        }
    }
    void resume() override {
        if (paused_) {
            Mix_ResumeMusic();
            paused_ = false;
        }
    }
    void setVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        apply();
    }
    [[nodiscard]] float volume() const override { return volume_; }
    [[nodiscard]] std::string sound() const override { return sound_; }
    [[nodiscard]] bool isLooping() const override { return loop_; }
    [[nodiscard]] bool isPlaying() const override {
        return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    }
    [[nodiscard]] bool isPaused() const override { return paused_ && Mix_PlayingMusic() != 0; }

    void apply();

  private:
    MixerAudio& device_;
    std::string sound_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
};

class MixerAudio final : public Audio {
  public:
    MixerAudio(std::filesystem::path soundsFolder, int effectChannels)
        : library_(std::move(soundsFolder)), music_(*this) {
        // One channel more than the effects need: with 8 effect channels, 0 to 7 play effects and
        // 8 is the stoppable one, so an effect cannot cut it off.
        Mix_AllocateChannels(effectChannels + 1);
        for (int i = 0; i < effectChannels; ++i) effects_.push_back(std::make_unique<ChunkChannel>(*this, i));
        stoppable_ = std::make_unique<ChunkChannel>(*this, effectChannels);
    }

    ~MixerAudio() override {
        // Everything is halted before the clips are freed, because the mixer reads from them while
        // they play, and the clips are freed before the device that loaded them is closed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        for (auto& [name, track] : tracks_) Mix_FreeMusic(track);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    [[nodiscard]] int effectChannelCount() const override { return static_cast<int>(effects_.size()); }
    AudioChannel& effectChannel(int index) override { return *effects_.at(static_cast<std::size_t>(index)); }
    AudioChannel& stoppableChannel() override { return *stoppable_; }
    AudioChannel& musicChannel() override { return music_; }

    void setListenerVolume(float volume) override {
        listener_ = std::clamp(volume, 0.0f, 1.0f);
        // Each channel's mixer volume has the listener's share multiplied in, so all of them are
        // set again, and sounds already playing change at once.
        for (auto& channel : effects_) channel->apply();
        stoppable_->apply();
        music_.apply();
    }
    [[nodiscard]] float listenerVolume() const override { return listener_; }
    [[nodiscard]] bool hasSound(std::string_view sound) const override { return library_.has(sound); }

    // Loads a sound on first use and keeps it until the device goes; callers must not free it.
    // Failures are not remembered, so the next play looks for the file again. A sound missing from
    // the library gives null without a warning here.
    Mix_Chunk* chunk(std::string_view sound) {
        if (auto it = chunks_.find(sound); it != chunks_.end()) return it->second;
        const auto file = library_.find(sound);
        if (!file) return nullptr;
        Mix_Chunk* loaded = Mix_LoadWAV(file->string().c_str());
        if (loaded == nullptr) {
            log::warn("sound \"" + std::string(sound) + "\" could not be read: " + Mix_GetError());
            return nullptr;
        }
        chunks_.emplace(std::string(sound), loaded);
        return loaded;
    }

    // Music has its own cache because SDL_mixer uses another type for it; ownership and failures
    // work as in chunk.
    Mix_Music* track(std::string_view sound) {
        if (auto it = tracks_.find(sound); it != tracks_.end()) return it->second;
        const auto file = library_.find(sound);
        if (!file) return nullptr;
        Mix_Music* loaded = Mix_LoadMUS(file->string().c_str());
        if (loaded == nullptr) {
            log::warn("music \"" + std::string(sound) + "\" could not be read: " + Mix_GetError());
            return nullptr;
        }
        tracks_.emplace(std::string(sound), loaded);
        return loaded;
    }

  private:
    SoundLibrary library_;
    std::vector<std::unique_ptr<ChunkChannel>> effects_;
    std::unique_ptr<ChunkChannel> stoppable_;
    MusicChannel music_;
    // The transparent comparison lets a string_view be looked up without building a string first.
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<std::string, Mix_Music*, std::less<>> tracks_;
    float listener_ = 1.0f;
};

void ChunkChannel::play(std::string_view sound, bool loop) {
    sound_ = std::string(sound);
    loop_ = loop;
    paused_ = false;
    // The old sound stops before the new one is looked up, so a missing or unreadable clip leaves
    // the channel silent.
    Mix_HaltChannel(channel_);
    Mix_Chunk* clip = device_.chunk(sound);
    if (clip == nullptr) return;
    // Set before the start, so that the clip does not begin at a volume left from an earlier
    // listener setting.
    apply();
    if (Mix_PlayChannel(channel_, clip, loop ? -1 : 0) < 0) {
        log::warn("sound \"" + sound_ + "\" could not be played: " + Mix_GetError());
    }
}

void ChunkChannel::apply() {
    Mix_Volume(channel_, mixerVolume(volume_, device_.listenerVolume()));
}

void MusicChannel::play(std::string_view sound, bool loop) {
    sound_ = std::string(sound);
    loop_ = loop;
    paused_ = false;
    Mix_HaltMusic();
    Mix_Music* clip = device_.track(sound);
    if (clip == nullptr) return;
    apply();
    // The music call counts plays where the effect call counts repeats, so "once" is 1 here and 0
    // there; -1 loops without end in both.
    if (Mix_PlayMusic(clip, loop ? -1 : 1) < 0) {
        log::warn("music \"" + sound_ + "\" could not be played: " + Mix_GetError());
    }
}

void MusicChannel::apply() {
    Mix_VolumeMusic(mixerVolume(volume_, device_.listenerVolume()));
}

}  // namespace

std::unique_ptr<Audio> openMixerAudio(const std::filesystem::path& soundsFolder, int effectChannels) {
    // At least one effect channel exists even when 0 or a negative count is asked for, in the
    // muted fallback too.
    effectChannels = std::max(effectChannels, 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("no audio device, the game plays muted: ") + SDL_GetError());
        return std::make_unique<MemoryAudio>(effectChannels, soundsFolder, false);
    }
    Mix_Init(0);
    // A buffer of 1024 frames at 44100 per second holds about 23 ms, which bounds how finely a
    // sound's start can be timed.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warn(std::string("audio device could not be opened, the game plays muted: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<MemoryAudio>(effectChannels, soundsFolder, false);
    }
    return std::make_unique<MixerAudio>(soundsFolder, effectChannels);
}

}  // namespace slots
