#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cashout_request.hpp"
#include "reward_catalog.hpp"

// The local reward server reads the game's cash-out requests once they are decrypted; a test, a
// player's tool or anything on the loopback can send one. A request the catalog lets through names
// a known currency and item, an e-mail account and a balance that covers it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto catalog = [] {
        std::string error;
        auto loaded = slots::devserver::RewardCatalog::load(std::filesystem::path(SLOTS_ASSETS_DIR) / "redeem" /
                                                                "config.json",
                                                            error);
        if (!loaded) std::abort();
        return *loaded;
    }();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto request = slots::devserver::readCashoutRequest(body, why);
    if (!request) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (slots::devserver::refusalOf(*request, catalog)) return 0;
    if (!catalog.hasCurrency(request->currency) || !(request->balance + 0.005 >= request->itemValue)) std::abort();
    if ((request->account.empty() ? request->email : request->account).find('@') == std::string::npos) std::abort();
    return 0;
}
