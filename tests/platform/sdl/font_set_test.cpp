/*
 * Checks that a long-lived FontSet gives the same text sizes as a new one that has measured
 * nothing yet. The same cases run three times: on first measuring, on asking again, and after a
 * flood of other runs.
 */
#include "platform/sdl/font_set.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/sdl_window.hpp"

namespace slots {
namespace {

// Sizes measured before are kept: a size from memory must be the one the font gives that very
// run and style, whatever else was measured in between.
TEST(FontSet, KnownSizesAreThoseOfTheirOwnRunAndStyle) {
    WindowOptions options;
    options.headless = true;
    std::string error;
    // Declared before the font sets, so it is destroyed after them and SDL_ttf outlives their
    // fonts.
    const auto window = SdlWindow::open(options, error);  // starts SDL_ttf
    ASSERT_NE(window, nullptr) << error;
    struct Case {
        const char* text;
        TextStyle style;
    };
    const auto style = [](float size, bool bold, bool italic) {
        TextStyle s;
        s.size = size;
        s.bold = bold;
        s.italic = italic;
        return s;
    };
    // Neighbouring cases differ in one respect, such as bold, or size 20 against 20.4, so a lookup
    // that ignored the style or rounded the size would return another case's result.
    const Case cases[] = {
        {"WIN 1,250", style(40, false, false)}, {"WIN 1,250", style(40, true, false)},
        {"WIN 1,250", style(40, false, true)},  {"WIN 1,250", style(40, true, true)},
        {"WIN 1,250", style(20, false, false)}, {"WIN 1,250", style(20.4f, false, false)},
        {"WIN 1,25", style(40, false, false)},  {"W", style(300, false, false)},
    };
    FontSet fonts(options.fontDir);
    const auto expectKnown = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const Case& c : cases) {
            FontSet fresh(options.fontDir);
            const Vec2 want = fresh.measure(c.text, c.style);
            const Vec2 got = fonts.measure(c.text, c.style);
            EXPECT_EQ(got.x, want.x) << c.text << " at " << c.style.size;
            EXPECT_EQ(got.y, want.y) << c.text << " at " << c.style.size;
        }
    };
    expectKnown("measured for the first time");
    expectKnown("from memory");
    // Asks for three times as many different runs as `kSizesKept`, in a size no case uses, to
    // crowd out the earlier entries before they are asked for again.
    for (std::size_t i = 0; i < 3 * FontSet::kSizesKept; ++i)
        (void)fonts.measure(std::to_string(i), style(30, false, false));
    expectKnown("after many other runs");
}

}  // namespace
}  // namespace slots
