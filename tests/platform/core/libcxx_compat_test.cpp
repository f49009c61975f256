/*
 * Runs the compat functions and the standard library's from_chars and to_chars on the same input
 * and demands equal outcomes, with the library as the reference. Reading is compared by status,
 * consumed length and value, for double and for float. Printing goes through one helper that picks
 * either implementation, first on chosen values and then on random bit patterns.
 */
#include "platform/compat/libcxx_compat.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

// The browser build's stand-ins for the floating-point conversions, held against the real ones of
// this build's library: stored amounts and number texts must read and print the same in both builds.
namespace slots {
namespace {

TEST(LibcxxCompat, ReadsFloatingTextAsTheLibraryDoes) {
    const char* const texts[] = {"1.5",  "-2e3", "0x10",  "+1",   " 1",     "inf",    "-INF", "nan",
                                 "1e400", "1e-400", "abc", ".5",   "5.",     "3.25xyz", "-",   ".",
                                 "",     "1e",   "1e+",   "00012", "-0",    "4.9e-324", "12,5", "1.7976931348623157e308"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const char* end = text + std::strlen(text);
        double ours = -7, theirs = -7;
        const auto a = compat::readFloating(text, end, ours);
        const auto b = std::from_chars(text, end, theirs);
        EXPECT_EQ(a.ec == std::errc{}, b.ec == std::errc{});
        EXPECT_EQ(a.ec == std::errc::result_out_of_range, b.ec == std::errc::result_out_of_range);
        // The stop position matters as much as the value: "3.25xyz" is read up to the x, and "1e+"
        // only up to the e.
        EXPECT_EQ(a.ptr - text, b.ptr - text);
        if (b.ec == std::errc{} && !std::isnan(theirs)) {
            // Comparing bits instead of values tells -0 from 0, which == would treat as equal. NaN
            // is left out because it has many bit patterns.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(theirs));
        }
        // The same texts are read again as float because the limits differ: 1.7976931348623157e308
        // fits a double but is far beyond a float.
        float oursF = -7, theirsF = -7;
        const auto c = compat::readFloating(text, end, oursF);
        const auto d = std::from_chars(text, end, theirsF);
        EXPECT_EQ(c.ec == std::errc{}, d.ec == std::errc{});
        EXPECT_EQ(c.ptr - text, d.ptr - text);
        if (d.ec == std::errc{} && !std::isnan(theirsF)) {
            EXPECT_EQ(oursF, theirsF);
        }
    }
}

template <class T>
std::string printed(T value, bool scientific, bool ours) {
    char buffer[512];
    std::to_chars_result r{};
    if (ours) {
        r = scientific ? compat::put(buffer, buffer + sizeof buffer, compat::shortestScientific(value))
                       : compat::shortest(buffer, buffer + sizeof buffer, value);
    } else {
        r = scientific ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                       : std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    // to_chars writes no terminating null, so the string is built from the range that ends at
    // r.ptr.
    return r.ec == std::errc{} ? std::string(buffer, r.ptr) : "error";
}

TEST(LibcxxCompat, PrintsTheShortestRoundTripTextAsTheLibraryDoes) {
    const double picked[] = {0.1, 1.0, 100.0, 1234.5, 1e21, 1e22, 123456789012345680.0, 5e-324, 0.000123,
                             1e-5, -2.5, 0.0, -0.0, 1.7976931348623157e308, 9007199254740993.0};
    for (double value : picked) {
        SCOPED_TRACE(value);
        EXPECT_EQ(printed(value, false, true), printed(value, false, false));
        EXPECT_EQ(printed(value, true, true), printed(value, true, false));
        const float f = static_cast<float>(value);
        EXPECT_EQ(printed(f, false, true), printed(f, false, false));
    }
    // Any bit pattern of a finite number, not only the tidy ones above.
    std::mt19937_64 bits(20240229);
    for (int i = 0; i < 4000; ++i) {
        const double d = std::bit_cast<double>(bits());
        // Both draws happen in every round, even when a value is then skipped as infinite or NaN,
        // so the index i in a failure message always points to the same pair.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (std::isfinite(d)) {
            ASSERT_EQ(printed(d, false, true), printed(d, false, false)) << i;
            ASSERT_EQ(printed(d, true, true), printed(d, true, false)) << i;
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(printed(f, false, true), printed(f, false, false)) << i;
        }
    }
}

}  // namespace
}  // namespace slots
