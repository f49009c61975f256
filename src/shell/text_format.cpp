/*
 * Turns numbers and date-times into text by format strings, fills composite patterns with
 * arguments, and reads date-times back. A finite number becomes a Decimal first, is rounded there
 * when the format asks for it, and is then laid out in general, standard or custom form;
 * formatArgs sends each numeric argument down the same path. Date-times pass through broken-down
 * Fields in both directions, and parsing tries the ISO form before the US one. The code keeps no
 * state of its own between calls.
 */
#include "shell/text_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/log.hpp"

namespace slots::text {

namespace {

// A number as the formatter sees it: 0.d1d2d3... × 10^scale, significant digits only (no trailing
// zeros); no digits at all is zero.
struct Decimal {
    // 1500 is held as "15" with scale 4, and 0.05 as "5" with scale -1. Multiplying by a power of
    // ten therefore changes only the scale.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// The source type matters beyond its value: Int32 and Int64 differ in the hex digits of negative
// numbers, Float and Double in how many digits count as significant.
enum class Kind { Int32, Int64, Float, Double };

// Significant digits kept before any format rounds: the precision of the type in decimal.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

void trimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has just one form, no digits and scale 0, so the rest of the code can test for it with
    // digits.empty().
    if (d.digits.empty()) d.scale = 0;
}

Decimal fromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Works through the unsigned magnitude so that the most negative value has one.
    std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    if (magnitude == 0) d.digits.clear();
    // The scale has to be taken before the zeros are trimmed: 1500 gives scale 4 first and is then
    // cut to "15".
    d.scale = static_cast<int>(d.digits.size());
    trimTrailingZeros(d);
    return d;
}

// Parses "d.ddddde±x" (the form printf and to_chars write) into digits and scale.
Decimal fromScientific(const char* text, bool negative) {
    Decimal d;
    d.negative = negative;
    const char* p = text;
    if (*p == '-') ++p;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p != '.') d.digits.push_back(*p);
    }
    int exponent = 0;
    if (*p == 'e') exponent = std::atoi(p + 1);
    // The text has one digit before its point and Decimal has none, hence the + 1: "1.500000e+03"
    // gives scale 4 and, once trimmed, the digits "15".
    d.scale = exponent + 1;
    trimTrailingZeros(d);
    // Negative zero loses its sign here, so it is written as "0" and not "-0".
    if (d.digits.empty()) d.negative = false;
    return d;
}

// The value rounded to `precision` significant digits (round half to even on the exact binary value,
// as the platform's printf does).
Decimal fromFloating(double value, int precision) {
    std::array<char, 64> buffer{};
    // The precision of %e counts the digits after the first one, so 7 significant digits ask for
    // 6. A double of 1234567.8 cut to 7 digits reads "1.234568e+06".
    std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, value);
    return fromScientific(buffer.data(), std::signbit(value));
}

// Gives the fewest digits that read back as the same value of type T. T has to be the type the
// value came in: 0.1f gives "1" as a float, but a long tail of digits once widened to double.
// to_chars writes no terminator, so one byte of the buffer is held back for it.
template <typename T>
Decimal shortest(T value) {
    std::array<char, 64> buffer{};
    auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value, std::chars_format::scientific);
    *end = '\0';
    return fromScientific(buffer.data(), std::signbit(value));
}

