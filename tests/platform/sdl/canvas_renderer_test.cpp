#include "platform/sdl/canvas_renderer.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace slots {
namespace {

// The canvas draws only what changed since the last frame. Whatever it skips, a frame must come
// out exactly as a canvas drawing every frame whole draws it: the scene below moves, stretches,
// turns, fades, clips and dims things the way the game's screens do, and the two canvases are held
// to the same pixels on every frame.
class CanvasRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(assets_ / "ui");
        picture("back", 32, 18, [](int x, int y) { return rgba(x * 8, y * 14, 90, 255); });
        picture("soft", 24, 24, [](int x, int y) {
            const int edge = std::min(std::min(x, y), std::min(23 - x, 23 - y));
            return rgba(250, 200, 40, edge < 3 ? 80 * edge : 255);
        });
        picture("frame", 12, 12, [](int x, int y) {
            const bool rim = x < 3 || y < 3 || x >= 9 || y >= 9;
            return rgba(x * 20, 240, y * 20, rim ? 255 : 0);
        });
        picture("symbol", 40, 40, [](int x, int y) {
            const double d = std::hypot(x - 19.5, y - 19.5);
            return rgba(40, 120 + x * 3, 250 - y * 4, d < 14 ? 255 : d < 19 ? 120 : 0);
        });
        WindowOptions options;
        options.headless = true;
        options.render = RenderPath::Canvas;
        options.assetsDir = assets_;
        std::string error;
        window_ = SdlWindow::open(options, error);  // starts SDL and its fonts for the two canvases
        ASSERT_NE(window_, nullptr) << error;
        fontDir_ = options.fontDir;
        kept_ = std::make_unique<CanvasRenderer>(1920, 1080, options.fontDir, assets_);
        whole_ = std::make_unique<CanvasRenderer>(1920, 1080, options.fontDir, assets_);
        scene_ = &stage_.setScene(std::make_unique<Node>("scene"));
    }
    void TearDown() override {
        stage_.root().findPath("scene")->destroyChildren();
        stage_.advance(0);
        kept_.reset();
        whole_.reset();
        window_.reset();
        std::filesystem::remove_all(assets_);
    }

    static std::uint32_t rgba(int r, int g, int b, int a) {
        const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
    void picture(const std::string& name, int w, int h, const std::function<std::uint32_t(int, int)>& at) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = at(x, y);
        }
        ASSERT_NE(stbi_write_png((assets_ / "ui" / (name + ".png")).string().c_str(), w, h, 4, pixels.data(),
                                 w * 4),
                  0);
    }
    template <class T, class... Args>
    T& add(Node& parent, Vec2 at, Vec2 size, Args&&... args) {
        auto& n = parent.emplaceChild<T>(std::forward<Args>(args)...);
        n.setPosition(at);
        n.setSize(size);
        return n;
    }

    // A popup's window over a backdrop: a bordered gradient panel, a 9-slice, a text and a picture.
    struct PopupWindow {
        Node& window;
        Image& framed;
        Text& counter;
        Image& badge;
    };
    PopupWindow popupOverBackdrop() {
        add<Image>(*scene_, {960, 540}, {1920, 1080}, "back", "ui/back");
        Node& window = add<Node>(stage_.overlayLayer(), {960, 540}, {900, 600}, "window");
        add<Panel>(window, {0, 0}, {900, 600}, "", Fill{Color::rgb(0x283593), Color::rgb(0x1A237E), 30, 4,
                                                       Color::rgb(0xFFD54F)});
        Image& framed = add<Image>(window, {-200, 150}, {300, 120}, "framed", "ui/frame");
        framed.setNineSlice(NineSlice{3, 3, 3, 3});
        Text& counter =
            add<Text>(window, {0, -200}, {800, 120}, "counter", "0", TextStyle{80, Color::rgb(0xFFE082), true});
        Image& badge = add<Image>(window, {200, 100}, {200, 200}, "badge", "ui/symbol");
        return {window, framed, counter, badge};
    }

    // Draws the stage on both canvases; the number of pixels in which they differ.
    std::size_t frame() {
        stage_.advance(1.0f / 60);
        kept_->beginFrame();
        stage_.draw(*kept_);
        kept_->endFrame();
        whole_->beginFrame();
        stage_.draw(*whole_);
        whole_->redrawAll();
        whole_->endFrame();
        std::size_t differ = 0;
        const std::size_t n = static_cast<std::size_t>(1920) * 1080;
        for (std::size_t i = 0; i < n; ++i)
            differ += (kept_->pixels()[i] ^ whole_->pixels()[i]) & 0xFFFFFF ? 1 : 0;
        return differ;
    }
    [[nodiscard]] std::uint64_t changedPixels() const {
        std::uint64_t n = 0;
        for (const PixelBox& b : kept_->changed()) n += static_cast<std::uint64_t>(b.width()) * b.height();
        return n;
    }

    const std::filesystem::path assets_ =
        std::filesystem::temp_directory_path() /
        ("slots_canvas_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path fontDir_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<CanvasRenderer> kept_;
    std::unique_ptr<CanvasRenderer> whole_;
    Stage stage_;
    Node* scene_ = nullptr;
};

