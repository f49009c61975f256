/*
 * Gives ProtectedValue its masks, from one securely seeded generator per thread, so drawing a mask
 * needs no lock, and logs the edits it detects.
 */
#include "platform/store/protected_value.hpp"

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/crypto/secure_random.hpp"

namespace slots::detail {

std::uint64_t nextMask() {
    thread_local Random masks(crypto::secureRandom64() ^ reinterpret_cast<std::uintptr_t>(&masks));
    return masks.next();
}

void reportEditedValue() {
    log::warn("a protected value was edited in memory; restored the last good value");
}

}  // namespace slots::detail
