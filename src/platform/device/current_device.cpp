#include <memory>
#include <utility>

#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"

namespace slots {

namespace {
std::unique_ptr<Device>& installed() {
    static std::unique_ptr<Device> current = [] {
        const Settings& game = settings();
        return std::make_unique<DesktopDevice>(AppIdentity{game.identifier, game.productName, game.version},
                                               game.storePage);
    }();
    return current;
}
}  // namespace

Device& device() { return *installed(); }

void installDevice(std::unique_ptr<Device> replacement) {
    if (replacement) installed() = std::move(replacement);
}

}  // namespace slots
