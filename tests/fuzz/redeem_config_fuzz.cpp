#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "redeem/redeem_config.hpp"

// The reward configuration comes from the server, or from the copy saved on the device after the
// last good answer (which a player can edit). A document that reads lists only currencies it holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = slots::RedeemConfig::parse(text);
    if (!config) return 0;
    (void)config->describe();
    for (const auto& currency : config->getAllCurrency()) {
        if (config->findCurrency(currency) == nullptr || config->getAllItems(currency) == nullptr) std::abort();
    }
    return 0;
}
