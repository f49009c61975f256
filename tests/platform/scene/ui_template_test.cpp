#include "platform/scene/ui_template.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/widgets.hpp"

namespace slots {
namespace {

class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = paths::assetsDir();
        dir_ = std::filesystem::temp_directory_path() /
               ("slots_ui_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "ui");
        paths::setAssetsDir(dir_);
        log::setQuiet(true);
        log::clearMessages();
    }
    void TearDown() override {
        paths::setAssetsDir(previous_);
        std::filesystem::remove_all(dir_);
        log::setQuiet(false);
    }
    void write(const std::string& id, const std::string& json) {
        std::ofstream(dir_ / "ui" / (id + ".json")) << json;
    }

    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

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
    ASSERT_NE(root->findPathAs<Text>("title"), nullptr);
    EXPECT_EQ(root->findPathAs<Text>("title")->style().size, 60);
    EXPECT_NE(root->findPathAs<Text>("close/label"), nullptr);
    EXPECT_TRUE(root->findPathAs<Toggle>("sound")->isOn());
    EXPECT_FALSE(root->findPath("look/positive")->visible());
    EXPECT_TRUE(root->findPath("look/negative")->visible());
    EXPECT_NE(root->findPathAs<Button>("list/content/row0"), nullptr);
    ASSERT_NE(root->findPathAs<ClipPlayer>("animator"), nullptr);
    EXPECT_TRUE(root->findPathAs<ClipPlayer>("animator")->hasClip("Close"));
}

TEST_F(TemplateTest, BrokenTemplatesBuildNothingAndNameTheTemplate) {
    struct Case {
        const char* id;
        const char* json;  // nullptr: no file at all
        const char* logged;
    };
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
        if (c.json != nullptr) write(c.id, c.json);
        log::clearMessages();
        EXPECT_EQ(loadTemplate(c.id), nullptr);
        EXPECT_NE(log::lastMessages().find(c.logged), std::string::npos) << log::lastMessages();
    }
}

TEST_F(TemplateTest, AFieldOfTheWrongKindIsLoggedAndDefaulted) {
    auto root = buildTemplate(
        Json::parse(R"({"type": "text", "name": "t", "font_size": "huge", "color": "red"})"), "fields");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dynamic_cast<Text&>(*root).style().size, 36);
    const std::string logged = log::lastMessages();
    EXPECT_NE(logged.find("template \"fields\": node \"t\" field \"font_size\""), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("field \"color\""), std::string::npos) << logged;
}

TEST_F(TemplateTest, BinderReportsEachMissingOrMistypedNode) {
    auto root = buildTemplate(
        Json::parse(R"({"name": "p", "children": [{"type": "text", "name": "title"}]})"), "popup_bind");
    ASSERT_NE(root, nullptr);
    TemplateBinder bind(*root, "popup_bind");
    EXPECT_NE(bind.bind<Text>("title"), nullptr);
    EXPECT_TRUE(bind.ok());
    EXPECT_EQ(bind.bind<Button>("close"), nullptr);
    EXPECT_EQ(bind.bind<Button>("title"), nullptr);
    EXPECT_FALSE(bind.ok());
    const std::string logged = log::lastMessages();
    EXPECT_NE(logged.find("template \"popup_bind\" has no node \"close\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("template \"popup_bind\": node \"title\" is not the widget"), std::string::npos)
        << logged;
}

TEST_F(TemplateTest, GameCodeCanAddWidgetTypes) {
    registerWidgetType("reel_window", [](const Json&) { return std::make_unique<Panel>(); });
    auto root =
        buildTemplate(Json::parse(R"({"type": "reel_window", "name": "reels", "size": [10, 20]})"), "custom");
    ASSERT_NE(dynamic_cast<Panel*>(root.get()), nullptr);
    EXPECT_EQ(root->name(), "reels");
    EXPECT_EQ(root->size(), (Vec2{10, 20}));
}

}  // namespace
}  // namespace slots
