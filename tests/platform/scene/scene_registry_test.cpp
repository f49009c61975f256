/*
 * Registers scene factories by name and loads them into a Stage. A successful load swaps the
 * scene, while an unknown name or a factory that returns null leaves the current one in place and
 * logs the reason.
 */
#include "platform/scene/scene_registry.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/scene/stage.hpp"

namespace slots {
namespace {

TEST(SceneRegistry, LoadsByNameAndKeepsTheOldSceneWhenLoadingFails) {
    // The quiet flag belongs to the log and not to this test, so it is switched back at the end.
    log::setQuiet(true);
    SceneRegistry registry;
    registry.add("Lobby", [] { return std::make_unique<Node>(); });
    registry.add("Broken", [] { return std::unique_ptr<Node>(); });
    Stage stage;

    ASSERT_TRUE(registry.load("Lobby", stage));
    Node* lobby = stage.scene();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->name(), "Lobby");  // an unnamed scene takes its registry name

    // Empties the log so that the text read below comes from the two failed loads.
    log::clearMessages();
    EXPECT_FALSE(registry.load("Machine", stage));
    EXPECT_FALSE(registry.load("Broken", stage));
    EXPECT_EQ(stage.scene(), lobby);
    const std::string logged = log::lastMessages();
    EXPECT_NE(logged.find("no scene \"Machine\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("scene \"Broken\" could not be built"), std::string::npos) << logged;

    // A new scene replaces the old one, which is gone after the frame.
    NodeHandle old = lobby->handle();
    ASSERT_TRUE(registry.load("Lobby", stage));
    // A frame of zero length is enough to free the replaced scene; lobby dangles from here on,
    // which is why the handle is asked.
    stage.advance(0);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(stage.sceneLayer().children().size(), 1u);
    log::setQuiet(false);
}

}  // namespace
}  // namespace slots
