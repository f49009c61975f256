/*
 * Fills composite templates by walking the text once from left to right. Plain characters and
 * doubled braces are copied, and each item is read as index, alignment and format, in that order,
 * before formatArg writes its argument. The cursor i moves only when a piece is finished, while p
 * reads ahead inside an item, so a failed item can still be copied from its opening brace.
 */
#include "shell/composite_format.hpp"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "platform/core/log.hpp"
#include "shell/number_format.hpp"

namespace slots::text {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string formatArg(const Arg& value, std::string_view format) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Text ignores the item's format; only numbers go through formatNumber.
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                return formatNumber(v, format);
            }
        },
        value);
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
            // A lone closing brace is logged but still written, so the text around it is kept.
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
        // Copies from the item's '{' through the next '}' at or after p, or to the end of the
        // template if there is none. It moves i itself, so callers must continue at once. For "{x}
        // left" it keeps "{x}" and goes on at the space.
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
            // Stops before the number can overflow; p stays on a digit, so the item then fails as
            // unclosed.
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
                // Capping at every digit keeps the next multiplication by ten well inside an int.
                alignment = std::min(alignment * 10 + (composite[p] - '0'), 1'000'000);
                ++p;
            }
            if (leftAlign) alignment = -alignment;
            skipSpaces();
        }
        std::string_view itemFormat;
        if (p < n && composite[p] == ':') {
            // The format runs to the first '}', so it cannot contain one: "{0:0}}}" is the item
            // "{0:0}" followed by an escaped brace.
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
        // The width is a minimum in bytes and longer text is not cut. With 42, "{0,5}" puts three
        // spaces in front and "{0,-5}" puts them behind.
        const auto width = static_cast<std::size_t>(std::abs(alignment));
        if (text.size() < width) {
            if (alignment > 0) {
                text.insert(0, width - text.size(), ' ');
            } else {
                text.append(width - text.size(), ' ');
            }
        }
        out += text;
        i = p;
    }
    return out;
}

}  // namespace slots::text