// Cuts the digits at `pos` (counted from the first digit), rounding half away from zero.
void roundAt(Decimal& d, int pos) {
    auto& dig = d.digits;
    int i = 0;
    const int n = static_cast<int>(dig.size());
    while (i < pos && i < n) ++i;
    // Only the first digit dropped decides the rounding. A run of nines before the cut is dropped
    // and the digit ahead of it goes up: "1996" cut at 3 becomes "2" with the scale still 4, which
    // is 2000.
    if (pos >= 0 && i == pos && i < n && dig[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && dig[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++dig[static_cast<std::size_t>(i - 1)];
        } else {
            // Nothing but nines stood before the cut, so the number gains a place: "996" with
            // scale 3 cut at 2 becomes "1" with scale 4, which is 1000. A cut at 0 comes here too,
            // so 0.6 rounds to 1.
            ++d.scale;
            dig.assign(1, '1');
            i = 1;
        }
    } else {
        while (i > 0 && dig[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    dig.resize(static_cast<std::size_t>(std::max(i, 0)));
    // A number rounded away entirely, including any cut left of its first digit (negative pos),
    // becomes plain zero without a sign: -0.001 as "F2" is "0.00".
    if (dig.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

// One numeric argument with its source type. Only the member that fits the kind carries the value,
// the other stays zero; a float is widened to double, which loses nothing.
struct Number {
    Kind kind;
    std::int64_t integer = 0;
    double floating = 0.0;

    [[nodiscard]] bool isInteger() const { return kind == Kind::Int32 || kind == Kind::Int64; }
    [[nodiscard]] int precision() const { return kind == Kind::Float ? kFloatDigits : kDoubleDigits; }

    // The digits a format starts from: exact for integers, the type's precision for floating values.
    [[nodiscard]] Decimal decimal() const {
        if (isInteger()) return fromInteger(integer);
        return fromFloating(floating, precision());
    }

    // The digits for general text, where the result should read back as the same value, unlike
    // decimal(), which stops at the type's precision. The double sum 0.1 + 0.2 is
    // 0.30000000000000004 here and 0.3 there. A float is narrowed back first so that its own
    // shortest form is found.
    [[nodiscard]] Decimal roundTrip() const {
        if (isInteger()) return fromInteger(integer);
        if (kind == Kind::Float) return shortest(static_cast<float>(floating));
        return shortest(floating);
    }
};

void appendExponent(std::string& out, int exponent, char expChar, int minDigits, bool positiveSign) {
    out.push_back(expChar);
    if (exponent < 0) {
        out.push_back('-');
    } else if (positiveSign) {
        out.push_back('+');
    }
    std::string digits = std::to_string(std::abs(exponent));
    // The minimum only pads and never cuts: -5 with two digits gives "E-05", 123 stays "123".
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The general form: plain digits unless the exponent leaves [-4, maxDigits), then d.ddddE±xx.
std::string general(const Decimal& d, int maxDigits, char expChar) {
    std::string out;
    if (d.negative) out.push_back('-');
    // digPos is the number of digits before the point; zero or less means the number starts after
    // it, with -digPos zeros in between. "5" with scale -1 writes "0", ".", one zero and the 5,
    // giving 0.05.
    int digPos = d.scale;
    bool scientific = false;
    // The scale is one more than the exponent, so 0.0001 (scale -3) is still written plainly while
    // 0.00001 (scale -4) becomes "1E-05".
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t cur = 0;
    // Trailing zeros were trimmed from the digits, so zeros are supplied once they run out; "15"
    // with scale 4 comes out as 1500.
    auto next = [&] { return cur < d.digits.size() ? d.digits[cur++] : '0'; };
    if (digPos > 0) {
        do {
            out.push_back(next());
        } while (--digPos > 0);
    } else {
        out.push_back('0');
    }
    if (cur < d.digits.size() || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos) out.push_back('0');
        while (cur < d.digits.size()) out.push_back(d.digits[cur++]);
    }
    if (scientific) appendExponent(out, d.scale - 1, expChar, 2, true);
    return out;
}

// Expects a value already known not to be finite. Callers ask for this text before they build a
// Decimal, because the scientific parser would take the letters of "inf" for digits.
std::string specialValue(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Fixed-point digits of a rounded decimal: the integer part (at least "0"), optionally grouped by
// threes, then exactly `places` decimals.
std::string fixed(const Decimal& d, int places, bool grouped) {
    // The sign is left to the caller, and the digits must already be rounded to the places asked
    // for, since further ones are simply not written. "15" with scale 4, two places and grouping
    // gives "1,500.00".
    std::string integerPart;
    std::size_t cur = 0;
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i)
            integerPart.push_back(cur < d.digits.size() ? d.digits[cur++] : '0');
    } else {
        integerPart = "0";
    }
    std::string out;
    if (grouped) {
        const std::size_t n = integerPart.size();
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(integerPart[i]);
            const std::size_t left = n - i - 1;
            if (left > 0 && left % 3 == 0) out.push_back(',');
        }
    } else {
        out = integerPart;
    }
    if (places > 0) {
        out.push_back('.');
        int digPos = d.scale;
        for (int i = 0; i < places; ++i) {
            // A negative scale stands for zeros between the point and the first digit: 0.05 has
            // scale -1, so one zero is written before the 5.
            if (digPos < 0) {
                out.push_back('0');
                ++digPos;
            } else {
                out.push_back(cur < d.digits.size() ? d.digits[cur++] : '0');
            }
        }
    }
    return out;
}

// A standard format is one letter and an optional precision ("X2", "F6", "N0").
bool parseStandard(std::string_view format, char& letter, int& precision) {
    // The length limit leaves at most nine digits after the letter, so the precision built below
    // cannot overflow an int. A text refused here is treated as a custom pattern by formatValue.
    if (format.empty() || format.size() > 10) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        int p = 0;
        for (char ch : format.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            p = p * 10 + (ch - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

std::string hex(const Number& n, int precision, bool upper) {
    // An Int32 goes through its own width first, so -1 gives eight F digits; as an Int64 it gives
    // sixteen. Widening it directly would add eight more.
    std::uint64_t bits = n.kind == Kind::Int32
                             ? static_cast<std::uint32_t>(static_cast<std::int32_t>(n.integer))
                             : static_cast<std::uint64_t>(n.integer);
    std::string out;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The body runs at least once so that zero gives "0" rather than an empty text.
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < precision) {
        out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
    }
    return out;
}

std::string generalText(const Number& n) {
    if (!n.isInteger() && !std::isfinite(n.floating)) return specialValue(n.floating);
    const Decimal d = n.roundTrip();
    // A shortest form may need more digits than the nominal precision, up to 17 for a double, and
    // must not turn scientific for that alone. With few digits the precision rules: the double
    // 1e15 has scale 16, above 15, and is written "1E+15". Integers pass the largest int as limit,
    // so they stay plain.
    const int maxDigits = std::max(static_cast<int>(d.digits.size()), n.precision());
    return general(d, n.isInteger() ? std::numeric_limits<int>::max() : maxDigits, 'E');
}

std::string standardFormat(const Number& n, char letter, int precision, std::string_view format) {
    // The switch ignores case, but letter keeps it for the output: "x" gives lower-case hex digits
    // and "e" a lower-case exponent mark.
    const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    if (!n.isInteger() && !std::isfinite(n.floating)) return specialValue(n.floating);
    switch (upper) {
        case 'D':
        case 'X': {
            // D and X apply to integers only; a floating value leaves the switch and ends in the
            // warning and the general text below.
            if (!n.isInteger()) break;
            if (upper == 'X') return hex(n, precision, letter == 'X');
            Decimal d = fromInteger(n.integer);
            std::string digits = d.digits.empty() ? "0" : fixed(d, 0, false);
            if (static_cast<int>(digits.size()) < precision) {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            return (d.negative ? "-" : "") + digits;
        }
        case 'F':
        case 'N':
        case 'P': {
            const int places = precision < 0 ? 2 : precision;
            Decimal d = n.decimal();
            // Raising the scale by two multiplies by a hundred, and it has to come before the
            // rounding: 0.12345 as "P1" becomes 12.345 and then "12.3 %". Zero is left alone so
            // that its scale stays 0.
            if (upper == 'P' && !d.digits.empty()) d.scale += 2;
            // The scale counts the digits before the point, so scale + places is how many digits
            // survive: 1234.567 as "F1" keeps 4 + 1 digits and gives "1234.6".
            roundAt(d, d.scale + places);
            std::string out = (d.negative ? "-" : "") + fixed(d, places, upper != 'F');
            if (upper == 'P') out += " %";
            return out;
        }
        case 'E': {
            const int places = precision < 0 ? 6 : precision;
            Decimal d = n.decimal();
            // One digit stands before the point, so places + 1 digits are kept: 1234.5 as "E2"
            // keeps "123" and gives "1.23E+003".
            roundAt(d, places + 1);
            std::string out = d.negative ? "-" : "";
            out.push_back(d.digits.empty() ? '0' : d.digits[0]);
            if (places > 0) {
                out.push_back('.');
                for (int i = 1; i <= places; ++i) {
                    out.push_back(static_cast<std::size_t>(i) < d.digits.size()
                                      ? d.digits[static_cast<std::size_t>(i)]
                                      : '0');
                }
            }
            appendExponent(out, d.digits.empty() ? 0 : d.scale - 1, letter, 3, true);
            return out;
        }
        case 'G':
        case 'R': {
            if (upper == 'R' || precision <= 0) return generalText(n);
            Decimal d = n.decimal();
            roundAt(d, precision);
            // The rounding precision is also the limit for plain digits: 1234 as "G2" keeps "12",
            // but its scale 4 exceeds 2, so the result is "1.2E+03".
            return general(d, precision, letter == 'g' ? 'e' : 'E');
        }
        default:
            break;
    }
    log::warn("text format \"" + std::string(format) + "\" does not apply to this value");
    return generalText(n);
}

// Finds the start of section `section` of a ';'-separated custom format; 0 when it does not exist or
// is empty, so the first section serves instead.
std::size_t findSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (true) {
        if (src >= format.size()) return 0;
        const char ch = format[src++];
        // Quoted and escaped characters are stepped over so that a ';' among them does not end a
        // section. In "0;(0);-" section 1 starts at index 2 and section 2 at index 6.
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
}

std::string customFormat(Decimal number, std::string_view format) {
    // Sections serve positive, negative and zero numbers in that order. The work is done in two
    // passes over the chosen one: the first counts placeholders and rounds, the second writes. A
    // negative section has to show the sign itself: -5 with "0;(0)" gives "(5)".
    std::size_t section = findSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);

    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = std::numeric_limits<int>::max();
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
    // Runs a second time only when rounding leaves zero and the format has a zero section: 0.004
    // with "0.00;-0.00;'none'" rounds to nothing and is laid out by the third section. The counts
    // start afresh because they belong to one section, and the number is empty by then, so the
    // second round is the last.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = std::numeric_limits<int>::max();
        lastDigit = 0;
        scientific = false;
        thousandSeps = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        std::size_t src = section;
        while (src < format.size() && format[src] != ';') {
            const char ch = format[src++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // firstDigit is the index of the first '0' placeholder and lastDigit the index
                    // just after the last one; the span between them marks the digits that must
                    // appear even when they are zero.
                    if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a placeholder and before the point. Commas at the
                    // same position add up, while one followed by further placeholders means
                    // grouping. With "0,," the count is 2, so the scale drops by 6 and 3000000 is
                    // written as "3".
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    // Each '%' multiplies by a hundred; the character itself is written in the
                    // second pass like other literal text.
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < format.size() && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < format.size()) ++src;
                    break;
                case 'E':
                case 'e':
                    // The letter is an exponent only when a zero follows, directly or after a
                    // sign. Those zeros are consumed here so that they do not count as digit
                    // placeholders.
                    if ((src < format.size() && format[src] == '0') ||
                        (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
                         format[src + 1] == '0')) {
                        while (++src < format.size() && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the decimal point divide by a thousand each instead of grouping.
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            // In plain form all digits before the point are kept plus one for each placeholder
            // after it: 1234.567 with "0.00" keeps 4 + 3 - 1 = 6 digits, giving 1234.57. In
            // scientific form each placeholder is one significant digit.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            roundAt(number, pos);
            if (number.digits.empty()) {
                const std::size_t zeroSection = findSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // From here on both are distances from the point: firstDigit is how many digits before it are
    // required, and -lastDigit how many after it. "0.00" gives 1 and -2; "#,##0.##" gives 1 and 0.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit, counted down to 0 at the point. adjust compares
        // the number with the pattern: 1234567 with "#,##0" has 7 - 4 = 3 digits too many, while 5
        // with "000" has 1 - 3 = -2, two placeholders to fill.
        digPos = std::max(number.scale, decimalPos);
        adjust = number.scale - decimalPos;
    }

    // Positions (counted from the decimal point leftwards) after which a group separator goes.
    std::vector<int> separators;
    if (thousandSeps) {
        // Taking off a negative adjust leaves the number's own integer digits; required zeros may
        // make it longer. Seven digits give separators at 3 and 6, used from the last entry down,
        // since writing goes from left to right: "1,234,567".
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = std::max(firstDigit, totalDigits);
        for (int total = 3; numDigits > total; total += 3) separators.push_back(total);
    }
    int separatorIndex = static_cast<int>(separators.size()) - 1;

    std::string out;
    // The sign goes before everything the section writes, literal text included.
    if (number.negative && section == 0) out.push_back('-');

    std::size_t cur = 0;
    auto digitAt = [&]() -> char { return cur < number.digits.size() ? number.digits[cur] : '\0'; };
    auto groupAfterDigit = [&] {
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separators[static_cast<std::size_t>(separatorIndex)] + 1) {
            out.push_back(',');
            --separatorIndex;
        }
    };
    bool decimalWritten = false;
    std::size_t src = section;
    while (src < format.size() && format[src] != ';') {
        char ch = format[src++];
        // The point triggers this as well, so a pattern without placeholders before it still shows
        // the integer part: 12.5 with ".00" gives "12.50".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Digits beyond the placeholders before the point all come out at the first placeholder.
            while (adjust > 0) {
                const char d = digitAt();
                out.push_back(d != '\0' ? d : '0');
                if (d != '\0') ++cur;
                groupAfterDigit();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                if (adjust < 0) {
                    ++adjust;
                    // The number has no digit at this place, so a zero is written only within the
                    // required ones: 5 gives "005" with "000" but "5" with "#,##0". The same
                    // branch fills the zeros right after the point for numbers such as 0.05.
                    ch = digPos <= firstDigit ? '0' : '\0';
                } else {
                    const char d = digitAt();
                    if (d != '\0') {
                        ch = d;
                        ++cur;
                    } else {
                        // Past the last digit zeros go on only up to the last '0' placeholder: 1
                        // with "0.0#" gives "1.0".
                        ch = digPos > lastDigit ? '0' : '\0';
                    }
                }
                if (ch != '\0') {
                    out.push_back(ch);
                    groupAfterDigit();
                }
                --digPos;
                break;
            }
            case '.':
                // The point is written at most once, and only if a decimal is required or a digit
                // remains: "0.##" gives "3" for 3 and "3.5" for 3.5.
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (decimalPos < digitCount && digitAt() != '\0')) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch) out.push_back(format[src++]);
                if (src < format.size()) ++src;
                break;
            case '\\':
                if (src < format.size()) out.push_back(format[src++]);
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int minDigits = 0;
                if (scientific) {
                    if (src < format.size() && format[src] == '0') {
                        ++minDigits;
                    } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
                        positiveSign = true;
                    } else if (src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0') {
                    } else {
                        out.push_back(ch);
                        break;
                    }
                    while (++src < format.size() && format[src] == '0') ++minDigits;
                    minDigits = std::min(minDigits, 10);
                    // The digits before the point absorb decimalPos powers of ten and the exponent
                    // carries the rest: 1234 with "0.0E+0" keeps "12", has scale 4 and gives
                    // "1.2E+3".
                    const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
                    appendExponent(out, exponent, ch, minDigits, positiveSign);
                    // Only the first exponent mark is filled in; a later one is copied as plain
                    // text by the branch below.
                    scientific = false;
                } else {
                    out.push_back(ch);
                    if (src < format.size() && (format[src] == '+' || format[src] == '-')) {
                        out.push_back(format[src++]);
                    }
                    while (src < format.size() && format[src] == '0') out.push_back(format[src++]);
                }
                break;
            }
            default:
                out.push_back(ch);
                break;
        }
    }
    return out;
}

std::string formatValue(const Number& n, std::string_view format) {
    if (format.empty()) return generalText(n);
    char letter = 0;
    int precision = -1;
    // A letter with optional digits counts as a standard format before anything else is tried, so
    // such a text is never read as a custom pattern.
    if (parseStandard(format, letter, precision)) return standardFormat(n, letter, precision, format);
    if (!n.isInteger() && !std::isfinite(n.floating)) return specialValue(n.floating);
    return customFormat(n.decimal(), format);
}

Number toNumber(int v) {
    return {Kind::Int32, v, 0.0};
}
Number toNumber(std::int64_t v) {
    return {Kind::Int64, v, 0.0};
}
Number toNumber(float v) {
    return {Kind::Float, 0, static_cast<double>(v)};
}
Number toNumber(double v) {
    return {Kind::Double, 0, v};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string formatNumber(int value, std::string_view format) {
    return formatValue(toNumber(value), format);
}
std::string formatNumber(std::int64_t value, std::string_view format) {
    return formatValue(toNumber(value), format);
}
std::string formatNumber(float value, std::string_view format) {
    return formatValue(toNumber(value), format);
}
std::string formatNumber(double value, std::string_view format) {
    return formatValue(toNumber(value), format);
}

std::string formatArg(const Arg& value, std::string_view format) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // A text argument ignores its item format; the alignment is applied later by
                // formatArgs.
                return v;
            } else {
                return formatNumber(v, format);
            }
        },
        value);
}

