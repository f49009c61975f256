#pragma once

#include <string>

#include "platform/core/json.hpp"
#include "slot/mode_return.hpp"

namespace slots::sim {

// The table of a machine's modes as the game plays them: every cash state, every line count (all of
// them with `everyLine`, else the first, the last and the extremes), the add-wild booster, every
// hold set, and the worst case a player reaches by choice, marked.
[[nodiscard]] std::string modeReport(const Machine& machine, const ModeTable& table, bool everyLine);
// The lucky spin's prize per spin in coins at its fixed line bet.
[[nodiscard]] std::string prizeReport(const MiniGamePrize& prize);
[[nodiscard]] Json prizeJson(const MiniGamePrize& prize);
// The same figures as JSON, every line count included.
[[nodiscard]] Json modeJson(const Machine& machine, const ModeTable& table);

}  // namespace slots::sim
