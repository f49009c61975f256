#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

// settings.json ships with the game but may be edited, and every field can come from an environment
// variable. The input is the file's text, then a line "--", then "NAME=value" lines for the
// environment. Settings that read have a timeout the HTTP client can wait and describe themselves
// with the transport key masked; an error says what is wrong.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find("\n--\n");
    const std::string file(input.substr(0, split));
    std::map<std::string, std::string, std::less<>> env;
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 4);
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            if (const auto eq = line.find('='); eq != std::string_view::npos)
                env[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    const auto result = slots::parseSettings(file, "settings.json", [&env](std::string_view name) {
        const auto it = env.find(name);
        return it == env.end() ? std::optional<std::string>() : std::optional<std::string>(it->second);
    });
    if (result.ok()) {
        const double timeout = result.settings->redeemTimeoutSeconds;
        if (!(timeout > 0 && timeout <= 3600)) std::abort();
        // The description tells only whether the key is set and how long it is: another key of the
        // same length describes the same.
        slots::Settings other = *result.settings;
        for (char& c : other.redeemTransportKey) c = c == 'x' ? 'y' : 'x';
        if (slots::describe(other) != slots::describe(*result.settings)) std::abort();
    } else if (result.error.empty()) {
        std::abort();
    }
    slots::log::clearMessages();
    return 0;
}
