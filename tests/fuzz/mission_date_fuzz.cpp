#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "minigames/mission_helper.hpp"

// The three-day mission's start is a local date-time text in the protected store (and the game's
// --clock takes the same form). A text that reads writes back to one that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto date = slots::MissionHelper::parseLocal(text);
    if (!date) return 0;
    (void)slots::MissionHelper::localSeconds(*date);
    const auto again = slots::MissionHelper::parseLocal(slots::MissionHelper::formatLocal(*date));
    if (!again || again->year != date->year || again->month != date->month || again->day != date->day ||
        again->hour != date->hour || again->minute != date->minute || again->second != date->second)
        std::abort();
    return 0;
}
