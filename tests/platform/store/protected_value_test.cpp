/*
 * Checks how a protected number sits in memory: its plain bytes must not appear there, a changed
 * byte must not change what is read, and floats and ints must come back exactly. The first two
 * tests work on the object's raw bytes, so they cover its whole size whatever its layout.
 */
#include "platform/store/protected_value.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/log.hpp"

namespace slots {
namespace {

// Searches the object for the number's bytes in the machine's own byte order, at every offset and
// not just aligned ones.
template <class Number, class Object>
bool bytesContain(const Object& object, Number number) {
    const auto* begin = reinterpret_cast<const unsigned char*>(&object);
    unsigned char pattern[sizeof(Number)];
    std::memcpy(pattern, &number, sizeof pattern);
    return std::search(begin, begin + sizeof(Object), pattern, pattern + sizeof pattern) !=
           begin + sizeof(Object);
}

TEST(ProtectedValue, ThePlainNumberIsNowhereInItsMemory) {
    for (const std::int64_t coins : {1'000'000LL, -5LL, 123'456'789'012LL}) {
        ProtectedValue<std::int64_t> value(coins);
        EXPECT_EQ(value.get(), coins);
        EXPECT_FALSE(bytesContain(value, coins)) << coins;
        // The low 32 bits are looked for as well, since for a small amount such as 1,000,000 they
        // alone give the number away.
        EXPECT_FALSE(bytesContain(value, static_cast<std::int32_t>(coins))) << coins;
        const ProtectedValue<std::int64_t> copy = value;
        EXPECT_EQ(copy.get(), coins);
        EXPECT_FALSE(bytesContain(copy, coins)) << coins;
    }
}

TEST(ProtectedValue, AnEditAnywhereInItsMemoryReadsBackTheLastGoodValue) {
    const std::int64_t coins = 1'000'000;
    bool reported = false;
    for (std::size_t offset = 0; offset < sizeof(ProtectedValue<std::int64_t>); ++offset) {
        ProtectedValue<std::int64_t> value(coins);
        log::clearMessages();
        // Flips a single bit, so the byte is certain to differ from what it was.
        reinterpret_cast<unsigned char*>(&value)[offset] ^= 0x40;
        EXPECT_EQ(value.get(), coins) << "byte " << offset;
        // One reported offset is enough for the check after the loop; the log is cleared each
        // round so that a match belongs to this edit.
        reported |= log::lastMessages().find("edited in memory") != std::string::npos;
        // The repair holds, and the value still takes new writes.
        EXPECT_EQ(value.get(), coins) << "byte " << offset;
        value.set(coins + 1);
        EXPECT_EQ(value.get(), coins + 1) << "byte " << offset;
    }
    EXPECT_TRUE(reported);
}

TEST(ProtectedValue, HoldsOtherNumberTypesExactly) {
    ProtectedValue<float> ratio(0.1f);
    EXPECT_EQ(ratio.get(), 0.1f);
    ratio = -0.0f;
    // -0.0f compares equal to 0.0f, so only the sign bit shows whether it was kept.
    EXPECT_TRUE(std::signbit(ratio.get()));
    ProtectedValue<int> keys(-7);
    EXPECT_EQ(static_cast<int>(keys), -7);
}

}  // namespace
}  // namespace slots