TEST_F(CanvasRendererTest, AFrameDrawnInPartsIsTheFrameDrawnWhole) {
    Node& root = *scene_;
    add<Image>(root, {960, 540}, {1920, 1080}, "back", "ui/back");
    add<Panel>(root, {960, 200}, {1600, 300}, "", Fill{Color::rgb(0x203040), Color::rgb(0x804020)});
    Panel& rounded =
        add<Panel>(root, {500, 700}, {300, 200}, "",
                   Fill{Color::rgb(0x2A2148), Color::rgb(0x0C0818), 24, 3, Color::rgb(0xFFD040)});
    Image& framed = add<Image>(root, {1400, 700}, {500, 300}, "framed", "ui/frame");
    framed.setNineSlice(NineSlice{3, 3, 3, 3});
    // A reel window: a clip with pictures sliding through it, stretched and dimmed while they turn.
    Node& reel = add<Node>(root, {960, 540}, {400, 400}, "reel");
    reel.setClipsChildren(true);
    std::vector<Image*> symbols;
    for (int i = 0; i < 4; ++i) symbols.push_back(&add<Image>(reel, {0, 0}, {150, 150}, "s", "ui/symbol"));
    Image& soft = add<Image>(root, {300, 300}, {96, 96}, "soft", "ui/soft");
    Text& counter =
        add<Text>(root, {960, 80}, {600, 90}, "counter", "0", TextStyle{60, Color::rgb(0xFFE080), true});
    // Turned things: a spinning picture, a pay line, particles.
    Image& wheel = add<Image>(root, {1600, 300}, {200, 200}, "wheel", "ui/symbol");
    // A dial with its labels, turned as one picture while it spins.
    Node& dial = add<Node>(root, {1500, 800}, {260, 260}, "dial");
    add<Panel>(dial, {0, 0}, {260, 260}, "", Fill{Color::rgb(0xF5E6C8), {}, 130, 6, Color::rgb(0xC9A227)});
    add<Text>(dial, {0, -80}, {200, 60}, "label", "500", TextStyle{40, Color::rgb(0x5D4037), true}).setRotation(15);
    Panel& line = add<Panel>(root, {960, 540}, {900, 12}, "", Fill{Color{255, 80, 80, 220}});
    line.setRotation(25);
    std::vector<Panel*> sparks;
    for (int i = 0; i < 30; ++i)
        sparks.push_back(&add<Panel>(root, {0, 0}, {10, 10}, "", Fill{Color::rgb(0xFFF59D)}));
    // A popup: a dim over everything, and a window growing in with its title.
    Node& popup = add<Node>(stage_.overlayLayer(), {960, 540}, {1920, 1080}, "popup");
    Panel& dim = add<Panel>(popup, {0, 0}, {1920, 1080}, "", Fill{Color{0, 0, 0, 160}});
    Node& window = add<Node>(popup, {0, 0}, {900, 600}, "window");
    add<Panel>(window, {0, 0}, {900, 600}, "",
               Fill{Color::rgb(0x2E7D32), Color::rgb(0x1B5E20), 30, 4, Color::rgb(0xC8E6C9)});
    add<Text>(window, {0, -200}, {800, 120}, "title", "BIG WIN", TextStyle{90, Color::rgb(0xFFD54F), true});
    Image& badge = add<Image>(window, {0, 100}, {200, 200}, "badge", "ui/soft");
    // A coin flying out of the window while it grows: the group's extent moves on those frames.
    Panel& coin = add<Panel>(window, {0, 0}, {30, 30}, "", Fill{Color::rgb(0xFFC107), {}, 15});
    popup.setVisible(false);
    // The next popup, coming while the first one's dim fades out under it.
    Node& next = add<Node>(stage_.overlayLayer(), {960, 540}, {1920, 1080}, "next");
    Panel& nextDim = add<Panel>(next, {0, 0}, {1920, 1080}, "", Fill{Color{10, 0, 30, 120}});
    Panel& nextWindow = add<Panel>(next, {0, 0}, {600, 400}, "", Fill{Color::rgb(0x6A1B9A), {}, 24});
    next.setVisible(false);

    std::size_t differ = 0;
    for (int f = 0; f < 150 && differ == 0; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        for (int i = 0; i < 4; ++i) {
            const float y = std::fmod(t * 900.0f + static_cast<float>(i) * 160.0f, 640.0f) - 320.0f;
            symbols[static_cast<std::size_t>(i)]->setPosition({0, y});
            symbols[static_cast<std::size_t>(i)]->setSize(f < 60 ? Vec2{150, 180} : Vec2{150, 150});
            symbols[static_cast<std::size_t>(i)]->setTint(f < 60 ? Color::rgb(0xB3B3B3)
                                                                 : Color::rgb(0xFFFFFF));
        }
        soft.setPosition({300 + t * 200, 300 + std::sin(t * 5) * 80});
        soft.setOpacity(0.5f + 0.5f * std::sin(t * 3));
        counter.setText(std::to_string(f * 37));
        rounded.setScale(1 + 0.2f * std::sin(t * 4));
        framed.setSize({500 + 40 * std::sin(t * 2), 300});
        wheel.setRotation(t * 200);
        dial.setRotation(f >= 30 && f < 100 ? static_cast<float>(f - 30) * 9 : 0);
        dial.setDrawnAsGroup(f >= 30 && f < 96 ? std::optional<Vec2>(Vec2{1, 1}) : std::nullopt, true);
        line.setOpacity(f % 20 < 10 ? 1.0f : 0.35f);
        for (std::size_t i = 0; i < sparks.size(); ++i) {
            const float a = static_cast<float>(i) * 0.7f + t;
            sparks[i]->setPosition({700 + std::cos(a) * (50 + t * 300), 400 + std::sin(a) * (50 + t * 200)});
            sparks[i]->setRotation(t * 300 + static_cast<float>(i) * 20);
            sparks[i]->setVisible(f > 20 && f < 110);
        }
        if (f >= 70) {
            popup.setVisible(true);
            const float in = std::min(1.0f, static_cast<float>(f - 70) / 20.0f);
            dim.setOpacity(f < 130 ? in : std::max(0.0f, 1.0f - static_cast<float>(f - 130) / 10.0f));
            window.setScale(f < 130 ? 0.5f + 0.6f * in : 1.1f);
            window.setOpacity(in);
            // Grown and faded as one picture, as a popup's window while its clip plays.
            window.setDrawnAsGroup(f < 136 ? std::optional<Vec2>(Vec2{1, 1}) : std::nullopt);
            coin.setPosition(f >= 100 && f < 108 ? Vec2{static_cast<float>(f - 100) * 60, 0} : Vec2{0, 0});
            badge.setRotation(f >= 95 ? static_cast<float>(f) * 4 : 0);
        }
        if (f >= 142) popup.setVisible(false);
        if (f >= 122) {
            next.setVisible(true);
            nextDim.setOpacity(std::min(1.0f, static_cast<float>(f - 122) / 12.0f));
            nextWindow.setScale(std::min(1.0f, 0.6f + static_cast<float>(f - 122) / 30.0f));
        }
        differ = frame();
        EXPECT_EQ(differ, 0u) << "frame " << f;
    }
}

