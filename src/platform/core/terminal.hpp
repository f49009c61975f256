#pragma once

namespace slots::terminal {

// Whether standard error is an interactive terminal (not a pipe or a file): tools draw progress only
// there.
[[nodiscard]] bool standardErrorIsTerminal();

}  // namespace slots::terminal
