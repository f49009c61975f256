#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/locale.hpp"

namespace slots {

struct AppIdentity {
    std::string identifier;   // "com.luckyreels.slots"
    std::string productName;  // shown to the player and in support mails
    std::string version;
};

// What the game asks of the phone it runs on, beyond drawing and sound.
class DeviceServices {
  public:
    virtual ~DeviceServices() = default;

    [[nodiscard]] virtual AppIdentity identity() const = 0;
    [[nodiscard]] virtual std::string platformName() const = 0;
    [[nodiscard]] virtual std::optional<Locale> defaultLocale() const = 0;
    // A web page or a new mail ("mailto:"); false when the address is refused or nothing opened.
    [[nodiscard]] virtual bool openUrl(std::string_view url) = 0;
    // The platform's in-app rating sheet.
    virtual void requestReview() = 0;
};

// The desktop: identity from the game's settings, locale from the environment, links through
// xdg-open, and the review request opens the store page instead (there is no rating sheet).
class DesktopDevice final : public DeviceServices {
  public:
    using Launcher = std::function<bool(const std::string& url)>;

    DesktopDevice(AppIdentity identity, std::string storePage, Launcher launcher = {});

    [[nodiscard]] AppIdentity identity() const override { return identity_; }
    [[nodiscard]] std::string platformName() const override { return "desktop"; }
    [[nodiscard]] std::optional<Locale> defaultLocale() const override;
    [[nodiscard]] bool openUrl(std::string_view url) override;
    void requestReview() override;

  private:
    AppIdentity identity_;
    std::string storePage_;
    Launcher launcher_;
};

// Remembers what the game asked for, for tests. Refuses the same addresses the desktop refuses.
class RecordingDevice final : public DeviceServices {
  public:
    [[nodiscard]] AppIdentity identity() const override { return appIdentity; }
    [[nodiscard]] std::string platformName() const override { return "test"; }
    [[nodiscard]] std::optional<Locale> defaultLocale() const override { return locale; }
    [[nodiscard]] bool openUrl(std::string_view url) override;
    void requestReview() override { ++reviewRequests; }

    AppIdentity appIdentity{"com.example.slots", "Test Slots", "1.0"};
    std::optional<Locale> locale = Locale{"en", "US"};
    std::vector<std::string> openedUrls;
    int reviewRequests = 0;
};

// The game's device. Until one is installed, the desktop device built from the settings.
DeviceServices& device();
void installDevice(std::unique_ptr<DeviceServices> replacement);

}  // namespace slots
