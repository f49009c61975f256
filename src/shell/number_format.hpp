#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number texts in the invariant culture: custom numeric formats ("#,##0", "#,##0.##", "+#,##0", "0,0")
// and a few standard ones ("D2", "F6", "N0", "X2"). Floats and doubles are kept apart on purpose: a
// float is rounded to 7 significant digits before formatting, a double to 15, and widening a float
// first would change texts.
namespace slots::text {

// A single value with a format string (custom or standard); an empty format is the general form.
[[nodiscard]] std::string formatNumber(int value, std::string_view format);
[[nodiscard]] std::string formatNumber(std::int64_t value, std::string_view format);
[[nodiscard]] std::string formatNumber(float value, std::string_view format);
[[nodiscard]] std::string formatNumber(double value, std::string_view format);

// The general form "{0}": integers in decimal, a double as its shortest round-trip text, a float as
// the shortest text that reads back as the same float ("1E+15" style exponents past 15 digits for a
// double and 7 for a float), "NaN", "Infinity", "-Infinity".
[[nodiscard]] std::string toText(int value);
[[nodiscard]] std::string toText(std::int64_t value);
[[nodiscard]] std::string toText(float value);
[[nodiscard]] std::string toText(double value);

}  // namespace slots::text
