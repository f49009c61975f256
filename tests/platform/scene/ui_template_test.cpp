/*
 * Builds widget trees from JSON and compares each result with the nodes it should hold, or with
 * the log message that should explain a refusal. The fixture points the assets directory at a
 * temporary folder, so loadTemplate reads files that write() has put there, while buildTemplate
 * takes parsed JSON and looks up named looks in the same folder's styles.json. That file therefore
 * has to be written before the build that names a look. Log text is shared between builds, so
 * loops over cases clear it before each build whose message they check. The last test runs without
 * the fixture, on the real assets directory.
 */
#include "platform/scene/ui_template.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/recording_renderer.hpp"
#include "platform/scene/widgets.hpp"

namespace slots {
namespace {

// The assets directory and the log belong to the whole process, so the fixture changes them in
// SetUp and puts the directory and the quiet flag back in TearDown.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read before the redirect below; afterwards the original path could no longer be
        // recovered, and ShippedTemplates needs it in the same process.
        previous_ = paths::assetsDir();
        // The test's name is part of the path, so two cases of this fixture do not write into each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("slots_ui_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "ui");
        paths::setAssetsDir(dir_);
        log::setQuiet(true);
        // Messages left by an earlier test could otherwise satisfy a search for expected text in
        // this one.
        log::clearMessages();
    }
    void TearDown() override {
        paths::setAssetsDir(previous_);
        // The assets directory is already back at its old value here, so it does not point at a
        // deleted folder.
        std::filesystem::remove_all(dir_);
        log::setQuiet(false);
    }
    // An id of "styles" makes the file of shared looks, any other id a template. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before a following
    // loadTemplate reads it.
    void write(const std::string& id, const std::string& json) {
        std::ofstream(dir_ / "ui" / (id + ".json")) << json;
    }

    std::filesystem::path dir_;
    // The assets directory as it was before SetUp, kept for TearDown.
    std::filesystem::path previous_;
};

// One template covers several widget kinds, including the nodes a builder adds by itself: a
// button's label and a scroll list's content. The paths below are relative to the root, so they
// leave out "popup_test".
TEST_F(TemplateTest, BuildsTheDescribedTree) {
    write("popup_test", R"({
        "type": "panel", "name": "popup_test", "size": [800, 500], "position": [960, 540], "modal": true,
        "color": "#202040", "radius": 24,
        "children": [
            {"type": "text", "name": "title", "text": "<b>Settings</b>", "font_size": 60, "position": [0, -180]},
            {"type": "button", "name": "close", "label": "X", "size": [80, 80], "color": "#E04040"},
            {"type": "toggle", "name": "sound", "on": true, "size": [120, 60]},
            {"type": "item_node", "name": "look", "state": "negative",
             "children": [{"name": "positive"}, {"name": "negative"}]},
            {"type": "scroll_list", "name": "list", "size": [400, 300], "content_length": 900,
             "children": [{"type": "button", "name": "row0"}]},
            {"type": "clip_player", "clips": "popup"}
        ]})");
    auto root = loadTemplate("popup_test");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->modal());
    EXPECT_EQ(root->size(), (Vec2{800, 500}));
    // A fatal check, because the next line dereferences the same lookup.
    ASSERT_NE(root->findPathAs<Text>("title"), nullptr);
    EXPECT_EQ(root->findPathAs<Text>("title")->style().size, 60);
    // The JSON gives "close" no children; its "label" key alone creates a Text child called
    // "label".
    EXPECT_NE(root->findPathAs<Text>("close/label"), nullptr);
    EXPECT_TRUE(root->findPathAs<Toggle>("sound")->isOn());
    // "state": "negative" is applied with both children in place: the one named positive is hidden
    // and the other stays visible.
    EXPECT_FALSE(root->findPath("look/positive")->visible());
    EXPECT_TRUE(root->findPath("look/negative")->visible());
    // Children of a scroll list are put under its content node, so row0 is found at
    // list/content/row0 and not at list/row0.
    EXPECT_NE(root->findPathAs<Button>("list/content/row0"), nullptr);
    // The clip_player entry has no "name", yet it is found as "animator". Its "clips": "popup"
    // fills in a ready set, of which Close is one.
    ASSERT_NE(root->findPathAs<ClipPlayer>("animator"), nullptr);
    EXPECT_TRUE(root->findPathAs<ClipPlayer>("animator")->hasClip("Close"));
}

