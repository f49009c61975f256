#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/store/memory_preferences.hpp"
#include "redeem/rdm_achievement_manager.hpp"
#include "redeem/rdm_store.hpp"

// The reward service's key registry and its list of accepted review ids are texts in the protected
// store, and both go to the server. The input is the registry, then a newline, then the review ids.
// Every key the registry yields is one it names whole, with its type; a new review id ends the list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    slots::installStores(std::make_unique<slots::MemoryPreferences>(),
                         std::make_unique<slots::MemoryProtectedPreferences>());
    const std::string registry(input.substr(0, newline));
    slots::protectedPrefs().setString(slots::RdmStore::kAllKeys, registry);
    if (newline != std::string_view::npos) {
        slots::RdmStore::setString(slots::RdmAchievementManager::kReviewId, std::string(input.substr(newline + 1)));
    }
    const std::string framed = "," + slots::protectedPrefs().getString(slots::RdmStore::kAllKeys, "");
    for (const auto& [key, value] : slots::RdmStore::getAll()) {
        if (framed.find("," + key + "#") == std::string::npos) std::abort();
    }
    slots::RdmAchievementManager::addReviewId("id-after");
    if (!slots::RdmStore::getString(slots::RdmAchievementManager::kReviewId, "").ends_with(",id-after")) std::abort();
    slots::RdmStore::addInt(slots::RdmAchievementManager::kShowAdNumber, 1);
    (void)slots::RdmStore::getAll();
    slots::log::clearMessages();
    return 0;
}
