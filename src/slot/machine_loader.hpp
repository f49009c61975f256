#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slot/machine.hpp"

namespace slots {

// A machine read from its file, or the reason it was refused: "<file>: <JSON pointer>: <rule>".
struct MachineLoad {
    std::optional<Machine> machine;
    std::string error;

    [[nodiscard]] explicit operator bool() const { return machine.has_value(); }
};

// Reads and validates one machine and builds its full pay table. Settings that only tune the look of
// a spin are clamped to their ranges; data that would make the machine pay or draw wrongly is refused.
[[nodiscard]] MachineLoad loadMachine(const std::filesystem::path& file);
[[nodiscard]] MachineLoad parseMachine(std::string_view text, std::string_view source);

// Every machine file of a folder in name order; a broken one is skipped with its error logged.
[[nodiscard]] std::vector<Machine> loadMachines(const std::filesystem::path& folder);

}  // namespace slots
