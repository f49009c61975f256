#pragma once

#include <cstdint>

namespace slots {

// Draws `count` premultiplied ARGB pixels of `source` over as many of `target` at opacity `alpha`,
// with the very rounding of pixman's OVER (through a solid mask of `alpha` where it is below 255),
// so a picture blended here looks as one composited by pixman. Eight pixels at a time where the
// processor has AVX2; `plain` keeps to the path of processors without it.
void blendRowOver(const std::uint32_t* source, std::uint32_t* target, int count, std::uint8_t alpha,
                  bool plain = false);

}  // namespace slots
