#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/scene/script.hpp"

// Scripts come from the command line of the game; a wrong one is refused with its line, never run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const slots::ScriptParse parse = slots::parseScript(text);
    if (!parse.ok() && parse.error.empty()) std::abort();
    for (const auto& step : parse.steps) {
        if (step.line < 1) std::abort();
    }
    return 0;
}
