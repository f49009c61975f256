#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/memory_preferences.hpp"
#include "redeem/unsettled_cash_outs.hpp"

// The cash-outs still waiting for an answer are read back from the protected store at every start.
// Whatever is there, each entry read is whole, and one put back reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    slots::installStores(std::make_unique<slots::MemoryPreferences>(),
                         std::make_unique<slots::MemoryProtectedPreferences>());
    slots::protectedPrefs().setString(slots::UnsettledCashOuts::kKey,
                                      std::string(reinterpret_cast<const char*>(data), size));
    const auto all = slots::UnsettledCashOuts::all();
    for (const auto& c : all) {
        if (c.requestId.empty() || c.currency.empty() || !std::isfinite(c.itemValue) || !std::isfinite(c.amount))
            std::abort();
    }
    if (!all.empty()) {
        slots::UnsettledCashOuts::remove(all.front().requestId);
        slots::UnsettledCashOuts::put(all.front());
        bool found = false;
        for (const auto& c : slots::UnsettledCashOuts::all()) found |= c.requestId == all.front().requestId;
        if (!found) std::abort();
    }
    slots::log::clearMessages();
    return 0;
}