// A group's picture is drawn again only where its content changed: each frame it must hold what a
// fresh canvas makes of the same scene, whose group picture is drawn whole.
TEST_F(CanvasRendererTest, AGroupDrawnAgainInPartsIsTheGroupDrawnAfresh) {
    auto [window, framed, counter, badge] = popupOverBackdrop();
    window.setDrawnAsGroup(Vec2{1, 1});
    for (int f = 0; f < 24; ++f) {
        window.setScale(0.8f + 0.01f * static_cast<float>(f % 3));
        window.setOpacity(0.9f);
        if (f % 4 == 2) counter.setText(std::to_string(f * 1111));
        badge.setRotation(static_cast<float>(f) * 7);
        framed.setOpacity(f % 5 == 0 ? 0.5f : 1.0f);
        (void)frame();
        if (f == 0) continue;  // its first frame draws the parts one by one
        auto fresh = std::make_unique<CanvasRenderer>(1920, 1080, fontDir_, assets_);
        for (int i = 0; i < 2; ++i) {  // a group is drawn as a picture once its extent stayed put
            fresh->beginFrame();
            stage_.draw(*fresh);
            fresh->endFrame();
        }
        std::size_t differ = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(1920) * 1080; ++i)
            differ += (kept_->pixels()[i] ^ fresh->pixels()[i]) & 0xFFFFFF ? 1 : 0;
        ASSERT_EQ(differ, 0u) << "frame " << f;
    }
}

