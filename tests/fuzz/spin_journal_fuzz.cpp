#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "slot/spin_journal.hpp"

// The spin journal is read back at every start, and a record that is not one the journal wrote
// (damaged, or edited and re-sealed) must neither crash the game nor take coins away. The input is
// the open spin's record, then a newline, then the recall list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    slots::installStores(std::make_unique<slots::MemoryPreferences>(),
                         std::make_unique<slots::MemoryProtectedPreferences>());
    auto& store = slots::protectedPrefs();
    store.setString(slots::SpinJournal::kOpenKey, std::string(input.substr(0, newline)));
    if (newline != std::string_view::npos) store.setString(slots::SpinJournal::kLastKey, std::string(input.substr(newline + 1)));

    for (const auto& spin : slots::SpinJournal::lastSpins()) {
        if (spin.bet < 0 || spin.lineWin < 0 || spin.paid < 0 || spin.win() < 0) std::abort();
    }
    std::ostringstream text;
    slots::writeLastSpins(text);
    slots::CoinHelper::initCoins();
    const std::int64_t before = slots::CoinHelper::coins();
    if (const auto settled = slots::settleInterruptedSpin()) {
        if (settled->paidNow < 0 || slots::CoinHelper::coins() < before) std::abort();
        if (slots::SpinJournal::open()) std::abort();
    }
    slots::log::clearMessages();
    return 0;
}
