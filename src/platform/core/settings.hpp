#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace slots {

// The build settings: where the reward server is and how to talk to it, and the app's identity and
// its pages. Read from assets/settings.json; every field can be replaced by an environment variable
// (docs/settings.md lists them), so a test or a developer points the game elsewhere without a rebuild.
struct Settings {
    std::string redeemBaseUrl;        // redeem.base_url            SLOTS_REDEEM_BASE_URL
    std::string redeemTransportKey;   // redeem.transport_key       SLOTS_REDEEM_TRANSPORT_KEY (never logged)
    double redeemTimeoutSeconds = 0;  // redeem.timeout_seconds     SLOTS_REDEEM_TIMEOUT_SECONDS
    std::string productName;          // app.product_name           SLOTS_APP_PRODUCT_NAME
    std::string identifier;           // app.identifier             SLOTS_APP_IDENTIFIER
    std::string version;              // app.version                SLOTS_APP_VERSION
    std::string storeNumericId;       // store.numeric_id           SLOTS_STORE_NUMERIC_ID
    std::string storePage;            // store.page                 SLOTS_STORE_PAGE
    std::string developerPage;        // store.developer_page       SLOTS_STORE_DEVELOPER_PAGE
    std::string supportAddress;       // support.address            SLOTS_SUPPORT_ADDRESS
    std::string privacyPolicyPage;    // web.privacy_policy         SLOTS_WEB_PRIVACY_POLICY
    std::string termsPage;            // web.terms                  SLOTS_WEB_TERMS
};

// Either settings or the reason there are none, naming the file and the field (or variable).
struct SettingsResult {
    std::optional<Settings> settings;
    std::string error;

    [[nodiscard]] bool ok() const { return settings.has_value(); }
    explicit operator bool() const { return ok(); }
};

// Reads an environment variable; tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
[[nodiscard]] std::optional<std::string> processEnv(std::string_view name);

// Reads `file` and applies the environment overrides. A missing or unreadable file, bad JSON, or a
// field that is missing (with no variable to replace it) or of the wrong type is an error.
[[nodiscard]] SettingsResult loadSettings(const std::filesystem::path& file,
                                          const EnvLookup& env = processEnv);
// The same for the file's text; `where` names the file in the errors.
[[nodiscard]] SettingsResult parseSettings(const std::string& fileText, const std::string& where,
                                           const EnvLookup& env = processEnv);

// The settings as text for the log and --help screens, with the transport key masked.
[[nodiscard]] std::string describe(const Settings& settings);

// The game's settings, read once from the assets' settings.json. On an error, loadedSettings()
// carries it (logged once) and settings() holds empty fields, so features that need them stay off.
const SettingsResult& loadedSettings();
const Settings& settings();
// Replaces the game's settings (tests, or a main that loaded them from elsewhere).
void installSettings(Settings settings);

}  // namespace slots
