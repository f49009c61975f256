#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace slots::testing {

// A case's description as gtest will list it, for `ctest -R` and for the failure report: gtest
// takes only letters, digits and underscores, so apostrophes go and every other run of characters
// becomes one underscore ("the pixel's corner: a quarter" lists as the_pixels_corner_a_quarter).
inline std::string caseName(std::string_view description) {
    std::string name;
    bool gap = false;
    for (const char c : description) {
        if (c == '\'') continue;
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) name += '_';
        gap = false;
        name += c;
    }
    return name;
}

// Names each instance of a parameterised test after its case's `name` field:
// INSTANTIATE_TEST_SUITE_P(Rows, WildVariants, ::testing::Values(...), testing::NamedCase{}).
struct NamedCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace slots::testing