// A template that cannot be built gives a null root and not a partial tree, and the log has to say
// which template, and where possible which node, was at fault.
TEST_F(TemplateTest, BrokenTemplatesBuildNothingAndNameTheTemplate) {
    struct Case {
        const char* id;
        const char* json;  // nullptr: no file at all
        const char* logged;
    };
    // The faults come from different stages: finding the file, parsing it, building a node, and
    // checking the identifier. For odd_type the message carries the node's path from the root,
    // "root/knob", so a nested node can be located.
    const Case cases[] = {
        {"nowhere", nullptr, "no template \"nowhere\""},
        {"garbled", "{\"type\": ", "template \"garbled\" is not valid JSON"},
        {"odd_type", R"({"name": "root", "children": [{"name": "knob", "type": "dial"}]})",
         "template \"odd_type\": node \"root/knob\" has unknown type \"dial\""},
        {"bad_children", R"({"name": "root", "children": 3})",
         "node \"root\" has \"children\" that is not a list"},
        {"../escape", nullptr, "\"../escape\" is not a template identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cases with a null json leave the folder without a file. For "../escape" the expected
        // message is about the identifier itself, not about a file that was not found.
        if (c.json != nullptr) write(c.id, c.json);
        // Without this, the text of the previous case would still be searched.
        log::clearMessages();
        EXPECT_EQ(loadTemplate(c.id), nullptr);
        EXPECT_NE(log::lastMessages().find(c.logged), std::string::npos) << log::lastMessages();
    }
}

// A value of the wrong kind is milder than an unknown type or look name: the node is still built
// with its default, and the problem only goes to the log. Both bad fields must be reported, so the
// first one does not end the reading of the node.
TEST_F(TemplateTest, AFieldOfTheWrongKindIsLoggedAndDefaulted) {
    auto root = buildTemplate(
        Json::parse(R"({"type": "text", "name": "t", "font_size": "huge", "color": "red"})"), "fields");
    ASSERT_NE(root, nullptr);
    // 36 is the size a text has when "font_size" gives nothing usable. The cast to a reference
    // throws if the root is not a Text, which fails the test.
    EXPECT_EQ(dynamic_cast<Text&>(*root).style().size, 36);
    const std::string logged = log::lastMessages();
    EXPECT_NE(logged.find("template \"fields\": node \"t\" field \"font_size\""), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("field \"color\""), std::string::npos) << logged;
}

// The binder returns null for a failed lookup and remembers the failure, so code can bind several
// nodes in a row and ask ok() once at the end.
TEST_F(TemplateTest, BinderReportsEachMissingOrMistypedNode) {
    auto root = buildTemplate(
        Json::parse(R"({"name": "p", "children": [{"type": "text", "name": "title"}]})"), "popup_bind");
    ASSERT_NE(root, nullptr);
    TemplateBinder bind(*root, "popup_bind");
    EXPECT_NE(bind.bind<Text>("title"), nullptr);
    // Asked before the failing lookups, to show that a successful bind leaves the result good.
    EXPECT_TRUE(bind.ok());
    EXPECT_EQ(bind.bind<Button>("close"), nullptr);
    // "title" exists but is a Text, so this is the mistyped case; "close" above is the missing
    // one. Each has its own message.
    EXPECT_EQ(bind.bind<Button>("title"), nullptr);
    EXPECT_FALSE(bind.ok());
    const std::string logged = log::lastMessages();
    EXPECT_NE(logged.find("template \"popup_bind\" has no node \"close\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("template \"popup_bind\": node \"title\" is not the widget"), std::string::npos)
        << logged;
}

// The factory ignores its JSON and returns a bare Panel, so the name and size checked below must
// have been applied by the builder after the factory ran. A custom type need not read the common
// keys itself.
TEST_F(TemplateTest, GameCodeCanAddWidgetTypes) {
    registerWidgetType("reel_window", [](const Json&) { return std::make_unique<Panel>(); });
    auto root =
        buildTemplate(Json::parse(R"({"type": "reel_window", "name": "reels", "size": [10, 20]})"), "custom");
    ASSERT_NE(dynamic_cast<Panel*>(root.get()), nullptr);
    EXPECT_EQ(root->name(), "reels");
    EXPECT_EQ(root->size(), (Vec2{10, 20}));
}

// The shared looks the style tests name: two button looks (one without a pressed texture), a few
// font sizes and colours.
constexpr const char* kStyles = R"({
    "fonts": {"family": "Any", "sizes": {"title": 64, "body": 32}},
    "colours": {"gold": "#F5C542", "text": "#FFFFFF", "dim": "#10142A80"},
    "buttons": {
        "primary": {"texture": "art/ui/button_green", "pressed_texture": "art/ui/button_green_pressed",
                    "size": [360, 120], "slice_lt": [48, 40], "slice_rb": [48, 56],
                    "label_size": 40, "label_color": "@gold", "label_offset_y": -8},
        "close": {"texture": "art/ui/button_close", "size": [96, 96]}
    }})";

