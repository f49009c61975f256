#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/composite_format.hpp"

namespace slots {

// The shared texts of amounts and timers, and the small conversions the reward service and the
// analytics reports need.
class TextConversions {
  public:
    // Below 1000 the whole amount ("#,##0"); from there on thousands "K", millions "M" (past one
    // million) and thousand millions "B" (past one thousand million), each quotient written with
    // decimalFormat, e.g. "#,##0.##": 1500 -> "1.5K". The quotient is worked out in single precision.
    [[nodiscard]] static std::string formatCurrencyAmount(std::int64_t amount,
                                                          std::string_view decimalFormat);

    // "1d 5h", "3h 20m" or "4m 9s", whichever is the largest unit left; negative time is "0m 0s".
    [[nodiscard]] static std::string formatTimer(std::int64_t seconds);
    // format filled with hours, minutes of the hour and seconds of the minute ("{0:00}:{1:00}:{2:00}").
    [[nodiscard]] static std::string formatTimerHours(std::int64_t seconds, std::string_view format);
    // format filled with whole minutes and seconds of the minute ("{0:00}:{1:00}").
    [[nodiscard]] static std::string formatTimerMinutes(std::int64_t seconds, std::string_view format);

    // Cut (toward zero) to 1, 2 or 3 decimals, so a balance is never shown larger than it is.
    [[nodiscard]] static float cutToOneDecimal(float f);
    [[nodiscard]] static float cutToTwoDecimals(float f);
    [[nodiscard]] static float cutToThreeDecimals(float f);

    // The text itself when it has at most maxlength characters, else its first maxlength - 3
    // characters and "...". Characters, not bytes: a name is never cut inside a letter.
    [[nodiscard]] static std::string cutString(std::string_view str, int maxlength);

    // Composite formatting ("{0}h {1}m"), and each value written as "{0}" writes it, one after
    // the other ("Lv", 3 -> "Lv3"). Each call builds its own text, so any thread may call them.
    template <typename... Args>
    [[nodiscard]] static std::string format(std::string_view pattern, const Args&... args) {
        return text::format(pattern, args...);
    }
    template <typename... Args>
    [[nodiscard]] static std::string concat(const Args&... args) {
        std::string out;
        (out.append(text::formatArg(text::makeArg(args), {})), ...);
        return out;
    }

    // Percent-escapes everything but letters, digits and "-_.~"; spaces become "%20", never "+".
    [[nodiscard]] static std::string escapeForUrl(std::string_view s);

    // Two upper-case hex digits a byte; empty for none.
    [[nodiscard]] static std::string toHex(const std::vector<std::uint8_t>& bytes);
    // Spaces are ignored; an odd count of digits gets a "0" before the last digit ("ABC" -> AB 0C).
    // Text that is not hex is logged and gives no bytes.
    [[nodiscard]] static std::vector<std::uint8_t> hexToBytes(std::string_view hex);
    // The eight bytes of v, most significant first.
    [[nodiscard]] static std::array<std::uint8_t, 8> toBigEndianBytes(std::uint64_t v);
};

}  // namespace slots