// A popup opening on a screen that never drew its pictures and panels: what is still being made
// when the group's picture is made is drawn in it, where and as large as the group shows it.
TEST_F(CanvasRendererTest, AGroupsPicturesNotYetMadeAreDrawnInIt) {
    Node& window = popupOverBackdrop().window;
    add<Image>(window, {-250, -150}, {160, 160}, "soft", "ui/soft");
    // The reference canvas has made every picture and panel of the window already.
    whole_->beginFrame();
    stage_.draw(*whole_);
    whole_->endFrame();
    window.setDrawnAsGroup(Vec2{1, 1});
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        window.setScale(0.7f + 0.1f * static_cast<float>(f));
        window.setOpacity(0.8f);
        ASSERT_EQ(frame(), 0u);
    }
}

// A frame that changes nothing draws nothing; a small thing moving draws little more than the two
// places it was and is.
TEST_F(CanvasRendererTest, OnlyWhatChangedIsDrawnAgain) {
    add<Image>(*scene_, {960, 540}, {1920, 1080}, "back", "ui/back");
    add<Text>(*scene_, {960, 100}, {600, 90}, "title", "Lucky", TextStyle{60, Color::rgb(0xFFFFFF), true});
    Panel& chip = add<Panel>(*scene_, {400, 400}, {40, 40}, "", Fill{Color::rgb(0x00FF00)});
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(changedPixels(), 1920u * 1080u);  // the first frame draws everything
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(changedPixels(), 0u);
    chip.setPosition({430, 400});
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(changedPixels(), 70u * 40u);  // its old and new places, which overlap
}

