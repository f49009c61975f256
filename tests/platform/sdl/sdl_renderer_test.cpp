/*
 * Draws small scenes through a headless window and checks single pixels of the screenshot against
 * colours worked out by hand. SetUp opens the window for the render path under test and gives the
 * stage an empty scene; a test then writes the PNG files it needs, adds nodes, and calls frame(),
 * which draws, saves, reloads and keeps the pixels that at() reads. The order matters: pictures
 * must be on disk before they are preloaded or drawn, and at() shows only what the latest frame()
 * stored. The letterbox test replaces the window and reads its screenshots itself, because their
 * size differs from the canvas.
 */
#include "platform/sdl/sdl_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/texture_preload.hpp"
#include "platform/sdl/sdl_window.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
#include <stb/stb_image_write.h>

namespace slots {
namespace {

// Channels are ints rather than bytes, so that sums and differences of two pixels neither wrap nor
// lose their sign.
struct Pixel {
    int r, g, b;
};

// The running test's name, fit for a file name ("Panels_Canvas" for "Panels/Canvas").
std::string testName() {
    // Needs a running test, as gtest has no current test info outside one. The fixture's
    // constructor already counts as inside, which lets assets_ be initialised from this name.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, which in a path would name a folder that does not
    // exist.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// Draws a stage through the real backend, headless, and reads the screenshot back: through the
// game's own software canvas and through an SDL renderer (SDL's software one here, a GPU's on a
// desktop), which must draw the same scenes alike.
class SdlRendererTest : public ::testing::TestWithParam<RenderPath> {
  protected:
    void SetUp() override {
        WindowOptions options;
        options.headless = true;
        options.render = GetParam();
        options.assetsDir = assets_;
        // Makes the assets folder and its ui subfolder in one go; the tests write their pictures
        // there later, and stb does not create folders.
        std::filesystem::create_directories(assets_ / "ui");
        std::string error;
        window_ = SdlWindow::open(options, error);
        ASSERT_NE(window_, nullptr) << error;
        // The stage owns the scene; scene_ only borrows it, to hang nodes on.
        scene_ = &stage_.setScene(std::make_unique<Node>("scene"));
    }

    // Reads canvas pixel (x, y) of the last frame() with no range check, so x must be 0 to 1919
    // and y 0 to 1079. Rows are 1920 pixels of 3 bytes: at(50, 50) starts at byte (50 * 1920 + 50)
    // * 3 = 288150.
    Pixel at(int x, int y) const {
        const auto* p = &pixels_[(static_cast<std::size_t>(y) * 1920 + static_cast<std::size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    // Draws the stage once and replaces pixels_ with what the screenshot shows. It has to return
    // void, since gtest's ASSERT macros leave the function with a plain return.
    void frame() {
        window_->beginFrame();
        stage_.draw(window_->renderer());
        window_->endFrame();
        // The file carries the test's name, render path included, so tests run side by side in
        // several processes do not overwrite each other's shots.
        const auto file = std::filesystem::temp_directory_path() / ("slots_sdl_" + testName() + ".png");
        // An empty string means the shot was saved; anything else is printed by the failed
        // assertion.
        ASSERT_EQ(window_->screenshot(file), "");
        int w = 0, h = 0, n = 0;
        // The last argument makes stb deliver 3 bytes per pixel whatever the file holds, which
        // at() counts on; n merely receives the file's own channel count.
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr);
        // at() has the row width of 1920 built in, so a shot of another size would be read askew.
        ASSERT_EQ(w, 1920);
        ASSERT_EQ(h, 1080);
        pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        stbi_image_free(data);
        std::filesystem::remove(file);
    }
    // Adds a panel on top of those added before it. The position is the panel's centre: {400, 400}
    // with size {400, 200} covers x 200 to 599 and y 300 to 499. The scene owns the panel, and the
    // reference is for further changes such as opacity or rotation.
    Panel& panel(Vec2 at, Vec2 size, Fill fill) {
        auto& p = scene_->emplaceChild<Panel>("", fill);
        p.setPosition(at);
        p.setSize(size);
        return p;
    }

    // gtest calls this even when SetUp or the test body failed, so the folder does not outlive the
    // test. Its name is the test's own, so no other test's pictures go with it.
    void TearDown() override { std::filesystem::remove_all(assets_); }

    const std::filesystem::path assets_ =
        std::filesystem::temp_directory_path() / ("slots_sdl_assets_" + testName());
    // Declared before stage_, so the stage and its nodes are destroyed first, while the window
    // still exists.
    std::unique_ptr<SdlWindow> window_;
    Stage stage_;
    Node* scene_ = nullptr;
    // The last shot as RGB bytes, top row first, with no padding between rows; empty until frame()
    // has run.
    std::vector<unsigned char> pixels_;
};

// Allows each channel to be off by 3, since blending rounds: half of 255 may come out as 127 or
// 128. The trace puts the name of the spot into the failure message, which would otherwise show
// numbers alone.
void expectColor(const char* what, Pixel p, int r, int g, int b) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(p.r, r, 3);
    EXPECT_NEAR(p.g, g, 3);
    EXPECT_NEAR(p.b, b, 3);
}

TEST_P(SdlRendererTest, PanelsKeepTheirColoursCornersAndGradients) {
    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x102030)});
    panel({400, 400}, {400, 200}, Fill{Color::rgb(0xFF0000), Color::rgb(0x0000FF), 60});
    panel({1400, 400}, {200, 200}, Fill{Color{0, 255, 0, 128}});
    auto& faded = panel({1400, 800}, {200, 200}, Fill{Color::rgb(0xFFFFFF)});
    faded.setOpacity(0.5f);
    frame();