// Each case builds one small tree and passes its root to a check. Together they fix the order of
// precedence: a key written on the node first, then the named look, then the widget's default.
TEST_F(TemplateTest, NamedLooksResolveAndExplicitKeysWin) {
    write("styles", kStyles);
    // The checks capture this by reference, which works because they run within this function.
    const Color gold = Color::rgb(0xF5C542);
    struct Case {
        const char* what;
        const char* json;
        std::function<void(Node&)> check;
    };
    const Case cases[] = {
        {"a styled button wears the look's textures, size and label",
         R"({"type": "button", "name": "b", "style": "primary", "label": "OK"})",
         [&](Node& n) {
             auto& b = dynamic_cast<Button&>(n);
             ASSERT_TRUE(b.skin().has_value());
             EXPECT_EQ(b.skin()->texture, "art/ui/button_green");
             EXPECT_EQ(b.skin()->pressedTexture, "art/ui/button_green_pressed");
             ASSERT_TRUE(b.skin()->slice.has_value());
             // slice_rb is [48, 56], right then bottom, so the bottom border is 56.
             EXPECT_EQ(b.skin()->slice->bottom, 56);
             EXPECT_EQ(b.size(), (Vec2{360, 120}));
             auto* label = b.findPathAs<Text>("label");
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->style().size, 40);
             EXPECT_EQ(label->style().color, gold);
             // The look's label_offset_y of -8 becomes the label's vertical position.
             EXPECT_EQ(label->position(), (Vec2{0, -8}));
         }},
        {"keys written on the button win over its look",
         R"({"type": "button", "name": "b", "style": "primary", "size": [200, 80], "label": "OK",
             "label_size": 30, "label_color": "#FF0000", "label_offset_y": 0})",
         [&](Node& n) {
             // The look would give 360 by 120, a label of 40 and an offset of -8; each is replaced
             // separately. An offset of 0 counts as written and is not taken for a missing key.
             EXPECT_EQ(n.size(), (Vec2{200, 80}));
             auto* label = n.findPathAs<Text>("label");
             EXPECT_EQ(label->style().size, 30);
             EXPECT_EQ(label->style().color, Color::rgb(0xFF0000));
             EXPECT_EQ(label->position(), (Vec2{0, 0}));
         }},
        {"a button lower than its picture's corners moves the look's label offset with them",
         R"({"type": "button", "name": "b", "style": "primary", "size": [300, 48], "label": "OK"})",
         [&](Node& n) {
             // The picture's top and bottom borders are 40 + 56 = 96, twice the height of 48, so
             // they shrink by half and the offset goes from -8 to -4.
             EXPECT_EQ(n.findPathAs<Text>("label")->position(), (Vec2{0, -4}));
         }},
        {"a colour on a styled button is a fill instead of the texture",
         R"({"type": "button", "name": "b", "style": "close", "color": "#00FF00"})",
         [&](Node& n) { EXPECT_FALSE(dynamic_cast<Button&>(n).skin().has_value()); }},
        {"a child label takes the look where it says nothing and keeps what it says",
         R"({"type": "button", "name": "b", "style": "primary", "children": [
               {"type": "text", "name": "label", "text": "GO", "position": [0, 10]},
               {"type": "text", "name": "caption", "text": "free", "font_size": 20}]})",
         [&](Node& n) {
             // The child gives no size or colour, so it gets 40 and gold from the look, and it is
             // bold as well.
             auto* label = n.findPathAs<Text>("label");
             EXPECT_EQ(label->style().size, 40);
             EXPECT_EQ(label->style().color, gold);
             EXPECT_TRUE(label->style().bold);
             // Position and offset add up: 10 from the child and -8 from the look make 2.
             EXPECT_EQ(label->position(), (Vec2{0, 2}));
             // Only the child named "label" is dressed by the look; the caption beside it keeps
             // its own 20 and is white, not gold.
             auto* caption = n.findPathAs<Text>("caption");
             EXPECT_EQ(caption->style().size, 20);
             EXPECT_EQ(caption->style().color, Color::rgb(0xFFFFFF));
         }},
        {"a child label's own size and colour win",
         R"({"type": "button", "name": "b", "style": "primary", "children": [
               {"type": "text", "name": "label", "text": "GO", "font": "body", "color": "#000000"}]})",
         [&](Node& n) {
             auto* label = n.findPathAs<Text>("label");
             // "font": "body" counts as the child's own size, so 32 from the font table beats the
             // look's label_size of 40.
             EXPECT_EQ(label->style().size, 32);
             EXPECT_EQ(label->style().color, Color::rgb(0x000000));
         }},
        {"a text takes its size from a font name, an explicit size still wins",
         R"({"name": "p", "children": [{"type": "text", "name": "t", "font": "title"},
                                        {"type": "text", "name": "u", "font": "title", "font_size": 50}]})",
         [&](Node& n) {
             EXPECT_EQ(n.findPathAs<Text>("t")->style().size, 64);
             // "title" alone would give 64.
             EXPECT_EQ(n.findPathAs<Text>("u")->style().size, 50);
         }},
        {"colours are named wherever a colour is read",
         R"({"type": "panel", "name": "p", "color": "@dim", "gradient": "@gold", "children": [
               {"type": "text", "name": "t", "color": "@gold"}]})",
         [&](Node& n) {
             auto& p = dynamic_cast<Panel&>(n);
             // Eight hex digits carry alpha in the last pair, so "#10142A80" ends in 0x80.
             EXPECT_EQ(p.fill().color, (Color{0x10, 0x14, 0x2A, 0x80}));
             EXPECT_EQ(p.fill().gradientTo, gold);
             EXPECT_EQ(n.findPathAs<Text>("t")->style().color, gold);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = buildTemplate(Json::parse(c.json), "looks");
        // Stops the whole test, since the check below dereferences the root.
        ASSERT_NE(root, nullptr) << log::lastMessages();
        // An ASSERT inside a check leaves only that lambda, so the remaining cases still run and
        // report.
        c.check(*root);
    }
}

