/*
 * Turns linear progress into eased progress. ease() clamps its input and passes it to evaluate(),
 * which picks a formula by enum value and works in double before the result is narrowed to float.
 * The name lookups link enum and text by position in kNames, so that table must keep the order of
 * Ease's declaration.
 */
#include "platform/core/easing.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace slots {

namespace {

constexpr double kPi = std::numbers::pi;
// Sets how far the Back curves overshoot: with this value OutBack peaks at about 1.10, near t =
// 0.58.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas that meet at 1. The constant added to each later arc is its lowest point, so the
// dips shrink: 0.75, 0.9375, 0.984375. At t = 1/2.75 the first arc gives 1, and the second starts
// there with 0.25 + 0.75.
double outBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The InOut form of a power curve: the In curve squeezed into the first half, mirrored in the second.
double inOutPower(double t, int power) {
    // With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    // Both halves give 0.5 in the middle, so the curve has no jump.
    return t < 0.5 ? std::pow(2.0, power - 1) * std::pow(t, power)
                   : 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// Needs t in 0..1, which ease() ensures. Outside that range the Circ curves would take the root of
// a negative number and give NaN.
double evaluate(Ease e, double t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // The In curve turned around, 1 - in(1 - t): t = 0.5 gives 0.75 where InQuad gives
            // 0.25. The other Out power curves are built the same way.
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            return inOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3);
        case Ease::InOutCubic:
            return inOutPower(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4);
        case Ease::InOutQuart:
            return inOutPower(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5);
        case Ease::OutQuint:
            return 1.0 - std::pow(1.0 - t, 5);
        case Ease::InOutQuint:
            return inOutPower(t, 5);
        // The exponential curves never reach their ends on their own.
        case Ease::InExpo:
            // Without the test, t = 0 would give 2^-10, about 0.001, and a tween would start with
            // a small jump.
            return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case Ease::InBack:
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3) + kBack * std::pow(t - 1.0, 2);
        case Ease::InOutBack:
            return t < 0.5
                       ? (std::pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2) * ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                          2.0) /
                             2.0;
        case Ease::InElastic:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            // A sine with a period of 0.3 in t, inside an envelope that doubles every 0.1. The
            // phase shift of 10.75 puts the sine at its peak at t = 1, so the curve arrives at
            // exactly 1.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * (2.0 * kPi / 3.0));
        case Ease::OutElastic:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
        case Ease::InOutElastic: {
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            // Both halves share this sine. At t = 0.5 it is -1, so the first half ends at 0.5 and
            // the second starts at -0.5 + 1 = 0.5.
            const double s = std::sin((20.0 * t - 11.125) * (2.0 * kPi / 4.5));
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * s) / 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) * s) / 2.0 + 1.0;
        }
        case Ease::InBounce:
            return 1.0 - outBounce(1.0 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
            // outBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
            return t < 0.5 ? (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + outBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value that is no enumerator, such as a bad cast; it then eases linearly.
    return t;
}

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

float ease(Ease e, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN reads as the start
    if (t > 1.0f) t = 1.0f;
    return static_cast<float>(evaluate(e, static_cast<double>(t)));
}

std::string_view easeName(Ease e) {
    // A negative value wraps to a huge index, so the one size test catches both ends and yields an
    // empty name.
    const auto index = static_cast<std::size_t>(e);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> easeFromName(std::string_view name) {
    // Machine files write "outBack", templates "OutBack": the first letter's case does not matter.
    const auto sameName = [name](std::string_view known) {
        // The empty test must come before name[0] is read.
        if (name.size() != known.size() || name.empty()) return false;
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        // Only the first letter is folded: "outBack" finds OutBack, "outback" finds nothing.
        return lower(name[0]) == lower(known[0]) && name.substr(1) == known.substr(1);
    };
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (sameName(kNames[i])) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace slots
