#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace slots {

// One voice of the mixer: it holds one sound at a time (by name), a volume, and plays, pauses or
// stops it. Effect channels play one-shot sounds; the music channel streams a loop.
class AudioChannel {
  public:
    virtual ~AudioChannel() = default;

    // Starts `sound` from its beginning, replacing whatever the channel played. A sound the game
    // does not have leaves the channel silent (the library logs it once).
    virtual void play(std::string_view sound, bool loop = false) = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;  // only a paused sound continues; a stopped one stays stopped

    virtual void setVolume(float volume) = 0;  // clamped to [0, 1]
    [[nodiscard]] virtual float volume() const = 0;

    [[nodiscard]] virtual std::string sound() const = 0;  // the last sound given to play()
    [[nodiscard]] virtual bool isLooping() const = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;  // audible now: false while paused or finished
    [[nodiscard]] virtual bool isPaused() const = 0;
};

// The game's audio device: a pool of effect channels, one channel the caller may stop (the reel
// scroll), one music channel, and a listener volume that scales everything (0 mutes the game while
// an advertisement plays).
class Audio {
  public:
    virtual ~Audio() = default;

    [[nodiscard]] virtual int effectChannelCount() const = 0;
    virtual AudioChannel& effectChannel(int index) = 0;  // index in [0, effectChannelCount())
    virtual AudioChannel& stoppableChannel() = 0;
    virtual AudioChannel& musicChannel() = 0;

    virtual void setListenerVolume(float volume) = 0;  // clamped to [0, 1]
    [[nodiscard]] virtual float listenerVolume() const = 0;

    // True when the game has a sound of this name. Never logs: callers ask before they play.
    [[nodiscard]] virtual bool hasSound(std::string_view sound) const = 0;
};

// The game's one audio device. Until the desktop backend installs the mixer, a silent device that
// keeps the channels' state stands in, so the game and its tests run without a sound card.
Audio& audio();
void installAudio(std::unique_ptr<Audio> device);

}  // namespace slots
