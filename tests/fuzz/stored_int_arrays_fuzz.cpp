#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/memory_preferences.hpp"
#include "shell/stored_int_arrays.hpp"

// Stored arrays are text in the player's store, which a player can edit. A damaged one reads as
// empty (or the default); one that reads must write back to a text that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    slots::MemoryProtectedPreferences store;
    store.setString("arr", std::string(reinterpret_cast<const char*>(data), size));
    const auto values = slots::StoredIntArrays::read(store, "arr");
    const auto withDefault = slots::StoredIntArrays::read(store, "arr", 7, 3);
    if (withDefault != values) std::abort();
    slots::StoredIntArrays::write(store, "copy", values);
    if (slots::StoredIntArrays::read(store, "copy") != values) std::abort();
    return 0;
}