    expectColor("background", at(50, 50), 0x10, 0x20, 0x30);
    // Row 302 is the third of 200, so 2/199 of the way down: red is about 252, just within the
    // tolerance. Sampling further from the edge would need another expected colour.
    expectColor("gradient top", at(400, 302), 0xFF, 0, 0);
    expectColor("gradient bottom", at(400, 497), 0, 0, 0xFF);
    // With a radius of 60 the corner's circle is centred on (260, 360). This pixel lies about 57
    // away on both axes, some 81 in all, so it is outside the rounding.
    expectColor("rounded corner shows the background", at(202, 302), 0x10, 0x20, 0x30);
    expectColor("translucent green over the background", at(1400, 400), 0x08, 0x8F, 0x18);
    expectColor("half-faded white", at(1400, 800), 0x88, 0x90, 0x98);
}

// Gradients without corners or border are drawn as rows of plain colour; at rest, faded and scaled
// they must cover their rectangle exactly with the rows' colours, and a turned one stays a picture.
TEST_P(SdlRendererTest, SquareGradientsKeepTheirRowsAtRestFadedScaledAndTurned) {
    // The black background makes a row or column too many show up as colour. The scale sits on the
    // parent node, so the child of 100 by 100 covers 200 by 200 on the canvas, from (1200, 200) to
    // (1399, 399).
    const Fill redToBlue{Color::rgb(0xFF0000), Color::rgb(0x0000FF)};
    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x000000)});
    panel({300, 300}, {200, 200}, redToBlue);
    panel({800, 300}, {200, 200}, redToBlue).setOpacity(0.5f);
    Node& zoom = scene_->emplaceChild<Node>("zoom");
    zoom.setPosition({1300, 300});
    zoom.setScale(2.0f);
    auto& small = zoom.emplaceChild<Panel>("", redToBlue);
    small.setSize({100, 100});
    panel({300, 800}, {200, 200}, redToBlue).setRotation(90);
    frame();

    struct Case {
        const char* what;
        int x, y;
        Pixel colour;
    };
    // A gradient runs from its first row to its last, so row 100 of 200 is 100/199 of the way: red
    // 127, blue 128. The spots at y 199 and 400 are the first ones outside, which pins the height
    // to exactly 200 rows.
    const Case cases[] = {
        {"top row", 300, 200, {0xFF, 0, 0}},
        {"middle row", 300, 300, {0x7F, 0, 0x80}},
        {"bottom row", 300, 399, {0, 0, 0xFF}},
        {"left column", 200, 300, {0x7F, 0, 0x80}},
        {"above", 300, 199, {0, 0, 0}},
        {"below", 300, 400, {0, 0, 0}},
        {"right of it", 400, 300, {0, 0, 0}},
        {"faded top row", 800, 200, {0x80, 0, 0}},
        {"faded bottom row", 800, 399, {0, 0, 0x80}},
        {"scaled top row", 1300, 200, {0xFF, 0, 0}},
        {"scaled bottom row", 1300, 399, {0, 0, 0xFF}},
        {"scaled left column", 1200, 300, {0x80, 0, 0x7F}},
        {"below the scaled one", 1300, 401, {0, 0, 0}},
        {"turned: the line through its middle", 300, 710, {0x7F, 0, 0x80}},
        {"turned: further down the same line", 300, 890, {0x7F, 0, 0x80}},
    };
    for (const Case& c : cases) expectColor(c.what, at(c.x, c.y), c.colour.r, c.colour.g, c.colour.b);
    // Turned a quarter, the gradient runs across: one side red, the other blue.
    const Pixel left = at(205, 800), right = at(395, 800);
    // Columns 205 and 395 lie about equally far from the two ends, so their reds add up to nearly
    // 255 whichever side is red: about 249 + 5. The difference, about 244, proves that the colour
    // really changes across.
    EXPECT_NEAR(left.r + right.r, 0xFF, 8);
    EXPECT_NEAR(left.b + right.b, 0xFF, 8);
    EXPECT_GT(std::abs(left.r - right.r), 0xE0);
}