// Pictures no frame draws are let go past the budget, never one the last frame drew (its
// operations point at it), and one that comes back is decoded again to the same pixels.
TEST_F(CanvasRendererTest, PicturesLetGoComeBackTheSame) {
    kept_->setPicturesBudget(0);
    add<Image>(*scene_, {960, 540}, {1920, 1080}, "back", "ui/back");
    Image& symbol = add<Image>(*scene_, {700, 500}, {300, 300}, "symbol", "ui/symbol");
    Image& frame9 = add<Image>(*scene_, {1300, 500}, {400, 260}, "framed", "ui/frame");
    frame9.setNineSlice(NineSlice{3, 3, 3, 3});
    frame9.setTint(Color::rgb(0xC0FFC0));
    for (int f = 0; f < 24; ++f) {
        SCOPED_TRACE(f);
        const bool shown = f < 6 || f >= 12;
        symbol.setVisible(shown);
        frame9.setVisible(shown);
        symbol.setPosition({700.0f + static_cast<float>(f), 500});
        ASSERT_EQ(frame(), 0u);
        EXPECT_TRUE(kept_->holdsPicture("ui/back"));
        EXPECT_EQ(kept_->holdsPicture("ui/symbol"), shown);
        EXPECT_EQ(kept_->holdsPicture("ui/frame"), shown);
    }
}

// A scene built under the fade's black does not wait for its pictures nor make its shapes while
// nothing of it shows; each frame of the fade, black and lifting, holds exactly the pixels of a
// canvas that had everything ready.
TEST_F(CanvasRendererTest, WhatTheFadeHidesShowsRightOnceItLifts) {
    picture("backdrop", 640, 360, [](int x, int y) { return rgba(x / 3, y / 2, 120, 255); });
    add<Image>(*scene_, {960, 540}, {1920, 1080}, "backdrop", "ui/backdrop");
    for (int i = 0; i < 4; ++i) {
        add<Image>(*scene_, {400.0f + 300.0f * static_cast<float>(i), 500}, {200, 200}, "s", "ui/symbol");
        add<Panel>(*scene_, {400.0f + 300.0f * static_cast<float>(i), 750}, {260, 90}, "",
                   Fill{Color::rgb(0x2A2148), Color::rgb(0x0C0818), 18.0f + static_cast<float>(i), 3,
                        Color::rgb(0x4A3F70)});
    }
    Image& framed = add<Image>(*scene_, {960, 200}, {900, 200}, "framed", "ui/frame");
    framed.setNineSlice(NineSlice{3, 3, 3, 3});
    // New things coming while it lifts, one half under an opaque plate: whatever of them shows is
    // drawn on the frame they come.
    Image& soft = add<Image>(*scene_, {1300, 900}, {160, 160}, "soft", "ui/soft");
    Panel& badge = add<Panel>(*scene_, {1700, 760}, {120, 120}, "",
                              Fill{Color::rgb(0xFFD54F), Color::rgb(0xFF6F00), 30, 2, Color::rgb(0xFFFFFF)});
    add<Panel>(*scene_, {1500, 900}, {400, 300}, "", Fill{Color::rgb(0x305030)});
    // The fade: the stage's black over the scene, then lifting.
    Panel& fade = add<Panel>(stage_.overlayLayer(), {960, 540}, {1920, 1080}, "", Fill{Color::rgb(0x000000)});
    // The reference canvas has every picture and shape ready before the fade.
    fade.setVisible(false);
    whole_->beginFrame();
    stage_.draw(*whole_);
    whole_->endFrame();
    fade.setVisible(true);
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(f);
        fade.setOpacity(f < 6 ? 1.0f : 1.0f - static_cast<float>(f - 5) / 10.0f);
        soft.setVisible(f >= 9);
        badge.setVisible(f >= 9);
        ASSERT_EQ(frame(), 0u);
    }
}

}  // namespace
}  // namespace slots