std::string toText(int value) {
    return generalText(toNumber(value));
}
std::string toText(std::int64_t value) {
    return generalText(toNumber(value));
}
std::string toText(float value) {
    return generalText(toNumber(value));
}
std::string toText(double value) {
    return generalText(toNumber(value));
}

std::string format(std::string_view composite, std::initializer_list<Arg> args) {
    return formatArgs(composite, std::span<const Arg>(args.begin(), args.size()));
}

std::string formatArgs(std::string_view composite, std::span<const Arg> args) {
    std::string out;
    out.reserve(composite.size() + 16);
    const std::size_t n = composite.size();
    std::size_t i = 0;
    while (i < n) {
        const char ch = composite[i];
        if (ch == '}') {
            if (i + 1 < n && composite[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            log::warn("text format: unmatched '}' in \"" + std::string(composite) + "\"");
            out.push_back('}');
            ++i;
            continue;
        }
        if (ch != '{') {
            out.push_back(ch);
            ++i;
            continue;
        }
        if (i + 1 < n && composite[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }

        // An item: {index[,alignment][:format]}
        const std::size_t start = i;
        std::size_t p = i + 1;
        auto skipSpaces = [&] {
            while (p < n && composite[p] == ' ') ++p;
        };
        // Copies the source from the item's '{' through the next '}' found from p, or to the end
        // when there is none, so "{x}" comes out unchanged. It has to move i as well, since the
        // callers continue at once and would otherwise meet the same brace again.
        auto fail = [&](const char* why) {
            std::size_t close = composite.find('}', p);
            close = close == std::string_view::npos ? n : close + 1;
            log::warn(std::string("text format: ") + why + " in \"" + std::string(composite) + "\"");
            out.append(composite.substr(start, close - start));
            i = close;
        };
        skipSpaces();
        if (p >= n || !isDigit(composite[p])) {
            fail("bad item");
            continue;
        }
        std::size_t index = 0;
        while (p < n && isDigit(composite[p])) {
            index = index * 10 + static_cast<std::size_t>(composite[p] - '0');
            // Stops before the index can overflow. p stays on a digit, so the test for the closing
            // brace below refuses the item.
            if (index > 1'000'000) break;
            ++p;
        }
        skipSpaces();
        int alignment = 0;
        if (p < n && composite[p] == ',') {
            ++p;
            skipSpaces();
            bool leftAlign = false;
            if (p < n && composite[p] == '-') {
                leftAlign = true;
                ++p;
            }
            if (p >= n || !isDigit(composite[p])) {
                fail("bad alignment");
                continue;
            }
            while (p < n && isDigit(composite[p])) {
                // The cap keeps the next multiplication by ten within an int while the remaining
                // digits are still consumed.
                alignment = std::min(alignment * 10 + (composite[p] - '0'), 1'000'000);
                ++p;
            }
            if (leftAlign) alignment = -alignment;
            skipSpaces();
        }
        std::string_view itemFormat;
        if (p < n && composite[p] == ':') {
            // The item format runs to the first '}', so it cannot contain that character, not even
            // quoted.
            const std::size_t formatStart = ++p;
            while (p < n && composite[p] != '}') ++p;
            itemFormat = composite.substr(formatStart, p - formatStart);
        }
        if (p >= n || composite[p] != '}') {
            fail("unclosed item");
            continue;
        }
        ++p;
        if (index >= args.size()) {
            fail("argument index out of range");
            continue;
        }
        std::string text = formatArg(args[index], itemFormat);
        // A positive alignment pads on the left and a negative one on the right: 42 gives "   42"
        // with "{0,5}" and "42   " with "{0,-5}". Longer text is kept whole.
        const auto width = static_cast<std::size_t>(std::abs(alignment));
        if (text.size() < width) {
            if (alignment > 0) {
                text.insert(0, width - text.size(), ' ');
            } else {
                text.append(width - text.size(), ' ');
            }
        }
        // The scan goes on in the pattern after the item, so braces inside an argument's text are
        // not taken for items.
        out += text;
        i = p;
    }
    return out;
}

namespace {

// The defaults let a text with only a date mean midnight. The parsers leave weekday alone, and the
// conversions back to a DateTime do not use it.
struct Fields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 1;  // 0 = Sunday
};

// Uses the _r calls, which fill the caller's tm instead of a shared buffer. Gives false, with f
// untouched, when the C library cannot convert the time.
bool toFields(DateTime t, bool utc, Fields& f) {
    const auto seconds = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm tm{};
    if ((utc ? gmtime_r(&seconds, &tm) : localtime_r(&seconds, &tm)) == nullptr) return false;
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    f.weekday = tm.tm_wday;
    return true;
}

Fields fieldsOf(DateTime t, bool utc) {
    Fields f;
    if (!toFields(t, utc, f)) {
        // Outside what the C library converts: fall back to the calendar of UTC, which chrono knows.
        const auto days = std::chrono::floor<std::chrono::days>(t);
        // The floor goes toward the past, so t - days is never negative: one second before 1970
        // falls on 31 December 1969 with 23:59:59 left over.
        const std::chrono::year_month_day ymd{days};
        const std::chrono::hh_mm_ss hms{t - days};
        f.year = static_cast<int>(ymd.year());
        f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        f.hour = static_cast<int>(hms.hours().count());
        f.minute = static_cast<int>(hms.minutes().count());
        f.second = static_cast<int>(hms.seconds().count());
        f.weekday = static_cast<int>(std::chrono::weekday{days}.c_encoding());
    }
    return f;
}

// Adds the parts up without checking them, so the fields must have passed validDate.
DateTime fromUtcFields(const Fields& f) {
    using namespace std::chrono;
    const sys_days days{year{f.year} / month{static_cast<unsigned>(f.month)} /
                        day{static_cast<unsigned>(f.day)}};
    return DateTime{days + hours{f.hour} + minutes{f.minute} + seconds{f.second}};
}

std::optional<DateTime> fromLocalFields(const Fields& f) {
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value lets mktime work out whether daylight saving time applies on that date; 0
    // would read summer times as standard time.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) {
        // mktime gives -1 for failure and for one second before 1970; tell them apart.
        std::tm check{};
        if (localtime_r(&t, &check) == nullptr || check.tm_year != f.year - 1900 || check.tm_mday != f.day) {
            return std::nullopt;
        }
    }
    return DateTime{std::chrono::seconds{static_cast<std::int64_t>(t)}};
}

bool validDate(const Fields& f) {
    // The month and day are checked for being positive before they are cast to unsigned. The
    // calendar check then refuses days such as 30 February, which mktime would quietly turn into a
    // day in March.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{f.year},
                                          std::chrono::month{static_cast<unsigned>(f.month)},
                                          std::chrono::day{static_cast<unsigned>(f.day)}};
    return ymd.ok() && f.hour >= 0 && f.hour < 24 && f.minute >= 0 && f.minute < 60 && f.second >= 0 &&
           f.second < 60;
}

// A small cursor over the text being read.
struct Reader {
    // A view, not a copy, so the text has to outlive the reader. p never passes the end. A failed
    // read may already have moved it, so the parsers give up at once and the next form starts with
    // a new reader.
    std::string_view s;
    std::size_t p = 0;

    [[nodiscard]] bool done() const { return p >= s.size(); }
    // The '\0' at the end is neither a digit nor a character the parsers ask for, so reads there
    // fail without a bounds check of their own.
    [[nodiscard]] char peek() const { return done() ? '\0' : s[p]; }
    bool accept(char c) {
        if (peek() != c) return false;
        ++p;
        return true;
    }
    // Reads between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& value) {
        int count = 0;
        value = 0;
        // Stops at maxDigits even if more digits follow: a two-digit read of "123" gives 12 and
        // leaves the 3 for the next step to refuse.
        while (count < maxDigits && isDigit(peek())) {
            value = value * 10 + (s[p++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
    // Newer locale data writes a narrow no-break space before "PM"; a no-break space is also seen.
    void skipSpaces() {
        while (true) {
            if (peek() == ' ') {
                ++p;
            } else if (s.substr(p, 3) == "\xE2\x80\xAF") {
                p += 3;
            } else if (s.substr(p, 2) == "\xC2\xA0") {
                p += 2;
            } else {
                return;
            }
        }
    }
};

std::optional<DateTime> parseIso(std::string_view text) {
    Reader r{text};
    Fields f;
    if (!r.number(4, 4, f.year) || !r.accept('-') || !r.number(2, 2, f.month) || !r.accept('-') ||
        !r.number(2, 2, f.day)) {
        return std::nullopt;
    }
    if (r.accept('T') || r.accept(' ')) {
        if (!r.number(2, 2, f.hour) || !r.accept(':') || !r.number(2, 2, f.minute)) return std::nullopt;
        if (r.accept(':')) {
            if (!r.number(2, 2, f.second)) return std::nullopt;
            if (r.accept('.') || r.accept(',')) {
                int ignored = 0;
                // The fraction has to be well formed but is dropped, since a DateTime is built
                // from whole seconds here.
                if (!r.number(1, 9, ignored)) return std::nullopt;
            }
        }
    }
    if (!validDate(f)) return std::nullopt;
    // A text without a zone means local time, which is also how formatDateTime writes it.
    if (r.done()) return fromLocalFields(f);
    if (r.accept('Z') || r.accept('z')) return r.done() ? std::optional(fromUtcFields(f)) : std::nullopt;
    const char sign = r.peek();
    if (sign != '+' && sign != '-') return std::nullopt;
    ++r.p;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (!r.number(2, 2, offsetHours)) return std::nullopt;
    // The colon is optional, so "+02:00", "+0200" and "+02" all give the same offset.
    r.accept(':');
    if (!r.done() && !r.number(2, 2, offsetMinutes)) return std::nullopt;
    if (!r.done() || offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    const std::chrono::seconds offset{(offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1)};
    // The offset is how far the written clock is ahead of UTC, so it is taken off: 12:00:00+02:00
    // is 10:00:00 UTC.
    return fromUtcFields(f) - offset;
}

// Compares without regard to case, but word itself must be in upper case. The reader moves only on
// a full match, so after a failed "PM" the test for "AM" starts at the same place.
bool acceptWord(Reader& r, std::string_view word) {
    if (r.s.size() - r.p < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = r.s[r.p + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    r.p += word.size();
    return true;
}

// "M/d/yyyy h:mm:ss tt", as the en-US general date-time form writes it; the time part may also be
// missing, lack its seconds or be in 24-hour form.
std::optional<DateTime> parseEnUs(std::string_view text) {
    Reader r{text};
    Fields f;
    if (!r.number(1, 2, f.month) || !r.accept('/') || !r.number(1, 2, f.day) || !r.accept('/') ||
        !r.number(4, 4, f.year)) {
        return std::nullopt;
    }
    r.skipSpaces();
    if (!r.done()) {
        if (!r.number(1, 2, f.hour) || !r.accept(':') || !r.number(2, 2, f.minute)) return std::nullopt;
        if (r.accept(':') && !r.number(2, 2, f.second)) return std::nullopt;
        r.skipSpaces();
        if (!r.done()) {
            const bool pm = acceptWord(r, "PM");
            if (!pm && !acceptWord(r, "AM")) return std::nullopt;
            if (f.hour < 1 || f.hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12
            // and 3 PM is 15. Without a marker the hour is taken as 24-hour time and checked by
            // validDate.
            f.hour = f.hour % 12 + (pm ? 12 : 0);
            r.skipSpaces();
            if (!r.done()) return std::nullopt;
        }
    }
    if (!validDate(f)) return std::nullopt;
    return fromLocalFields(f);
}

constexpr std::array<std::string_view, 12> kMonthNames{"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

// Pads with zeros but never cuts: 7 at width 2 is "07", 2024 at width 3 stays "2024".
std::string padded(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// The invariant culture's standard date-time patterns, for one-letter formats.
std::string_view standardDatePattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

}  // namespace

std::string formatDateTime(DateTime t) {
    // Local fields without a zone mark, the form parseIso takes as local time again when a saved
    // text is read.
    const Fields f = fieldsOf(t, false);
    std::array<char, 48> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return buffer.data();
}

std::string formatDateTime(DateTime t, std::string_view format, bool utc) {
    if (format.size() == 1) {
        const std::string_view pattern = standardDatePattern(format[0]);
        if (pattern.empty()) {
            log::warn("date format \"" + std::string(format) + "\" is not known");
            return formatDateTime(t);
        }
        // Goes one level deep only, because each standard pattern is longer than one character.
        return formatDateTime(t, pattern, utc);
    }
    const Fields f = fieldsOf(t, utc);
    // Midnight and noon both read 12 on a 12-hour clock; 15 becomes 3.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // The length of a run of one letter selects the form: for the 5th, "d" gives "5", "dd"
        // gives "05", and three or four letters give the short or full day name.
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        const int n = static_cast<int>(run);
        switch (ch) {
            case 'y':
                // One or two letters give the year within its century, so 2005 is "5" or "05";
                // longer runs give the whole year padded to that length.
                out += n == 1 || n == 2 ? padded(f.year % 100, n) : padded(f.year, n);
                break;
            case 'M':
                if (n >= 4) {
                    out += kMonthNames[static_cast<std::size_t>(f.month - 1)];
                } else if (n == 3) {
                    out += kMonthNames[static_cast<std::size_t>(f.month - 1)].substr(0, 3);
                } else {
                    out += padded(f.month, n);
                }
                break;
            case 'd':
                if (n >= 4) {
                    out += kDayNames[static_cast<std::size_t>(f.weekday)];
                } else if (n == 3) {
                    out += kDayNames[static_cast<std::size_t>(f.weekday)].substr(0, 3);
                } else {
                    out += padded(f.day, n);
                }
                break;
            case 'H':
                out += padded(f.hour, std::min(n, 2));
                break;
            case 'h':
                out += padded(hour12, std::min(n, 2));
                break;
            case 'm':
                out += padded(f.minute, std::min(n, 2));
                break;
            case 's':
                out += padded(f.second, std::min(n, 2));
                break;
            case 'f':
                out.append(run, '0');  // whole seconds: the fraction is always zero
                break;
            case 'F':
                break;
            case 't':
                out += n == 1 ? (f.hour < 12 ? "A" : "P") : (f.hour < 12 ? "AM" : "PM");
                break;
            case '\'':
            case '"': {
                std::size_t j = i + 1;
                while (j < format.size() && format[j] != ch) out.push_back(format[j++]);
                // Continues after the closing quote. An unclosed one takes the rest of the format
                // as literal text, and i then lies past the end, which ends the loop.
                i = j + 1;
                continue;
            }
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[i + 1]);
                i += 2;
                continue;
            case '%':
                // The sign is dropped, but it makes a single letter two characters long, so "%d"
                // gives the day of the month where "d" alone means the standard short date.
                i += 1;
                continue;
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    auto parsed = parseIso(text);
    // The two forms cannot be confused: ISO needs four digits and a '-', the US form one or two
    // digits and a '/'.
    if (!parsed) parsed = parseEnUs(text);
    // A zone can move a time past the last year the stored form writes; it would be saved as a text
    // that never reads back, so it is refused now rather than lost at the next start.
    if (parsed) {
        // The year is checked in local time because the stored form is written in it.
        // "9999-12-31T23:00:00-02:00" is already in year 10000 in UTC, so a device on UTC refuses
        // it.
        const int year = fieldsOf(*parsed, false).year;
        if (year < 1 || year > 9999) return std::nullopt;
    }
    return parsed;
}

DateTime readDateTime(std::string_view text) {
    // Empty or unreadable text gives the earliest date-time instead of an error, so a caller that
    // must tell the two apart has to use parseDateTime.
    return parseDateTime(text).value_or(kEarliestDateTime);
}

}  // namespace slots::text
