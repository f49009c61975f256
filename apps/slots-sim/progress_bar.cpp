/*
 * Redraws one progress line in place on standard error; the destructor ends that line only if
 * something was drawn.
 */
#include "progress_bar.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/terminal.hpp"

namespace slots::sim {

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)), drawing_(terminal::standardErrorIsTerminal()) {}

ProgressBar::~ProgressBar() {
    if (drawn_) std::fputc('\n', stderr);
}

void ProgressBar::show(double share) {
    if (!drawing_) return;
    const int width = 40;
    // A share above 1, say 1.5, would make width - filled -20, a huge length once cast to size_t.
    share = std::clamp(share, 0.0, 1.0);
    // Rounds down: 0.99 fills 39 of 40 cells.
    const int filled = static_cast<int>(share * width);
    std::fprintf(stderr, "\r%s [%s%s] %5.1f%%", label_.c_str(), std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), share * 100.0);
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace slots::sim