// The white panel is centred in the view and 1000 wide, so unclipped it would reach from x 0 to
// 999 and cover (700, 500). The view ends at x 599, and only its clipping keeps that pixel black.
TEST_P(SdlRendererTest, ClippingAndTextDrawWhereTheyShould) {
    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x000000)});
    Node& view = scene_->emplaceChild<Node>("view");
    view.setPosition({500, 500});
    view.setSize({200, 200});
    view.setClipsChildren(true);
    auto& wide = view.emplaceChild<Panel>("", Fill{Color::rgb(0xFFFFFF)});
    wide.setSize({1000, 50});
    auto& label = scene_->emplaceChild<Text>("label", "WWWW", TextStyle{80, Color::rgb(0xFFFF00), true});
    label.setPosition({1400, 200});
    label.setSize({600, 120});
    frame();

    expectColor("inside the clip", at(500, 500), 0xFF, 0xFF, 0xFF);
    expectColor("outside the clip", at(700, 500), 0, 0, 0);
    // The loops scan exactly the label's box, x 1100 to 1699 and y 140 to 259. Where strokes fall
    // depends on the font, so strongly yellow pixels are counted instead of sampling fixed spots;
    // the limits leave out the dim, smoothed glyph edges.
    int yellow = 0;
    for (int x = 1100; x < 1700; ++x) {
        for (int y = 140; y < 260; ++y) {
            const Pixel p = at(x, y);
            if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
        }
    }
    EXPECT_GT(yellow, 2000);  // the glyphs are there, in their colour
}

