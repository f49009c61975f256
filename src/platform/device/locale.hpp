#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace slots {

struct Locale {
    std::string language;  // "en"
    std::string country;   // "US"; empty when the locale names none

    friend bool operator==(const Locale&, const Locale&) = default;
};

// A POSIX locale name ("en_US.UTF-8", "de_DE@euro", "pt_BR", "fr"). "C", "POSIX" and anything that
// does not start with a language code name no locale.
[[nodiscard]] std::optional<Locale> parseLocale(std::string_view name);

// The player's locale from LC_ALL, LC_MESSAGES or LANG, the first one set.
[[nodiscard]] std::optional<Locale> localeFromEnvironment();

}  // namespace slots
