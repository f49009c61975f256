/*
 * Feeds a table of locale names to parseLocale and compares the optional results. The country
 * comes back in upper case ("pt-br" gives "BR"), and anything from a dot or @ on is dropped.
 */
#include "platform/device/locale.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace slots {
namespace {

TEST(Locale, ReadsLanguageAndCountryFromPosixNames) {
    struct Case {
        const char* name;
        // An empty country means a language on its own, as in "fr"; nullopt means no language was
        // found.
        std::optional<Locale> expected;
    };
    const std::vector<Case> cases{
        {"en_US.UTF-8", Locale{"en", "US"}},
        {"de_DE@euro", Locale{"de", "DE"}},
        {"pt-br", Locale{"pt", "BR"}},
        {"fr", Locale{"fr", ""}},
        {"es_419", Locale{"es", "419"}},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"1234", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseLocale(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace slots
