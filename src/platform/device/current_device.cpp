/*
 * Holds the one device object the game uses, built from the settings on first access unless
 * replaced.
 */
#include <memory>
#include <utility>

#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"

namespace slots {

namespace {
std::unique_ptr<DeviceServices>& installed() {
    static std::unique_ptr<DeviceServices> current = [] {
        const Settings& game = settings();
        return std::make_unique<DesktopDevice>(AppIdentity{game.identifier, game.productName, game.version},
                                               game.storePage);
    }();
    return current;
}
}  // namespace

DeviceServices& device() {
    return *installed();
}

void installDevice(std::unique_ptr<DeviceServices> replacement) {
    // Null is ignored so device() always has an object; a replacement destroys the old one, ending
    // references to it.
    if (replacement) installed() = std::move(replacement);
}

}  // namespace slots