TEST_P(SdlRendererTest, ImagesComeFromAssetsTintedAndAMissingOneIsLoggedOnce) {
    // A 4x4 picture: white with a one-pixel black frame, so the 9-slice keeps a thin edge.
    unsigned char png[4 * 4 * 4];
    // i % 4 is the column and i / 4 the row, so the four inner pixels stay white and the other
    // twelve are black.
    for (int i = 0; i < 16; ++i) {
        const bool edge = i % 4 == 0 || i % 4 == 3 || i / 4 == 0 || i / 4 == 3;
        png[i * 4 + 0] = png[i * 4 + 1] = png[i * 4 + 2] = edge ? 0 : 255;
        png[i * 4 + 3] = 255;
    }
    // The image name "ui/frame" stands for this file, without the extension. stb returns 0 on
    // failure; the last argument is the row length in bytes, 4 pixels of 4.
    ASSERT_NE(stbi_write_png((assets_ / "ui" / "frame.png").string().c_str(), 4, 4, 4, png, 16), 0);

    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x404040)});
    auto& sliced = scene_->emplaceChild<Image>("sliced", "ui/frame");
    sliced.setPosition({400, 400});
    sliced.setSize({200, 200});
    // A tint multiplies the picture's colours, so white turns into the tint itself and black stays
    // black.
    sliced.setTint(Color::rgb(0xFF8000));
    // Keeps a border of one pixel on each side and stretches only the middle. Stretched whole, the
    // picture would grow 50 times and its black edge would be about 50 pixels wide, covering the
    // spot at x 305.
    sliced.setNineSlice(NineSlice{1, 1, 1, 1});
    auto& missing = scene_->emplaceChild<Image>("missing", "ui/nothing_here");
    missing.setPosition({1200, 400});
    missing.setSize({200, 200});
    log::setQuiet(true);
    // Clears earlier messages so that the search below sees only those of the two frames. The
    // second frame gives the missing image another chance to be reported.
    log::clearMessages();
    frame();
    frame();
    log::setQuiet(false);

    expectColor("tinted middle of the image", at(400, 400), 0xFF, 0x80, 0x00);
    expectColor("its one-pixel edge", at(300, 400), 0, 0, 0);
    expectColor("stays one pixel wide", at(305, 400), 0xFF, 0x80, 0x00);
    expectColor("a missing image draws nothing", at(1200, 400), 0x40, 0x40, 0x40);
    const std::string logged = log::lastMessages();
    const auto first = logged.find("no image \"ui/nothing_here\"");
    ASSERT_NE(first, std::string::npos) << logged;
    // Searching again from just past the first hit finds a repeat, if there is one.
    EXPECT_EQ(logged.find("no image \"ui/nothing_here\"", first + 1), std::string::npos) << logged;
}

// A picture with a soft edge all round (no row is fully opaque) is drawn as an opaque centre and a
// blended frame; the pieces must meet without a seam or a doubled edge, at its own size and scaled.
TEST_P(SdlRendererTest, APictureWithATranslucentFrameDrawsWholeAtAnyScale) {
    constexpr int kSize = 20;
    unsigned char png[kSize * kSize * 4];
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            unsigned char* p = &png[(y * kSize + x) * 4];
            // The outer two pixels on each side are yellow at alpha 128, the inner 16 by 16 opaque
            // red. Over blue the frame becomes 128, 128, 127, so a piece blended twice or left out
            // gives a clearly different colour.
            const bool frame = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
            p[0] = 255;
            p[1] = frame ? 255 : 0;
            p[2] = 0;
            p[3] = frame ? 128 : 255;
        }
    }
    ASSERT_NE(stbi_write_png((assets_ / "ui" / "soft.png").string().c_str(), kSize, kSize, 4, png, kSize * 4),
              0);

    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x0000FF)});
    auto& plain = scene_->emplaceChild<Image>("plain", "ui/soft");
    plain.setPosition({400, 400});
    // At its own size the picture covers 390 to 409 on both axes, so its opaque centre is 392 to
    // 407. The cases sample the first and last of these, where pieces placed one pixel off would
    // show.
    plain.setSize({kSize, kSize});
    auto& scaled = scene_->emplaceChild<Image>("scaled", "ui/soft");
    scaled.setPosition({1000, 500});
    // Ten times larger, the picture starts at (900, 400) and its frame is 20 pixels wide. The
    // samples stay several pixels away from the line between frame and centre, where smoothing may
    // mix the two colours.
    scaled.setSize({kSize * 10, kSize * 10});
    // The same picture at its own size again, drawn after the stretched one.
    auto& after = scene_->emplaceChild<Image>("after", "ui/soft");
    after.setPosition({400, 800});
    after.setSize({kSize, kSize});
    frame();

    // Each case: a pixel, and whether it lies in the frame (half yellow over blue) or the red centre.
    struct Case {
        const char* what;
        int x, y;
        bool frame;
    };
    const Case cases[] = {
        {"1:1 top-left frame", 390, 390, true},
        {"1:1 centre", 400, 400, false},
        {"1:1 first centre pixel", 392, 392, false},
        {"1:1 last centre pixel", 407, 407, false},
        {"1:1 right frame", 409, 400, true},
        {"1:1 bottom frame", 400, 409, true},
        {"scaled left frame", 905, 500, true},
        {"scaled centre", 1000, 500, false},
        {"scaled inside the left edge", 930, 500, false},
        {"scaled inside the top", 1000, 430, false},
        {"scaled bottom-right frame", 1095, 595, true},
        {"scaled inside the right edge", 1070, 560, false},
        {"1:1 after the stretched one, frame", 390, 790, true},
        {"1:1 after the stretched one, centre", 400, 800, false},
        {"1:1 after the stretched one, last centre pixel", 407, 807, false},
    };
    for (const Case& c : cases) {
        if (c.frame) {
            expectColor(c.what, at(c.x, c.y), 0x80, 0x80, 0x7F);
        } else {
            expectColor(c.what, at(c.x, c.y), 0xFF, 0, 0);
        }
    }
    // The first column left of the scaled picture, which begins at x 900.
    expectColor("outside the scaled picture", at(899, 500), 0, 0, 0xFF);
}

