#include "platform/scene/texture_preload.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace slots {
namespace {

class TexturePreloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "art" / "lobby" / "cards");
    }
    void TearDown() override {
        setTexturePreloader({});
    }
    void file(const std::string& relative, std::size_t bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << std::string(bytes, 'x');
    }

    testing::TempDir dir_;
    const std::filesystem::path root_ = dir_.path();
};

// Pictures of the folders and their subfolders, named as textures, grouped by file size; a picture
// larger than a group gets a group of its own; other files are left out.
TEST_F(TexturePreloadTest, GroupsThePicturesOfTheFoldersBySize) {
    file("art/lobby/background.png", 500);
    file("art/lobby/cards/a.png", 200);
    file("art/lobby/cards/b.png", 200);
    file("art/lobby/cards/c.png", 200);
    file("art/lobby/notes.txt", 10);

    const auto groups = textureGroups(root_, {"art/lobby", "art/missing"}, 450);
    const std::vector<std::vector<std::string>> expected = {
        {"art/lobby/background"}, {"art/lobby/cards/a", "art/lobby/cards/b"}, {"art/lobby/cards/c"}};
    EXPECT_EQ(groups, expected);
}

TEST_F(TexturePreloadTest, PreloadsThroughTheInstalledLoaderOnly) {
    preloadTexture("art/lobby/background");  // no loader yet: nothing happens
    std::vector<std::string> loaded;
    setTexturePreloader([&loaded](std::string_view texture) { loaded.emplace_back(texture); });
    preloadTexture("art/lobby/background");
    setTexturePreloader({});
    preloadTexture("art/lobby/cards/a");
    EXPECT_EQ(loaded, std::vector<std::string>{"art/lobby/background"});
}

}  // namespace
}  // namespace slots
