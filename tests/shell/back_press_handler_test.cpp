/*
 * Presses the back key against a listener list shared through static calls, with listeners whose
 * answers are scripted lambdas. A press asks a listener through onBackPress, and one that answers
 * true leaves the list. The list outlives a test, so each test clears it first.
 */
#include "shell/back_press_handler.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace slots {
namespace {

class ScriptedListener : public BackPressListener {
  public:
    explicit ScriptedListener(std::function<bool()> answer) : answer_(std::move(answer)) {}
    bool onBackPress() override {
        ++asked;
        return answer_();
    }
    int asked = 0;

  private:
    std::function<bool()> answer_;
};

TEST(BackPressHandler, OnlyTheListenerAskedLeavesEvenWhenItAddsAnother) {
    BackPressHandler::clear();
    ScriptedListener dialog([] { return true; });
    ScriptedListener lobby([&] {
        BackPressHandler::addListener(&dialog);  // asks before quitting
        return true;
    });
    BackPressHandler::addListener(&lobby);
    BackPressHandler::addListener(&lobby);

    BackPressHandler::onBackKey();
    EXPECT_EQ(lobby.asked, 1);
    // Adding lobby twice left no second entry behind, and the dialog it added while being asked
    // survived its removal.
    EXPECT_EQ(BackPressHandler::listeners(), (std::vector<BackPressListener*>{&dialog}));

    BackPressHandler::onBackKey();
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_TRUE(BackPressHandler::listeners().empty());
}

TEST(BackPressHandler, AListenerThatGoesAwayLeavesTheList) {
    BackPressHandler::clear();
    {
        ScriptedListener gone([] { return false; });
        BackPressHandler::addListener(&gone);
    }
    // Destroying the listener took it off the list, so the press below has nobody to ask.
    EXPECT_TRUE(BackPressHandler::listeners().empty());
    BackPressHandler::onBackKey();
}

}  // namespace
}  // namespace slots
