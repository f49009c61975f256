#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace slots {

// Finds the game's sounds by name: "reel_stop" is the file reel_stop.wav in the sounds folder.
// A name without a file is reported once and then stays quiet, so a missing sound in a loop that
// plays every frame does not flood the log.
class SoundLibrary {
  public:
    explicit SoundLibrary(std::filesystem::path folder);

    // The file of `sound`, or nullopt (logged the first time) when there is none. Names are plain
    // words: anything that could leave the sounds folder is refused.
    [[nodiscard]] std::optional<std::filesystem::path> find(std::string_view sound);
    [[nodiscard]] bool has(std::string_view sound) const;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    static bool isValidName(std::string_view sound);

  private:
    [[nodiscard]] std::optional<std::filesystem::path> locate(std::string_view sound) const;

    std::filesystem::path folder_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace slots
