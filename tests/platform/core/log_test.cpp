#include "platform/core/log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.hpp"

namespace slots {
namespace {

// A session that logs far more than the cap leaves the newest lines in debug.log, a few older
// generations beside it, and nothing more: the debug log cannot fill a small disk.
TEST(DebugLog, RotatesAtItsSizeCapAndKeepsAFewOwnerOnlyGenerations) {
    testing::TempDir dir;
    const auto file = dir / "debug.log";
    constexpr std::size_t kCap = 32 * 1024;
    log::setQuiet(true);
    log::openFile(file, kCap, 3);
    for (int i = 0; i < 4000; ++i) log::debug("spin " + std::to_string(i) + " " + std::string(60, 'x'));
    log::debug("the last line");
    log::closeFile();
    log::setQuiet(false);

    for (const char* name : {"debug.log", "debug.1.log", "debug.2.log", "debug.3.log"}) {
        SCOPED_TRACE(name);
        const auto path = dir / name;
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_LE(std::filesystem::file_size(path), kCap);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "debug.4.log"));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("the last line"), std::string::npos);
}

}  // namespace
}  // namespace slots
