#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/date_time_text.hpp"

// Stored date-times may have been written by an older version or edited by hand. A text that reads
// must read the same after being written back in the stored form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = slots::text::parseDateTime(text);
    (void)slots::text::readDateTime(text);
    if (parsed) {
        const std::string stored = slots::text::formatDateTime(*parsed);
        const auto again = slots::text::parseDateTime(stored);
        if (!again || *again != *parsed) std::abort();
        (void)slots::text::formatDateTime(*parsed, "h:mm tt MMM dd, yyyy");
    }
    return 0;
}
