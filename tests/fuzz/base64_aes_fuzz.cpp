#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/crypto/aes.hpp"
#include "platform/crypto/base64.hpp"

// Server answers and stored arrays arrive as Base64 text; answers are then AES blocks whose padding
// is outside data too. Whatever decodes must encode back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kKey = "0123456789abcdef";

    if (const auto bytes = slots::base64::decode(text)) {
        const auto again = slots::base64::decode(slots::base64::encode(*bytes));
        if (!again || *again != *bytes) std::abort();
    }

    const auto plain = slots::aes::decryptEcb(kKey, std::span(data, size));
    if (plain.ok()) {
        const auto cipher = slots::aes::encryptEcb(kKey, plain.bytes);
        if (!cipher.ok() || cipher.bytes.size() != size ||
            !std::equal(cipher.bytes.begin(), cipher.bytes.end(), data)) {
            std::abort();
        }
    }
    (void)slots::aes::decryptFromBase64(kKey, text);
    // A key of the wrong length is a setting gone bad, not a reason to crash.
    (void)slots::aes::decryptEcb(text.substr(0, 15), std::span(data, size));
    return 0;
}
