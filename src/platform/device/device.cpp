/*
 * Implements the desktop device and the recording one, both of which pass each address through the
 * same check before acting on it. A review request on the desktop is just another link to open.
 */
#include "platform/device/device.hpp"

#include <utility>

#include "platform/core/log.hpp"
#include "platform/device/url_opener.hpp"

namespace slots {

DesktopDevice::DesktopDevice(AppIdentity identity, std::string storePage, Launcher launcher)
    : identity_(std::move(identity)), storePage_(std::move(storePage)), launcher_(std::move(launcher)) {
    // An empty std::function would throw when called, so the system opener fills in.
    if (!launcher_) launcher_ = launchSystemOpener;
}

std::optional<Locale> DesktopDevice::defaultLocale() const {
    return localeFromEnvironment();
}

bool DesktopDevice::openUrl(std::string_view url) {
    const std::string address(url);
    if (!isOpenableUrl(address)) {
        log::warn("refused to open \"" + address + "\": only http, https and mailto links are opened");
        return false;
    }
    return launcher_(address);
}

void DesktopDevice::requestReview() {
    if (storePage_.empty()) {
        log::info("review requested, but no store page is set");
        return;
    }
    // Goes through openUrl, so the store page must pass the address check too.
    if (!openUrl(storePage_)) log::warn("review requested, but the store page could not be opened");
}

bool RecordingDevice::openUrl(std::string_view url) {
    // Refused addresses are not recorded.
    if (!isOpenableUrl(url)) return false;
    openedUrls.emplace_back(url);
    return true;
}

}  // namespace slots
