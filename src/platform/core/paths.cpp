/*
 * Finds the data, config and assets directories anew on each call: an override set by the program
 * wins, then the environment, then a default. The overrides are the one thing remembered, so a
 * setter or a changed variable takes effect at the next call but moves nothing already on disk.
 * The data and config directories are created when absent.
 */
#include "platform/core/paths.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace slots::paths {

namespace {
std::optional<std::filesystem::path>& dataOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
std::optional<std::filesystem::path>& configOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
std::optional<std::filesystem::path>& assetsOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path defaultDataDir() {
    // An empty variable counts as unset. This one names the directory itself, while the XDG one is
    // a parent: XDG_DATA_HOME=/x gives /x/slots.
    if (const char* env = std::getenv("SLOTS_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "slots";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "slots";
    }
    return std::filesystem::temp_directory_path() / "slots";
}
std::filesystem::path defaultConfigDir() {
    if (const char* env = std::getenv("SLOTS_CONFIG_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "slots";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / "slots";
    // The name differs from the data fallback, so the two stay apart even in the temporary
    // directory.
    return std::filesystem::temp_directory_path() / "slots-config";
}
}  // namespace

std::filesystem::path configDir() {
    std::filesystem::path dir = configOverride() ? *configOverride() : defaultConfigDir();
    std::error_code ec;
    // Permissions are set just after creation; a directory that already exists keeps its own.
    // Failures land in ec and the path is returned anyway, so callers meet the error when they
    // open a file there.
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    return dir;
}

void setConfigDir(const std::filesystem::path& dir) { configOverride() = dir; }

std::filesystem::path dataDir() {
    std::filesystem::path dir = dataOverride() ? *dataOverride() : defaultDataDir();
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    return dir;
}

void setDataDir(const std::filesystem::path& dir) { dataOverride() = dir; }

std::filesystem::path assetsDir() {
    if (assetsOverride()) return *assetsOverride();
    if (const char* env = std::getenv("SLOTS_ASSETS_DIR"); env && *env) return env;
    // Without quotes this is a value fixed at build time, not the environment variable of the same
    // name.
    return SLOTS_ASSETS_DIR;
}

void setAssetsDir(const std::filesystem::path& dir) { assetsOverride() = dir; }

}  // namespace slots::paths
