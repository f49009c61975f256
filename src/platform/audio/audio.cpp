/*
 * Holds the game's audio device, at first a silent one with eight effect channels and no play
 * history.
 */
#include "platform/audio/audio.hpp"

#include <utility>

#include "platform/audio/memory_audio.hpp"

namespace slots {

namespace {
std::unique_ptr<Audio>& device() {
    static std::unique_ptr<Audio> installed = std::make_unique<MemoryAudio>(8, std::nullopt, false);
    return installed;
}
}  // namespace

Audio& audio() {
    return *device();
}

// Null is ignored, so audio() always has a device to return. A swap destroys the old device and
// its channels.
void installAudio(std::unique_ptr<Audio> replacement) {
    if (replacement) device() = std::move(replacement);
}

}  // namespace slots
