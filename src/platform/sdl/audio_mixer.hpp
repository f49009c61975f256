#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/audio.hpp"

namespace slots {

// Opens the sound card through SDL_mixer, with the game's sounds read from `soundsFolder`.
// A machine without an audio device gets the silent stand-in instead: the game plays on mute.
[[nodiscard]] std::unique_ptr<Audio> openMixerAudio(const std::filesystem::path& soundsFolder,
                                                    int effectChannels = 8);

}  // namespace slots
