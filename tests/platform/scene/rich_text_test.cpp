/*
 * Tests how markup is cut into TextRun pieces, each with a full style and a flag that says whether
 * it starts a new line. Tags change the style for the text inside them, text that is not a valid
 * tag stays visible as typed, and plainText gives back the words and line breaks without the tags.
 */
#include "platform/scene/rich_text.hpp"

#include <gtest/gtest.h>

namespace slots {
namespace {

const TextStyle kBase{36, Color::rgb(0xFFFFFF), false, false};

// Takes the same fields as kBase, so a row shows just what its tags changed: with(36, 0xFFFFFF)
// equals kBase.
TextStyle with(float size, std::uint32_t rgb, bool bold = false, bool italic = false) {
    return TextStyle{size, Color::rgb(rgb), bold, italic};
}

TEST(RichText, SplitsMarkupIntoStyledRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // Styles nest: in the double size row "a" gets the inner 20, and closing that tag brings back
    // 50 for "b". An unclosed tag lasts to the end of the text. Neighbours of equal style join, so
    // "a<b></b>b" is one run.
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"Win <size=38>500</size> coins", {{"Win ", kBase}, {"500", with(38, 0xFFFFFF)}, {" coins", kBase}}},
        {"<color=#FF5858>$1.50</color>", {{"$1.50", with(36, 0xFF5858)}}},
        {"<b>big <i>win</i></b>!",
         {{"big ", with(36, 0xFFFFFF, true)}, {"win", with(36, 0xFFFFFF, true, true)}, {"!", kBase}}},
        {"<size=50><size=20>a</size>b</size>", {{"a", with(20, 0xFFFFFF)}, {"b", with(50, 0xFFFFFF)}}},
        {"<color=#F00>short</color>", {{"short", with(36, 0xFF0000)}}},
        {"open <b>to the end", {{"open ", kBase}, {"to the end", with(36, 0xFFFFFF, true)}}},
        {"<b></b>empty tags leave no runs", {{"empty tags leave no runs", kBase}}},
        {"a<b></b>b", {{"ab", kBase}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(parseRichText(c.markup, kBase), c.runs);
    }
}

TEST(RichText, UnknownOrBrokenTagsStayAsText) {
    const char* kept[] = {"1 < 2",        "<u>x</u>", "<size=big>x", "<size=-3>x",
                          "<color=red>x", "x</b>",    "a <b",        "<>"};
    for (const char* markup : kept) {
        SCOPED_TRACE(markup);
        std::string shown;
        for (const TextRun& r : parseRichText(markup, kBase)) {
            EXPECT_EQ(r.style, kBase);
            // The parser may split a broken tag over several runs, so the pieces are joined before
            // comparing; no character may be lost.
            shown += r.text;
        }
        EXPECT_EQ(shown, markup);
    }
}

TEST(RichText, LineBreaksStartNewRunsAndKeepEmptyLines) {
    // The first break falls inside the bold tag and opens an empty second run; the second comes
    // after the tag closes and opens "three" in the base style.
    const auto runs = parseRichText("<b>one\n</b>\nthree", kBase);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"one", with(36, 0xFFFFFF, true), false}));
    EXPECT_TRUE(runs[1].newLine);
    EXPECT_EQ(runs[1].text, "");
    EXPECT_EQ(runs[2], (TextRun{"three", kBase, true}));
    EXPECT_EQ(plainText("<b>one\n</b>\nthree"), "one\n\nthree");
    // A break at the very start is kept and not trimmed away.
    EXPECT_EQ(plainText("\nx"), "\nx");
}

}  // namespace
}  // namespace slots
