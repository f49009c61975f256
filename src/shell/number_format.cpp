/*
 * Turns int, int64, float and double values into text by an empty, one-letter standard or custom
 * pattern format. An entry point wraps its value in a Number that remembers the source type;
 * formatValue then picks generalText, standardFormat or customFormat, while toText goes straight
 * to generalText. Apart from hexadecimal, finite values become a Decimal, so rounding and layout
 * work on decimal digits. Rounding has to come before layout, because it can raise the scale, drop
 * the sign or turn the number into zero.
 */
#include "shell/number_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/log.hpp"

namespace slots::text {

namespace {

// A number as the formatter sees it: 0.d1d2d3... × 10^scale, significant digits only (no trailing
// zeros); no digits at all is zero.
struct Decimal {
    std::string digits;
    // 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;
};

// The source type is kept because it sets the digit limit of floating values and the width of
// hexadecimal output.
enum class Kind { Int32, Int64, Float, Double };

// Significant digits kept before any format rounds: the precision of the type in decimal.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

void trimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has a single form, no digits and scale 0, so other code can test digits.empty().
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
    // Taken before the trim, since it counts the integer digits: 1200 gets scale 4 and only then
    // shrinks to "12".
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
    // The text has one digit before its point and Decimal has none, hence the extra one:
    // 1.2345e+03 gives "12345" with scale 4.
    d.scale = exponent + 1;
    trimTrailingZeros(d);
    // Minus zero loses its sign here and prints as 0.
    if (d.digits.empty()) d.negative = false;
    return d;
}

// The value rounded to `precision` significant digits (round half to even on the exact binary value,
// as the platform's printf does).
Decimal fromFloating(double value, int precision) {
    std::array<char, 64> buffer{};
    // One digit stands before the point, so precision - 1 decimals make `precision` digits in all.
    std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, value);
    return fromScientific(buffer.data(), std::signbit(value));
}

