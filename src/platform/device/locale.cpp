/*
 * Turns POSIX-style locale names into a lowercase language and an uppercase country. The
 * environment lookup settles on one variable and hands its value to the parser, which gives up as
 * soon as the language part does not fit.
 */
#include "platform/device/locale.hpp"

#include <cctype>
#include <cstdlib>

namespace slots {

namespace {

bool allLetters(std::string_view text) {
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string uppered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<Locale> parseLocale(std::string_view name) {
    // Without a codeset or modifier the search gives npos and substr keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    const std::size_t split = name.find_first_of("_-");
    const std::string_view language = name.substr(0, split);
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return std::nullopt;
    Locale locale{lowered(language), {}};
    if (split != std::string_view::npos) {
        const std::string_view country = name.substr(split + 1);
        // A country in neither form is dropped but the language stays: "zh_Hant_TW" gives "zh"
        // with an empty country.
        if ((country.size() == 2 && allLetters(country)) ||
            (country.size() == 3 && std::isdigit(static_cast<unsigned char>(country[0])) != 0)) {
            locale.country = uppered(country);
        }
    }
    return locale;
}

std::optional<Locale> localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even if it does not parse: LC_ALL=C gives no locale
        // whatever LANG holds.
        if (value != nullptr && *value != '\0') return parseLocale(value);
    }
    return std::nullopt;
}

}  // namespace slots