// A 9-sliced frame with a see-through window: the window shows what is under it, the frame keeps
// its width when stretched.
TEST_P(SdlRendererTest, ASlicedFrameKeepsItsWindowSeeThrough) {
    constexpr int kSize = 8;
    unsigned char png[kSize * kSize * 4];
    // The middle is red too, but with alpha 0: if its alpha were ignored, the window would show
    // red instead of the blue behind it.
    for (int i = 0; i < kSize * kSize; ++i) {
        const int x = i % kSize, y = i / kSize;
        const bool frame = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
        png[i * 4 + 0] = 255;
        png[i * 4 + 1] = png[i * 4 + 2] = 0;
        png[i * 4 + 3] = frame ? 255 : 0;
    }
    ASSERT_NE(
        stbi_write_png((assets_ / "ui" / "window.png").string().c_str(), kSize, kSize, 4, png, kSize * 4), 0);

    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x0000FF)});
    auto& frameImage = scene_->emplaceChild<Image>("frame", "ui/window");
    frameImage.setPosition({600, 500});
    frameImage.setSize({400, 300});
    // The slices match the two-pixel frame. Without them it would be stretched to 2 * 400 / 8 =
    // 100 pixels at the sides, and the spot at x 403 would be red.
    frameImage.setNineSlice(NineSlice{2, 2, 2, 2});
    frame();

    expectColor("the window shows the background", at(600, 500), 0, 0, 0xFF);
    expectColor("left edge", at(400, 500), 0xFF, 0, 0);
    expectColor("right edge", at(799, 500), 0xFF, 0, 0);
    expectColor("top edge", at(600, 351), 0xFF, 0, 0);
    expectColor("just inside the frame", at(403, 500), 0, 0, 0xFF);
}