// A misspelt look name rejects the whole tree, unlike a value of the wrong kind, which falls back
// to a default. The message gives the node's path, the key and the name as written, including the
// @ of a colour.
TEST_F(TemplateTest, AnUnknownLookNameBuildsNothingAndNamesTemplateAndKey) {
    write("styles", kStyles);
    struct Case {
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"name": "p", "children": [{"type": "button", "name": "ok", "style": "primry"}]})",
         "template \"looks\": node \"p/ok\" field \"style\" names no button style \"primry\""},
        {R"({"type": "text", "name": "t", "font": "huge"})",
         "template \"looks\": node \"t\" field \"font\" names no font size \"huge\""},
        {R"({"type": "panel", "name": "p", "gradient": "@golden"})",
         "template \"looks\": node \"p\" field \"gradient\" names no colour \"@golden\""},
        {R"({"type": "button", "name": "b", "style": "primary", "label": "x", "label_color": "@nope"})",
         "node \"b\" field \"label_color\" names no colour \"@nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Cases share the template name "looks", so an old message could be mistaken for the new
        // one.
        log::clearMessages();
        EXPECT_EQ(buildTemplate(Json::parse(c.json), "looks"), nullptr);
        EXPECT_NE(log::lastMessages().find(c.logged), std::string::npos) << log::lastMessages();
    }
}

