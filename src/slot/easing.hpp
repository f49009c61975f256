#pragma once

#include <optional>
#include <string_view>

namespace slots {

// The Penner easings the reels can be tuned with; each maps progress 0..1 to eased progress.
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

[[nodiscard]] double ease(Ease type, double t);
// "linear", "inSine", "outBack", ... as machine files write them.
[[nodiscard]] std::optional<Ease> easeFromName(std::string_view name);

}  // namespace slots