// Gives the fewest digits that read back as the same T. A float must therefore arrive as a float:
// widened to double, 0.1f would need many more digits.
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
    // The first digit cut off decides. 129.96 cut to four digits sees the 6, steps back over the
    // nines and raises the 2, leaving "13" with scale 3, which is 130. A negative pos puts the cut
    // so far above the first digit that the value becomes zero.
    if (pos >= 0 && i == pos && i < n && dig[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && dig[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++dig[static_cast<std::size_t>(i - 1)];
        } else {
            // No digit is left to raise: 99.6 cut to two digits becomes "1" and its scale goes
            // from 2 to 3, which is 100.
            ++d.scale;
            dig.assign(1, '1');
            i = 1;
        }
    } else {
        while (i > 0 && dig[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    dig.resize(static_cast<std::size_t>(std::max(i, 0)));
    if (dig.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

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

    // Serves the general text: enough digits to read the same value back, where decimal() stops at
    // the type's 7 or 15.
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
    // Pads but never cuts: with minDigits 2, exponent 5 gives 05 and 123 stays 123.
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The general form: plain digits unless the exponent leaves [-4, maxDigits), then d.ddddE±xx.
std::string general(const Decimal& d, int maxDigits, char expChar) {
    std::string out;
    if (d.negative) out.push_back('-');
    int digPos = d.scale;
    bool scientific = false;
    // digPos is the number of digits before the point. 0.0001 has scale -3 and is still written
    // plainly; 0.00001 has scale -4 and becomes 1E-05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t cur = 0;
    // Zeros trimmed from the Decimal come back here: "12" with scale 4 is written 1200.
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

// For NaN and the infinities only; a finite value would come out as an infinity, so callers test
// std::isfinite first.
std::string specialValue(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Fixed-point digits of a rounded decimal: the integer part (at least "0"), optionally grouped by
// threes, then exactly `places` decimals.
std::string fixed(const Decimal& d, int places, bool grouped) {
    // No sign is written and nothing is rounded: digits past `places` are simply dropped, so
    // callers that want decimals run roundAt first and add the minus themselves.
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
            // In 1234567 six digits are left after the 1 and three after the 4, so a comma follows
            // both.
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
            // A negative scale counts the zeros between the point and the first digit: 0.05 has
            // scale -1 and gets one.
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
    // The length limit leaves at most nine digits for the precision, which fit an int. A false
    // result sends the format to customFormat.
    if (format.empty() || format.size() > 10) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // Tells standardFormat that no precision was given, as opposed to an explicit 0.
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
    // An Int32 is cut to 32 bits first, so -1 gives FFFFFFFF and not sixteen Fs.
    std::uint64_t bits = n.kind == Kind::Int32
                             ? static_cast<std::uint32_t>(static_cast<std::int32_t>(n.integer))
                             : static_cast<std::uint64_t>(n.integer);
    std::string out;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Takes the lowest four bits first and inserts at the front; running at least once makes 0
    // come out as "0".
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
    // A float can need more than 7 digits to read back, as 16777216 does; raising the limit to 8
    // keeps it out of the exponent form. Integers get no limit at all.
    const int maxDigits = std::max(static_cast<int>(d.digits.size()), n.precision());
    return general(d, n.isInteger() ? std::numeric_limits<int>::max() : maxDigits, 'E');
}

std::string standardFormat(const Number& n, char letter, int precision, std::string_view format) {
    const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    if (!n.isInteger() && !std::isfinite(n.floating)) return specialValue(n.floating);
    switch (upper) {
        case 'D':
        case 'X': {
            // A floating value leaves the switch here and ends at the warning below.
            if (!n.isInteger()) break;
            if (upper == 'X') return hex(n, precision, letter == 'X');
            Decimal d = fromInteger(n.integer);
            std::string digits = d.digits.empty() ? "0" : fixed(d, 0, false);
            // The precision counts digits without the sign: -5 with D3 gives -005.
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
            // Moving the point two places multiplies by 100; zero has to keep scale 0.
            if (upper == 'P' && !d.digits.empty()) d.scale += 2;
            // 0.1234 with P1 has scale 2 by now and is cut after three digits, giving 12.3 %. The
            // sign is read after the cut, so -0.001 with F2 gives 0.00 without a minus.
            roundAt(d, d.scale + places);
            std::string out = (d.negative ? "-" : "") + fixed(d, places, upper != 'F');
            if (upper == 'P') out += " %";
            return out;
        }
        case 'E': {
            const int places = precision < 0 ? 6 : precision;
            Decimal d = n.decimal();
            // The digit before the point counts too: 1234.5 with E2 keeps "123" and gives
            // 1.23E+003.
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
            // 1234.5 with G3 keeps "123"; its scale 4 exceeds 3, so general writes 1.23E+03.
            roundAt(d, precision);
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
        // Quoted and escaped characters are skipped, so a semicolon among them does not end a
        // section.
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

// Goes over the chosen section twice. The first pass counts placeholders, commas and percent
// signs, then scales and rounds the number; the second writes the text. Both must skip quotes,
// escapes and exponent markers alike, or the counts would not match the placeholders being filled.
std::string customFormat(Decimal number, std::string_view format) {
    // Section 0 serves positive numbers, 1 negative ones and 2 zero.
    std::size_t section = findSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);

    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = std::numeric_limits<int>::max();
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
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
                    // firstDigit counts the placeholders before the first 0, lastDigit those up to
                    // and including the last 0: "#,##0.00" gives 3 and 6, with decimalPos 4.
                    if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // Remembers the latest run of commas. In "0,," both stand after one
                    // placeholder, so the count is 2 and 12300000 is written as 12. A comma at a
                    // later place than an earlier run turns on grouping.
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
                    // The sign is also written as text by the second pass: 0.25 with "0%" gives
                    // 25%.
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
                    // Only an E followed by 0, or by a sign and 0, marks an exponent; its zeros
                    // are skipped so that they do not count as digit placeholders.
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
            // Digits to keep: the integer digits plus the decimal placeholders. 1234.567 with
            // "0.0" keeps 4 + 2 - 1 = 5 and becomes 1234.6. In exponent form the placeholders
            // alone decide.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            roundAt(number, pos);
            if (number.digits.empty()) {
                // A number that rounds to zero moves to the zero section, which needs its own
                // count: -0.001 with "0.00;(0.00)" gives 0.00. No digits are left by then, so the
                // loop ends on the next round.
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

    // From here on both are positions relative to the point: "#,##0.00" gives 1 and -2, so one
    // integer digit and two decimals are written even when they are zero.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        // The digits fill the placeholders from the left and the exponent makes up the difference:
        // 1234 with "0.0E+00" gives 1.2E+03.
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the position being written, 1 for the units and 0 for the first decimal.
        // adjust is how many more integer digits the number has than the format has placeholders,
        // negative when it has fewer.
        digPos = std::max(number.scale, decimalPos);
        adjust = number.scale - decimalPos;
    }

    // Positions (counted from the decimal point leftwards) after which a group separator goes.
    std::vector<int> separators;
    if (thousandSeps) {
        // Leaves out unfilled placeholders, but forced zeros are grouped too: 5 with "0,000" gives
        // 0,005.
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
        // Runs before digPos moves on: the digit at position 4 has three integer digits after it
        // and takes the comma.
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
        // The point counts as well, for sections without integer placeholders: 12.5 with ".00"
        // gives 12.50.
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
                    // This placeholder lies left of the number's first digit: 5 with "000" gets
                    // two zeros, while a # left of every 0 writes nothing, so 0 with "#" gives an
                    // empty text.
                    ++adjust;
                    ch = digPos <= firstDigit ? '0' : '\0';
                } else {
                    const char d = digitAt();
                    if (d != '\0') {
                        ch = d;
                        ++cur;
                    } else {
                        // The digits have run out; zeros go on up to the last 0 of the format, so
                        // 1.5 gives 1.50 with "0.00" but 1.5 with "0.0#".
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
                if (digPos != 0 || decimalWritten) break;
                // The point needs a decimal after it, forced or real: 5 with "0.##" gives 5.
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
                    // Uses the scale after rounding: 9.96 with "0.0E+0" has become "1" with scale
                    // 2, so the exponent is 2 - 1 and the text 1.0E+1.
                    const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
                    appendExponent(out, exponent, ch, minDigits, positiveSign);
                    // Only the first marker receives the exponent; a later one is copied as text
                    // with its sign and zeros.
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
    // A letter alone or with digits is taken as a standard format, so it cannot serve as custom
    // text; an unknown letter is logged and gives the general text.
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
// Widening to double is exact, but the kind must stay Float, or 0.1f would show the digits its
// double has beyond the seventh.
Number toNumber(float v) {
    return {Kind::Float, 0, static_cast<double>(v)};
}
Number toNumber(double v) {
    return {Kind::Double, 0, v};
}

}  // namespace

// 1234567 gives 12D687 with "X" and 1,234,567 with "#,##0".
std::string formatNumber(int value, std::string_view format) {
    return formatValue(toNumber(value), format);
}
std::string formatNumber(std::int64_t value, std::string_view format) {
    return formatValue(toNumber(value), format);
}
std::string formatNumber(float value, std::string_view format) {
    return formatValue(toNumber(value), format);
}
// Formats with decimals start from 15 digits: 0.1 + 0.2 with F17 gives 0.30000000000000000, while
// toText gives 0.30000000000000004.
std::string formatNumber(double value, std::string_view format) {
    return formatValue(toNumber(value), format);
}

// The same text as formatNumber with an empty format.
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

}  // namespace slots::text
