#pragma once

#include <string>

namespace slots {

// What the game tells the reward service about itself; start-up fills it.
struct InitInfo {
    std::string gameId;
    std::string system;
    std::string idfa;
    std::string appVersion;
    std::string deviceId;
    std::string channel;
    std::string packageName;
};

}  // namespace slots
