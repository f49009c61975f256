#pragma once

#include <optional>
#include <string>

namespace slots {

class Node;

// The command-line switches of the desktop game for its stand-in ad SDK and its analytics. Unset
// switches leave the environment's settings (SLOTS_ADS_*) in force.
struct DesktopAdsSwitches {
    std::string fill;                   // --ads-fill always|never|RATE
    std::string showFail;               // --ads-show-fail never|every-other|always
    bool closeEarly = false;            // --ads-close-early
    bool autoClose = false;             // --ads-auto-close
    std::optional<double> loadSeconds;  // --ads-load-seconds S
    bool analyticsStdout = false;       // --analytics-stdout
};

// Sets the desktop's ad SDK up behind the bridge with these switches, puts its overlay on
// `overlayLayer` and starts the SDK host (which reads "QuilloSDKConfig.json"). Call once, before
// the start-up object runs. False, with the reason, when a switch does not read.
[[nodiscard]] bool startDesktopAds(const DesktopAdsSwitches& switches, Node& overlayLayer,
                                   std::string& error);

}  // namespace slots
