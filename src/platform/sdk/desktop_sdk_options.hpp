#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace slots {

// How the desktop stand-in SDK behaves, beyond its configuration file: for tests and for showing
// the game's ad paths on purpose. The game binary sets these from its command line; the environment
// variables named beside each field set them everywhere else.
struct DesktopSdkOptions {
    enum class ShowFailures { Never, EveryOther, Always };

    std::optional<double> fillRate;                   // SLOTS_ADS_FILL: "always", "never" or 0..1
    ShowFailures showFailures = ShowFailures::Never;  // SLOTS_ADS_SHOW_FAIL: "never", "every-other", "always"
    bool closeEarly = false;                          // SLOTS_ADS_CLOSE_EARLY=1: ads close before their end
    bool autoClose = false;                         // SLOTS_ADS_AUTO_CLOSE=1: close at the end without a tap
    std::optional<double> loadSeconds;              // SLOTS_ADS_LOAD_SECONDS
    std::optional<double> attributionDelaySeconds;  // SLOTS_ADS_ATTRIBUTION_DELAY
    std::uint64_t seed = 0xAD5EEDu;                 // fill draws; apart from the game's own random source

    static DesktopSdkOptions fromEnvironment();

    // Each returns false, changing nothing, when the text does not read.
    [[nodiscard]] bool setFill(std::string_view text);
    [[nodiscard]] bool setShowFailures(std::string_view text);
    [[nodiscard]] static std::optional<double> readSeconds(std::string_view text);
};

}  // namespace slots
