#pragma once

#include <string>

#include "slot/machine_loader.hpp"

namespace slots::sim {

// A machine named on the command line: a file, or the id of a machine under the assets' machines
// folder. A name that is neither is refused under the name as given.
[[nodiscard]] MachineLoad loadNamedMachine(const std::string& name);

}  // namespace slots::sim
