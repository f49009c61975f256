#pragma once

#include <string_view>

#include "platform/scene/renderer.hpp"

namespace slots {

class Renderer;

// Logic that lays text out before it is drawn (a ticker places each line as it enters) needs the
// widths the screen will draw. The game installs its renderer here for the run; without one (tests,
// tools) a width is estimated from the font's average advance.
void setTextMeasurer(Renderer* renderer);

// Width of marked-up text set in one line (the widest line when it breaks), in design units.
[[nodiscard]] float measureLineWidth(std::string_view markup, const TextStyle& base);

}  // namespace slots
