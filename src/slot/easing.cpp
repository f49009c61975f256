/*
 * Turns linear progress into eased progress and finds an easing by its text name. The power curves
 * share three helpers and the bounce curves are all built from outBounce, mirrored or halved,
 * while the others are written out in place. Results start at 0 and end at 1, but the back and
 * elastic curves leave that range on the way, so a caller must not use them as a bounded fraction.
 */
#include "slot/easing.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace slots {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

// Four parabolas that each meet the next at 1: n equals d squared, so the first reaches 1 at t = 1
// / 2.75. The offsets 0.75, 0.9375 and 0.984375 make each later dip a quarter as deep.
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

double inPow(double t, int p) { return std::pow(t, p); }
double outPow(double t, int p) { return 1.0 - std::pow(1.0 - t, p); }
double inOutPow(double t, int p) {
    return t < 0.5 ? std::pow(2.0, p - 1) * std::pow(t, p) : 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

}  // namespace

double ease(Ease type, double t) {
    // Pins both ends exactly: InExpo alone would start at 2^-10, about 0.001, and the circular
    // curves would take the root of a negative number outside the range.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (type) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad: return inPow(t, 2);
        case Ease::OutQuad: return outPow(t, 2);
        case Ease::InOutQuad: return inOutPow(t, 2);
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        // Dips to about -0.1 near t = 0.42 before it rises.
        case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3) + kBack * std::pow(t - 1.0, 2);
        case Ease::InOutBack: {
            // The larger constant makes up for halving each side, so the overshoot stays near 0.1.
            constexpr double c = kBack * 1.525;
            return t < 0.5 ? (std::pow(2.0 * t, 2) * ((c + 1.0) * 2.0 * t - c)) / 2.0
                           : (std::pow(2.0 * t - 2.0, 2) * ((c + 1.0) * (t * 2.0 - 2.0) + c) + 2.0) / 2.0;
        }
        case Ease::InElastic:
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * (2.0 * kPi / 3.0));
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
        case Ease::InOutElastic: {
            constexpr double c = 2.0 * kPi / 4.5;
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
        }
        case Ease::InBounce: return 1.0 - outBounce(1.0 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + outBounce(2.0 * t - 1.0)) / 2.0;
    }
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The index is cast straight to Ease, so the names must keep the enum's order: "outBack" is
    // entry 23, as is Ease::OutBack. The match is exact, including case.
    static constexpr std::array<std::string_view, 31> kNames = {
        "linear",    "inSine",    "outSine",    "inOutSine",    "inQuad",    "outQuad",    "inOutQuad",
        "inCubic",   "outCubic",  "inOutCubic", "inQuart",      "outQuart",  "inOutQuart", "inQuint",
        "outQuint",  "inOutQuint", "inExpo",    "outExpo",      "inOutExpo", "inCirc",     "outCirc",
        "inOutCirc", "inBack",    "outBack",    "inOutBack",    "inElastic", "outElastic", "inOutElastic",
        "inBounce",  "outBounce", "inOutBounce"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace slots