// No styles.json is written here. The lookup must fail with the usual message, and looks read from
// another test's folder must not be found.
TEST_F(TemplateTest, WithoutStylesANamedLookIsAnError) {
    log::clearMessages();
    EXPECT_EQ(buildTemplate(Json::parse(R"({"type": "text", "name": "t", "font": "title"})"), "bare"),
              nullptr);
    EXPECT_NE(log::lastMessages().find("names no font size \"title\""), std::string::npos)
        << log::lastMessages();
}

// Draws the button into a recorder and reads back which texture and tint were used for each state.
TEST_F(TemplateTest, AStyledButtonShowsItsPressedAndDisabledLooks) {
    write("styles", kStyles);
    struct Case {
        const char* style;
        bool pressed;
        bool enabled;
        const char* texture;
        Color tint;
    };
    // The primary look has a pressed texture, so pressing swaps the picture and leaves the tint
    // alone; close has none, so its own picture is darkened. Disabling keeps the normal texture
    // and tints it grey.
    const Case cases[] = {
        {"primary", false, true, "art/ui/button_green", Color{}},
        {"primary", true, true, "art/ui/button_green_pressed", Color{}},
        {"close", true, true, "art/ui/button_close", Color{}.scaled(0.8f)},  // no pressed texture: darker
        {"primary", false, false, "art/ui/button_green", Color{150, 150, 150, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.pressed ? " pressed" : "") + (c.enabled ? "" : " disabled"));
        auto root = buildTemplate(Json{{"type", "button"}, {"name", "b"}, {"style", c.style}}, "looks");
        ASSERT_NE(root, nullptr) << log::lastMessages();
        auto& button = dynamic_cast<Button&>(*root);
        // Set before the press, so that the button is in its final enabled state when the event
        // arrives.
        button.setEnabled(c.enabled);
        if (c.pressed) button.onPress(PointerEvent{});
        RecordingRenderer r;
        button.drawTree(r, DrawState{});
        const auto images = r.callsOf(RecordingRenderer::Kind::Image);
        // One image and, below, no rectangle: the texture takes the place of the coloured fill and
        // is not laid over it. The size check is fatal because images[0] follows.
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].text, c.texture);
        EXPECT_EQ(images[0].color, c.tint);
        EXPECT_TRUE(r.callsOf(RecordingRenderer::Kind::Rect).empty());
    }
}

// The shipped templates with the shipped looks: a look renamed in the styles, or misspelt in a
// template, shows here rather than as a popup that never opens. The game's own widget types stand
// in as plain nodes.
TEST(ShippedTemplates, EveryTemplateBuildsWithTheSharedLooks) {
    // Templates that use these types would otherwise be refused for an unknown type, so the names
    // are registered before the first load.
    for (const char* type :
         {"currency_pp", "currency_am", "iphone_piece", "ui_coin_director", "ui_level_director"})
        registerWidgetType(type, [](const Json&) { return std::make_unique<Node>(); });
    // This test has no fixture, so the path is the process's own assets directory.
    const auto ui = paths::assetsDir() / "ui";
    int built = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
        // styles.json holds the looks and is not a template, so loading it as one would be
        // meaningless.
        if (entry.path().extension() != ".json" || entry.path().filename() == "styles.json") continue;
        // The id is the path below ui without its extension, with forward slashes:
        // ui/shop/offer.json becomes "shop/offer".
        const std::string id = entry.path().lexically_relative(ui).replace_extension().generic_string();
        SCOPED_TRACE(id);
        log::clearMessages();
        EXPECT_NE(loadTemplate(id), nullptr) << log::lastMessages();
        // A template can build and still log a defaulted field, so a non-null root is not enough.
        EXPECT_EQ(log::lastMessages().find("ui: "), std::string::npos) << log::lastMessages();
        ++built;
    }
    // With an empty folder the loop would check nothing and the test would pass.
    EXPECT_GT(built, 0) << "no templates under " << ui;
}

}  // namespace
}  // namespace slots
