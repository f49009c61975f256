#include "shell/composite_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/log.hpp"

namespace slots::text {
namespace {

TEST(TextFormat, CompositeFormatsEscapeBracesAlignItemsAndLeaveBrokenItemsAsWritten) {
    EXPECT_EQ(format("{{0}}", 5), "{0}");
    EXPECT_EQ(format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(format("[{0,-5}]", 42), "[42   ]");
    EXPECT_EQ(format("[{0,6:0.0}]", 1.25), "[   1.3]");
    EXPECT_EQ(format("{0} and {0}", std::string_view("again")), "again and again");
    EXPECT_EQ(format("{0}", true), "True");

    // A broken template shows as written instead of stopping the game, and says so in the log.
    log::clearMessages();
    EXPECT_EQ(format("Spin left: {1}", 3), "Spin left: {1}");
    EXPECT_EQ(format("Lv. {x} {0}", 3), "Lv. {x} 3");
    EXPECT_EQ(format("open {0", 3), "open {0");
    EXPECT_EQ(format("a } b", 3), "a } b");
    EXPECT_NE(log::lastMessages().find("text format"), std::string::npos);
}

}  // namespace
}  // namespace slots::text
