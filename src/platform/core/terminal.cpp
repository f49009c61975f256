/*
 * Asks isatty, which returns 1 for a terminal and 0 otherwise.
 */
#include "platform/core/terminal.hpp"

#include <unistd.h>

namespace slots::terminal {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace slots::terminal
