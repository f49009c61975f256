/*
 * Checks the base64 codec with known pairs, a round trip of every byte value, and inputs that
 * decode() must tolerate or refuse. A refusal is a result without a value, which differs from the
 * present but empty result for empty text, so the tests assert has_value() before they read the
 * bytes.
 */
#include "platform/crypto/base64.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"

namespace slots {
namespace {

struct Vector {
    const char* name;
    const char* plain;
    const char* encoded;
};

// RFC 4648, section 10.
class Base64Vector : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vector, EncodesAndDecodes) {
    const auto& v = GetParam();
    EXPECT_EQ(base64::encode(std::string_view(v.plain)), v.encoded);
    const auto decoded = base64::decode(v.encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), v.plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vector,
                         ::testing::Values(Vector{"empty", "", ""}, Vector{"f", "f", "Zg=="},
                                           Vector{"fo", "fo", "Zm8="}, Vector{"foo", "foo", "Zm9v"},
                                           Vector{"foob", "foob", "Zm9vYg=="},
                                           Vector{"fooba", "fooba", "Zm9vYmE="},
                                           Vector{"foobar", "foobar", "Zm9vYmFy"}),
                         testing::NamedCase{});

TEST(Base64, BinaryBytesSurviveTheRoundTrip) {
    std::vector<std::uint8_t> all;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const auto decoded = base64::decode(base64::encode(all));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, all);
}

TEST(Base64, LineBreaksAreIgnored) {
    const auto decoded = base64::decode("Zm9v\r\nYmFy\n");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "foobar");
}

TEST(Base64, RejectsWhatIsNotBase64) {
    // "Zm9vY" leaves one character over, whose 6 bits cannot fill a byte. "Zg==Zg==" goes on after
    // its padding, and "Zm-v" uses a character of the URL-safe alphabet.
    for (const char* text : {"Zg=", "Z===", "Zm9v!", "=Zg=", "Zg==Zg==", "Zm9vY", "Zm-v", "{\"a\":1}"}) {
        EXPECT_FALSE(base64::decode(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace slots
