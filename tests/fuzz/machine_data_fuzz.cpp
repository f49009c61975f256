#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "slot/machine_loader.hpp"

// Machine files are authored data that ship with the game and may come with an update; a broken one
// is refused with a reason, never half-loaded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const slots::MachineLoad load = slots::parseMachine(text, "fuzz.json");
    if (!load && load.error.empty()) std::abort();
    return 0;
}
