#pragma once

#include <optional>
#include <string_view>

namespace slots {

// Robert Penner's easing curves. In* start slow, Out* end slow, InOut* do both; Back overshoots,
// Elastic springs and Bounce bounces, so their values leave 0..1 on the way (never at the ends).
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in 0..1 (t is clamped): ease(e, 0) == 0 and ease(e, 1) == 1 for every curve.
[[nodiscard]] float ease(Ease e, float t);

// The curve's name as authored data writes it ("OutBack"), and back ("outBack" reads too).
[[nodiscard]] std::string_view easeName(Ease e);
[[nodiscard]] std::optional<Ease> easeFromName(std::string_view name);

}  // namespace slots
