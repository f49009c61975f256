/*
 * Pins the AES helpers to known ECB vectors, to their padding rule and to their way of reporting
 * failure. Hex literals become plaintext vectors and string keys, and what encrypt returns is fed
 * back into the matching decrypt call, so each direction checks the other. Failure travels inside
 * the result object, so the tests ask ok() before they rely on the bytes or text.
 */
#include "platform/crypto/aes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace slots {
namespace {

// Reads two digits at a time, so "0a1b" gives {0x0a, 0x1b}. The bound i + 1 < size() drops an odd
// last digit and stays correct for empty text, where size() - 1 would wrap around. std::stoi
// throws on a pair that does not start with a number.
std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Keys are passed as strings of raw bytes. Building from an iterator range keeps zero bytes, such
// as the first byte of the fips197_c1 key, which a C string would end at.
std::string bytesOf(std::string_view hexKey) {
    const auto raw = hex(hexKey);
    return {raw.begin(), raw.end()};
}

// Key, plain and cipher are 32 hex digits each, which is one 16-byte key or block.
struct KnownBlock {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C.1 and the SP 800-38A ECB-AES128 blocks.
class AesKnownBlock : public ::testing::TestWithParam<KnownBlock> {};

TEST_P(AesKnownBlock, FirstBlockMatchesTheStandardAndRoundTrips) {
    const auto& c = GetParam();
    const std::string key = bytesOf(c.key);
    const auto plain = hex(c.plain);

    const auto sealed = aes::encryptEcb(key, plain);
    ASSERT_TRUE(sealed.ok()) << sealed.error;
    // A whole block of input gains a whole block of padding.
    ASSERT_EQ(sealed.bytes.size(), 32u);
    // The vectors cover the bare block without padding. ECB encrypts each block by itself, so the
    // padding block behind it cannot change these 16 bytes.
    EXPECT_EQ(std::vector(sealed.bytes.begin(), sealed.bytes.begin() + 16), hex(c.cipher));

    const auto opened = aes::decryptEcb(key, sealed.bytes);
    ASSERT_TRUE(opened.ok()) << opened.error;
    // Equality with the 16-byte input shows that decryption also strips the padding block.
    EXPECT_EQ(opened.bytes, plain);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, AesKnownBlock,
    ::testing::Values(KnownBlock{"fips197_c1", "000102030405060708090a0b0c0d0e0f",
                                 "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      KnownBlock{"sp800_38a_block1", "2b7e151628aed2a6abf7158809cf4f3c",
                                 "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
                      KnownBlock{"sp800_38a_block2", "2b7e151628aed2a6abf7158809cf4f3c",
                                 "ae2d8a571e03ac9c9eb76fac45af8e51", "f5d3d58503b9699de785895a96fdbaaf"},
                      KnownBlock{"sp800_38a_block3", "2b7e151628aed2a6abf7158809cf4f3c",
                                 "30c81c46a35ce411e5fbc1191a0a52ef", "43b1cd7f598ece23881b00e3ed030688"},
                      KnownBlock{"sp800_38a_block4", "2b7e151628aed2a6abf7158809cf4f3c",
                                 "f69f2445df4f9b17ad2b417be66c3710", "7b0c785e27e8ad3f8223207104725dd4"}),
    testing::NamedCase{});

TEST(Aes, PaddingFillsToTheNextWholeBlock) {
    const std::string key = "sixteen byte key";
    // The lengths sit on both sides of the block edges: 15 gives 16 bytes, 16 and 17 give 32, 32
    // gives 48 and 100 gives 112.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        const std::string plain(length, 'x');
        const auto sealed = aes::encryptEcb(key, plain);
        ASSERT_TRUE(sealed.ok()) << length;
        EXPECT_EQ(sealed.bytes.size(), (length / 16 + 1) * 16) << length;
        const auto opened = aes::decryptEcb(key, sealed.bytes);
        ASSERT_TRUE(opened.ok()) << length << " " << opened.error;
        EXPECT_EQ(std::string(opened.bytes.begin(), opened.bytes.end()), plain);
    }
}

TEST(Aes, PaddingBlockOfAnEmptyTextIsSixteenSixteens) {
    // Encrypting 16 bytes of 0x10 without padding must equal the padding block of an empty text.
    const std::string key = bytesOf("2b7e151628aed2a6abf7158809cf4f3c");
    const auto empty = aes::encryptEcb(key, std::string_view{});
    const auto full = aes::encryptEcb(key, std::string(16, '\x10'));
    ASSERT_TRUE(empty.ok());
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(empty.bytes, std::vector(full.bytes.begin(), full.bytes.begin() + 16));
}

TEST(Aes, MalformedInputIsAnErrorNotAnException) {
    const std::string key = "sixteen byte key";
    // A lone first block decrypts to a block whose last byte is not a valid pad length.
    const auto block = [&](char last) {
        std::string plain(16, 'a');
        plain.back() = last;
        auto sealed = aes::encryptEcb(key, plain).bytes;
        // Cuts off the genuine padding block, so the altered block comes last and its final byte
        // is read as the pad length.
        sealed.resize(16);
        return sealed;
    };
    struct Case {
        const char* name;
        std::string key;
        std::vector<std::uint8_t> cipher;
    };
    // With '\x02' the block claims two pad bytes, but the one before the last is still 'a'. The
    // key length cases use '\x01', which is valid padding, so the key alone is at fault there.
    const std::vector<Case> cases = {
        {"empty", key, {}},
        {"not whole blocks", key, std::vector<std::uint8_t>(15, 1)},
        {"one byte over", key, std::vector<std::uint8_t>(17, 1)},
        {"pad byte zero", key, block('\x00')},
        {"pad byte over sixteen", key, block('\x11')},
        {"pad bytes disagree", key, block('\x02')},
        {"short key", "short", block('\x01')},
        {"long key", "seventeen bytes!!", block('\x01')},
    };
    for (const auto& c : cases) {
        aes::Result result;
        EXPECT_NO_THROW(result = aes::decryptEcb(c.key, c.cipher)) << c.name;
        EXPECT_FALSE(result.ok()) << c.name;
        // A failed decrypt must not hand out partly decrypted bytes either.
        EXPECT_TRUE(result.bytes.empty()) << c.name;
    }
    EXPECT_FALSE(aes::encryptEcb("short", "text").ok());
}

TEST(AesText, WireFormRoundTripsAndRejectsForeignText) {
    const std::string key = "sixteen byte key";
    const auto sealed = aes::encryptToBase64(key, R"({"isSuccess":true,"name":"caf\u00e9 ☕"})");
    ASSERT_TRUE(sealed.ok());
    const auto opened = aes::decryptFromBase64(key, sealed.text);
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.text, R"({"isSuccess":true,"name":"caf\u00e9 ☕"})");

    // The first two are not base64. Twenty base64 characters hold 15 bytes, less than one block.
    // The text sealed with another key has a sound form, so it can be turned down only for what it
    // decrypts to.
    for (const std::string& foreign :
         {std::string("<html>502</html>"), std::string("{\"isSuccess\":true}"), sealed.text.substr(0, 20),
          std::string(""), aes::encryptToBase64("another key 16by", "{}").text}) {
        EXPECT_FALSE(aes::decryptFromBase64(key, foreign).ok()) << foreign;
    }
}

}  // namespace
}  // namespace slots
