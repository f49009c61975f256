#include "platform/sdl/picture_decoder.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace slots {
namespace {

// Small pictures written once a test: every pixel's alpha comes from `alphaAt(x, y)`.
class PictureDecoderTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& name, int w, int h,
                                const std::function<unsigned char(int x, int y)>& alphaAt) {
        // The colour bytes stay at 0x40 throughout, as only alpha matters to these tests. Alpha is
        // the last of a pixel's four bytes, hence the + 3 below.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0x40);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = alphaAt(x, y);
        }
        const auto file = dir_ / (name + ".png");
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_NE(stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4), 0);
        return file;
    }

    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("slots_decoder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

void expectRect(const char* what, const PixelRect& got, const PixelRect& want) {
    SCOPED_TRACE(what);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.right, want.right);
}

// The solid centre is copied without blending and the clear one not drawn at all, so both must be
// exactly where the picture is solid or see-through.
TEST_F(PictureDecoderTest, DecodedPicturesKnowTheirSolidAndClearCentres) {
    // With width 2 on a 10 by 10 picture, columns and rows 0, 1, 8 and 9 are solid, and the 6 by 6
    // middle is clear.
    const auto ring = [](int width) {
        return [width](int x, int y) -> unsigned char {
            return x < width || y < width || x >= 10 - width || y >= 10 - width ? 255 : 0;
        };
    };
    struct Case {
        const char* what;
        std::function<unsigned char(int, int)> alpha;
        PixelRect opaque;
        PixelRect clear;
    };
    // Rectangles are written top, bottom, left, right, with bottom and right one past the last
    // pixel. The solid part of the frame with a window is not a rectangle, so its two full top
    // rows are expected: {0, 2, 0, 10}. An empty {} means that there is no such area.
    const Case cases[] = {
        {"solid", [](int, int) -> unsigned char { return 255; }, {0, 10, 0, 10}, {}},
        {"soft edge all round",
         [](int x, int y) -> unsigned char { return x == 0 || y == 0 || x == 9 || y == 9 ? 128 : 255; },
         {1, 9, 1, 9},
         {}},
        {"solid rows below a soft top",
         [](int, int y) -> unsigned char { return y < 3 ? 100 : 255; },
         {3, 10, 0, 10},
         {}},
        {"a frame with a window", ring(2), {0, 2, 0, 10}, {2, 8, 2, 8}},
        {"see-through", [](int, int) -> unsigned char { return 0; }, {}, {0, 10, 0, 10}},
    };
    for (const Case& c : cases) {
        // The file name is the same for each case, so each write replaces the picture of the case
        // before.
        const DecodedPicture picture = decodePicture(c.what, write("case", 10, 10, c.alpha));
        ASSERT_NE(picture.surface, nullptr) << c.what;
        EXPECT_EQ(picture.name, c.what);
        expectRect(c.what, picture.opaque, c.opaque);
        expectRect(c.what, picture.clear, c.clear);
    }
    EXPECT_EQ(decodePicture("missing", dir_ / "missing.png").surface, nullptr);
}

TEST_F(PictureDecoderTest, EachPictureAskedForComesBackOnce) {
    const auto solid = [](int, int) -> unsigned char { return 255; };
    // The sizes differ so that a mix-up between pictures shows in their solid rectangles: {0, 10,
    // 0, 40} for the wide one, {0, 30, 0, 10} for the tall one.
    const auto wide = write("wide", 40, 10, solid);
    const auto tall = write("tall", 10, 30, solid);
    PictureDecoder decoder;
    EXPECT_FALSE(decoder.requested("wide"));
    decoder.request("wide", wide);
    decoder.request("tall", tall);
    decoder.request("missing", dir_ / "missing.png");
    decoder.request("wide", wide);
    EXPECT_TRUE(decoder.requested("wide"));

    // Taken in another order than asked for: whether still queued, being decoded or finished.
    const DecodedPicture t = decoder.take("tall");
    ASSERT_NE(t.surface, nullptr);
    expectRect("tall", t.opaque, {0, 30, 0, 10});
    EXPECT_FALSE(decoder.requested("tall"));
    // A failed decode is handed back like a finished one, under its own name and with a null
    // surface, so the caller does not wait for it forever.
    const DecodedPicture m = decoder.take("missing");
    EXPECT_EQ(m.name, "missing");
    EXPECT_EQ(m.surface, nullptr);
    const DecodedPicture w = decoder.take("wide");
    ASSERT_NE(w.surface, nullptr);
    expectRect("wide", w.opaque, {0, 10, 0, 40});

    // Asked for twice, decoded once: nothing is left.
    EXPECT_FALSE(decoder.requested("wide"));
    EXPECT_TRUE(decoder.takeFinished().empty());
    // Taking a name that was never requested has to return empty-handed instead of waiting for a
    // picture that will not come.
    EXPECT_EQ(decoder.take("never asked").surface, nullptr);
}

// A layout asks a picture's size before its pixels are decoded: it is read from the file's header,
// and anything that is not a whole PNG header has none.
TEST_F(PictureDecoderTest, APictureSizeComesFromItsHeader) {
    const auto png = write("wide", 40, 10, [](int, int) -> unsigned char { return 255; });
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto file = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return dir_ / name;
    };
    const struct {
        const char* what;
        std::filesystem::path file;
        int w, h;  // 0: no size
    } cases[] = {
        {"a PNG", png, 40, 10},
        {"no file", dir_ / "missing.png", 0, 0},
        {"not a PNG", file("text.png", "just some text, long enough for a header"), 0, 0},
        {"cut inside the header", file("cut.png", bytes.substr(0, 20)), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PictureSize> size = pngSize(c.file);
        ASSERT_EQ(size.has_value(), c.w > 0);
        if (size) {
            EXPECT_EQ(size->w, c.w);
            EXPECT_EQ(size->h, c.h);
        }
    }
}

// A frame that does not need a picture yet waits for it only as long as it can spare.
TEST_F(PictureDecoderTest, WaitingForAPictureEndsWhenItIsDecoded) {
    const auto big = write("big", 600, 400, [](int x, int) -> unsigned char { return x % 256; });
    PictureDecoder decoder(true);
    using Clock = std::chrono::steady_clock;
    EXPECT_FALSE(decoder.waitFor("never asked", Clock::now() + std::chrono::seconds(5)));
    decoder.request("big", big);
    decoder.request("missing", dir_ / "missing.png");
    EXPECT_TRUE(decoder.waitFor("big", Clock::now() + std::chrono::seconds(30)));
    // A file that cannot be read is finished too: taking it says so.
    EXPECT_TRUE(decoder.waitFor("missing", Clock::now() + std::chrono::seconds(30)));
    EXPECT_FALSE(decoder.queued("big"));
    const DecodedPicture picture = decoder.take("big");
    ASSERT_NE(picture.surface, nullptr);
    EXPECT_EQ(pixelRows(*picture.surface).w, 600);
    EXPECT_EQ(decoder.take("missing").surface, nullptr);
    EXPECT_FALSE(decoder.waitFor("big", Clock::now()));
}

}  // namespace
}  // namespace slots
