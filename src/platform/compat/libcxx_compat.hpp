#pragma once
// What the browser build's older C++ library lacks and the game uses: std::bit_cast and the
// floating-point overloads of std::to_chars and std::from_chars. The build force-includes this file
// (cmake/web.cmake); with a library that has them it adds nothing to std. The stand-ins live in
// slots::compat on every build, so the desktop tests hold them against the real ones.

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace slots::compat {

// The shortest "%.Ne" text of `value` that reads back as the same value, or an empty string for a
// value that is not finite.
template <class T>
inline std::string shortestScientific(T value) {
    constexpr int maxDigits = std::is_same_v<T, float> ? 9 : 17;
    char text[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text, nullptr))
                                                : static_cast<T>(std::strtod(text, nullptr));
        if (back == value) break;
    }
    return text;
}

inline std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

inline std::string special(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return std::signbit(value) ? "-inf" : "inf";
}

// The shortest round-trip text, in fixed or scientific notation, whichever is shorter (fixed on a
// tie): what to_chars without a format writes.
template <class T>
inline std::to_chars_result shortest(char* first, char* last, T value) {
    if (!std::isfinite(value)) return put(first, last, special(value));
    const std::string sci = shortestScientific(value);
    const std::size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::size_t digits = 0;
    for (std::size_t i = 0; i < e; ++i) digits += (sci[i] >= '0' && sci[i] <= '9') ? 1 : 0;
    const int places = std::max(0, static_cast<int>(digits) - 1 - exponent);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", places, static_cast<double>(value));
    return put(first, last, std::strlen(fixed) <= sci.size() ? std::string(fixed) : sci);
}

}  // namespace slots::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return slots::compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return slots::compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format != chars_format::scientific) return slots::compat::shortest(first, last, value);
    if (!isfinite(value)) return slots::compat::put(first, last, slots::compat::special(value));
    return slots::compat::put(first, last, slots::compat::shortestScientific(value));
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    if (format != chars_format::scientific) return slots::compat::shortest(first, last, value);
    if (!isfinite(value)) return slots::compat::put(first, last, slots::compat::special(value));
    return slots::compat::put(first, last, slots::compat::shortestScientific(value));
}
}  // namespace std
#endif

namespace slots::compat {

// from_chars in its general format: an optional minus, digits with an optional point and exponent,
// or inf/nan; no leading space, no plus sign and no hexadecimal, as the standard asks.
template <class T>
inline std::from_chars_result readFloating(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                       *p == 'I' || *p == 'n' || *p == 'N')) {
        return {first, std::errc::invalid_argument};
    }
    std::string text(first, last);
    // strtod would read "0x1p3" as hexadecimal; the general format stops after the 0.
    const std::size_t digitsAt = static_cast<std::size_t>(p - first);
    if (text.size() > digitsAt + 1 && text[digitsAt] == '0' && (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X')) {
        text.resize(digitsAt + 1);
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                              : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod flags a subnormal result too; only an overflow or an underflow to zero is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace slots::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return slots::compat::readFloating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return slots::compat::readFloating(first, last, value);
}
}  // namespace std
#endif
