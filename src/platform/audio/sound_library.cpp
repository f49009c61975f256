/*
 * Maps sound names to .wav files in one folder. Both lookups go through locate, which checks the
 * name before the disk; find also logs a missing name once, while has stays silent.
 */
#include "platform/audio/sound_library.hpp"

#include <system_error>
#include <utility>

#include "platform/core/log.hpp"

namespace slots {

SoundLibrary::SoundLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Names have 1 to 64 ASCII letters, digits, underscores or hyphens. With no dot or slash allowed,
// the path built from one stays directly inside the folder.
bool SoundLibrary::isValidName(std::string_view sound) {
    if (sound.empty() || sound.size() > 64) return false;
    for (const char c : sound) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

std::optional<std::filesystem::path> SoundLibrary::locate(std::string_view sound) const {
    if (!isValidName(sound)) return std::nullopt;
    std::filesystem::path file = folder_ / (std::string(sound) + ".wav");
    std::error_code ec;
    // With an error code, a failed disk query counts as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::optional<std::filesystem::path> SoundLibrary::find(std::string_view sound) {
    auto file = locate(sound);
    // reported_ only mutes the log. The disk is asked on each call, so a file added later is
    // found.
    if (!file && reported_.find(sound) == reported_.end()) {
        reported_.emplace(sound);
        log::warn("sound \"" + std::string(sound) + "\" not found in " + folder_.string());
    }
    return file;
}

bool SoundLibrary::has(std::string_view sound) const {
    return locate(sound).has_value();
}

}  // namespace slots