// Rounded panels are rasterised with their interior filled in one go: the fill, the border and the
// anti-aliased corner keep their colours.
TEST_P(SdlRendererTest, BorderedRoundedPanelsKeepTheirBorderAndFill) {
    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x000000)});
    Fill fill{Color::rgb(0x00FF00)};
    fill.cornerRadius = 20;
    fill.borderWidth = 6;
    fill.borderColor = Color::rgb(0xFF0000);
    // Covers x 400 to 799 and y 350 to 649, so the top border takes rows 350 to 355 and row 358 is
    // already fill. The corner's circle is centred on (420, 370) with radius 20; pixel (401, 351)
    // is about 26 away, hence black.
    panel({600, 500}, {400, 300}, fill);
    frame();

    expectColor("fill", at(600, 500), 0, 0xFF, 0);
    expectColor("fill just inside the border", at(600, 358), 0, 0xFF, 0);
    expectColor("top border", at(600, 352), 0xFF, 0, 0);
    expectColor("left border", at(402, 500), 0xFF, 0, 0);
    expectColor("right border", at(797, 500), 0xFF, 0, 0);
    expectColor("corner outside the rounding", at(401, 351), 0, 0, 0);
}

// A see-through panel draws nothing, unless it has a border.
TEST_P(SdlRendererTest, ASeeThroughRoundedPanelShowsOnlyItsBorder) {
    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x0000FF)});
    // A fill of alpha 0 alone must not cause the panel to be skipped: the border has a colour of
    // its own.
    Fill ring{Color{0, 0, 0, 0}};
    ring.cornerRadius = 20;
    ring.borderWidth = 6;
    ring.borderColor = Color::rgb(0xFF0000);
    panel({600, 500}, {400, 300}, ring);
    Fill clear{Color{0, 0, 0, 0}, Color{0, 0, 0, 0}, 20};
    panel({1400, 500}, {400, 300}, clear);
    frame();

    expectColor("the ring's border", at(600, 352), 0xFF, 0, 0);
    expectColor("inside the ring", at(600, 500), 0, 0, 0xFF);
    expectColor("the clear panel", at(1400, 500), 0, 0, 0xFF);
}

// Pictures decoded ahead on the renderer's decoding thread draw as pictures loaded when first drawn,
// whether they are drawn at once (still being decoded) or frames later; a missing one is logged once.
TEST_P(SdlRendererTest, PicturesDecodedAheadDrawLikeAnyOther) {
    constexpr int kSize = 16;
    unsigned char png[kSize * kSize * 4];
    for (int i = 0; i < kSize * kSize; ++i) {
        png[i * 4 + 0] = 0xFF;
        png[i * 4 + 1] = 0x80;
        png[i * 4 + 2] = 0x00;
        png[i * 4 + 3] = 0xFF;
    }
    for (const char* name : {"now.png", "later.png"}) {
        ASSERT_NE(stbi_write_png((assets_ / "ui" / name).string().c_str(), kSize, kSize, 4, png, kSize * 4),
                  0);
    }
    panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0x0000FF)});
    log::setQuiet(true);
    log::clearMessages();
    // The files must be complete by now, as decoding may start at once on another thread. The
    // absent picture is asked for here and also drawn in three frames, yet may be logged just once
    // in all.
    preloadTexture("ui/now");
    preloadTexture("ui/later");
    preloadTexture("ui/absent");
    preloadTexture("ui/now");  // asked for twice
    const auto show = [this](const char* name, Vec2 at) {
        // The name serves both as the node's name and as the picture to load.
        auto& image = scene_->emplaceChild<Image>(name, name);
        image.setPosition(at);
        image.setSize({100, 100});
    };
    show("ui/now", {400, 400});
    show("ui/absent", {800, 400});
    frame();
    frame();
    // Added only after two frames, so this picture has had time to be decoded before anything
    // draws it.
    show("ui/later", {1200, 400});
    frame();
    log::setQuiet(false);

    expectColor("drawn on the first frame", at(400, 400), 0xFF, 0x80, 0);
    expectColor("drawn frames later", at(1200, 400), 0xFF, 0x80, 0);
    expectColor("a missing picture draws nothing", at(800, 400), 0, 0, 0xFF);
    const std::string logged = log::lastMessages();
    const auto first = logged.find("no image \"ui/absent\"");
    ASSERT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.find("no image \"ui/absent\"", first + 1), std::string::npos) << logged;
}

