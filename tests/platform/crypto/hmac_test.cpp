/*
 * Compares HMAC-SHA256 results with known digests and tries the byte comparison and the random
 * source beside it. Text keys and messages become byte vectors through bytes, and the MAC comes
 * back as an optional whose content hex turns into text, so a mismatch prints readably.
 */
#include "platform/crypto/hmac.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/secure_random.hpp"

namespace slots::crypto {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Writes two digits per byte, high half first, so 0x0b becomes "0b" and not "b". The digits are
// lower case because the expected strings are compared character by character.
std::string hex(std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : data) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

TEST(HmacSha256, MatchesPublishedVectors) {
    struct Case {
        std::vector<std::uint8_t> key;
        std::string data;
        std::string mac;
    };
    const Case cases[] = {
        {std::vector<std::uint8_t>(20, 0x0b), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {bytes("Jefe"), "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than the hash block is hashed first.
        {std::vector<std::uint8_t>(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        const auto mac = hmacSha256(c.key, bytes(c.data));
        // A failed call gives an empty optional, so the test has to stop here before *mac is read.
        ASSERT_TRUE(mac.has_value()) << c.data;
        EXPECT_EQ(hex(*mac), c.mac) << c.data;
    }
}

TEST(HmacSha256, EmptyMessageIsValidInput) {
    const auto mac = hmacSha256(bytes("key"), {});
    ASSERT_TRUE(mac.has_value());
    EXPECT_EQ(hex(*mac), "5d5d139563c95b5967b9bd9a8c9b233a9dedb45072794cd232dc1b74832607d0");
}

TEST(ConstantTimeEqual, ComparesEveryByteAndTheLength) {
    const std::vector<std::uint8_t> a{1, 2, 3, 4};
    EXPECT_TRUE(constantTimeEqual(a, std::vector<std::uint8_t>{1, 2, 3, 4}));
    // The differing byte sits last here and first in the next check, so a comparison that skips
    // either end is caught. The three-byte vector is a pure prefix and differs in length alone.
    EXPECT_FALSE(constantTimeEqual(a, std::vector<std::uint8_t>{1, 2, 3, 5}));
    EXPECT_FALSE(constantTimeEqual(a, std::vector<std::uint8_t>{9, 2, 3, 4}));
    EXPECT_FALSE(constantTimeEqual(a, std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(constantTimeEqual({}, {}));
}

TEST(SecureRandom, FillsWithFreshBytes) {
    std::vector<std::uint8_t> first(32), second(32);
    ASSERT_TRUE(secureRandomBytes(first));
    ASSERT_TRUE(secureRandomBytes(second));
    // Two honest draws of 32 bytes agree with a chance of 1 in 2^256, so equality means the source
    // repeats itself. The next check catches a buffer left at its initial zeros.
    EXPECT_NE(first, second);
    EXPECT_NE(first, std::vector<std::uint8_t>(32, 0));
}

}  // namespace
}  // namespace slots::crypto
