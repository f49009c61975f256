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
    slots::protectedPrefs().setString(slots::RdmStore::ALL_KEYS, registry);
    if (newline != std::string_view::npos) {
        slots::RdmStore::SetString(slots::RdmAchievementManager::REVIEW_ID, std::string(input.substr(newline + 1)));
    }
    const std::string framed = "," + slots::protectedPrefs().getString(slots::RdmStore::ALL_KEYS, "");
    for (const auto& [key, value] : slots::RdmStore::GetAll()) {
        if (framed.find("," + key + "#") == std::string::npos) std::abort();
    }
    slots::RdmAchievementManager::AddReviewId("id-after");
    if (!slots::RdmStore::GetString(slots::RdmAchievementManager::REVIEW_ID, "").ends_with(",id-after")) std::abort();
    slots::RdmStore::AddInt(slots::RdmAchievementManager::SHOW_AD_NUMBER, 1);
    (void)slots::RdmStore::GetAll();
    slots::log::clearMessages();
    return 0;
}
