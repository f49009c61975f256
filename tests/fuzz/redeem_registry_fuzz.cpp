#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/store/memory_preferences.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_store.hpp"

// The reward service's key registry and its list of accepted review ids are texts in the protected
// store, and both go to the server. The input is the registry, then a newline, then the review ids.
// Every key the registry yields is one it names whole, with its type; a new review id ends the list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    slots::installStores(std::make_unique<slots::MemoryPreferences>(),
                         std::make_unique<slots::MemoryProtectedPreferences>());
    const std::string registry(input.substr(0, newline));
    slots::protectedPrefs().setString(slots::RedeemStore::kAllKeys, registry);
    if (newline != std::string_view::npos) {
        slots::RedeemStore::setString(slots::RedeemAchievementManager::kReviewId, std::string(input.substr(newline + 1)));
    }
    const std::string framed = "," + slots::protectedPrefs().getString(slots::RedeemStore::kAllKeys, "");
    for (const auto& [key, value] : slots::RedeemStore::getAll()) {
        if (framed.find("," + key + "#") == std::string::npos) std::abort();
    }
    slots::RedeemAchievementManager::addReviewId("id-after");
    if (!slots::RedeemStore::getString(slots::RedeemAchievementManager::kReviewId, "").ends_with(",id-after")) std::abort();
    slots::RedeemStore::addInt(slots::RedeemAchievementManager::kShowAdNumber, 1);
    (void)slots::RedeemStore::getAll();
    slots::log::clearMessages();
    return 0;
}
