#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// The game's text templates: composite formats ("{0}", "{0:00}", "{1:#,##0.#0}", "{0}h {1}m") whose
// items are written by the number formats, in the invariant culture.
namespace slots::text {

// One argument of a composite format.
using Arg = std::variant<int, std::int64_t, float, double, std::string>;

// Composite format: "{index[,alignment][:format]}" items filled from args, "{{" and "}}" for braces.
// A malformed item or a missing argument is logged and its text is kept as written, so a bad template
// shows up on screen instead of stopping the game.
[[nodiscard]] std::string format(std::string_view composite, std::initializer_list<Arg> args);

// The same with arguments gathered at run time.
[[nodiscard]] std::string formatArgs(std::string_view composite, std::span<const Arg> args);

// Any integer, floating, text or bool value as an argument; bools read "True" and "False".
template <typename T>
[[nodiscard]] Arg makeArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Arg(std::string(value ? "True" : "False"));
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return Arg(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return Arg(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if constexpr (sizeof(T) < sizeof(std::int64_t) && (std::is_signed_v<T> || sizeof(T) < sizeof(int))) {
            return Arg(static_cast<int>(value));
        } else {
            return Arg(static_cast<std::int64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, Arg>) {
        return value;
    } else {
        return Arg(std::string(std::string_view(value)));
    }
}

template <typename... Args>
[[nodiscard]] std::string format(std::string_view composite, const Args&... args) {
    return format(composite, {makeArg(args)...});
}

// One argument with an item's format: a text as it is, a number through formatNumber.
[[nodiscard]] std::string formatArg(const Arg& value, std::string_view format);

}  // namespace slots::text