// A window screenshot is the window as a player sees it: the canvas scaled into the largest centred
// rectangle of its shape, black bars around it.
TEST_P(SdlRendererTest, WindowScreenshotsLetterboxTheCanvas) {
    struct Case {
        int w, h;
        int barTop, barLeft;  // the canvas's top-left corner in the window
        double scale;
    };
    // The scale is the smaller of width / 1920 and height / 1080. For 960x720 that is 0.5, giving
    // a canvas of 960x540 and bars of (720 - 540) / 2 = 90 above and below; 2400x1080 keeps scale
    // 1 and has (2400 - 1920) / 2 = 240 at each side.
    const Case cases[] = {{960, 720, 90, 0, 0.5}, {1920, 1440, 180, 0, 1.0}, {2400, 1080, 0, 240, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Closes the previous window first; a plain assignment would open the new one while the
        // old one still existed.
        window_.reset();
        WindowOptions options;
        options.headless = true;
        options.render = GetParam();
        options.assetsDir = assets_;
        options.width = c.w;
        options.height = c.h;
        options.windowScreenshots = true;
        std::string error;
        window_ = SdlWindow::open(options, error);
        ASSERT_NE(window_, nullptr) << error;
        // The stage is kept from case to case while the window changes, so the last case's panels
        // have to go before new ones are added.
        scene_->destroyChildren();
        stage_.advance(0);
        panel({960, 540}, {1920, 1080}, Fill{Color::rgb(0xFF0000)});
        panel({960, 540}, {400, 400}, Fill{Color::rgb(0xFFFFFF)});
        // The steps of frame() are repeated here because frame() insists on a shot of 1920 by
        // 1080.
        window_->beginFrame();
        stage_.draw(window_->renderer());
        window_->endFrame();
        const auto file =
            std::filesystem::temp_directory_path() / ("slots_sdl_" + testName() + "_window.png");
        ASSERT_EQ(window_->screenshot(file), "");
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr);
        std::filesystem::remove(file);
        // Rows are as wide as this shot, not 1920. It reads straight from stb's buffer, so it
        // works only until that is freed.
        const auto pixel = [&](int x, int y) {
            const unsigned char* p =
                data + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            return Pixel{p[0], p[1], p[2]};
        };
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // Turns canvas coordinates into window ones: in the 960x720 window, canvas (960, 540)
        // lands on (480, 90 + 270), the window's centre.
        const auto canvas = [&](int x, int y) {
            return pixel(c.barLeft + static_cast<int>(x * c.scale), c.barTop + static_cast<int>(y * c.scale));
        };
        if (c.barTop > 0) {
            expectColor("the bar above", pixel(c.w / 2, c.barTop / 2), 0, 0, 0);
            expectColor("the bar below", pixel(c.w / 2, c.h - c.barTop / 2), 0, 0, 0);
        }
        if (c.barLeft > 0) {
            expectColor("the bar left", pixel(c.barLeft / 2, c.h / 2), 0, 0, 0);
            expectColor("the bar right", pixel(c.w - c.barLeft / 2, c.h / 2), 0, 0, 0);
        }
        expectColor("the canvas's corner", canvas(4, 4), 0xFF, 0, 0);
        expectColor("the canvas's far corner", canvas(1915, 1075), 0xFF, 0, 0);
        expectColor("the square in the middle", canvas(960, 540), 0xFF, 0xFF, 0xFF);
        // The square begins at x 760; at half scale this spot is still 5 window pixels to the left
        // of it.
        expectColor("just left of the square", canvas(750, 540), 0xFF, 0, 0);
        stbi_image_free(data);
    }
}

// Runs each test once per render path. The names returned below end up in the test's name, and so
// in its files and folder; gtest requires them to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlRendererTest, ::testing::Values(RenderPath::Canvas, RenderPath::Sdl),
                         [](const ::testing::TestParamInfo<RenderPath>& param) {
                             return param.param == RenderPath::Canvas ? "Canvas" : "SdlRenderer";
                         });

}  // namespace
}  // namespace slots
