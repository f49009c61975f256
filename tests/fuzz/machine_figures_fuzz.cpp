#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "slot/machine_info.hpp"

// The machine's long-run figures are cached in a file in the player's folder. Whatever it holds,
// figures read from it are sane numbers written for this machine's data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto figures = slots::readReturnFigures(text, "5eed");
    if (!figures) return 0;
    if (!std::isfinite(figures->rtp) || figures->rtp < 0 || !(figures->hitFrequency >= 0 && figures->hitFrequency <= 1) ||
        !std::isfinite(figures->stdDev) || figures->stdDev < 0)
        std::abort();
    (void)figures->volatility();
    return 0;
}
