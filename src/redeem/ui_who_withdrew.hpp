#pragma once

#include <functional>
#include <vector>

#include "platform/core/tweens.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/text.hpp"

namespace slots {

// One line of the withdrawal ticker: an account, an amount and a time, crossing from right to left.
class UIWhoWithdrew : public Node {
public:
    explicit UIWhoWithdrew(std::string name = {});

    // Puts the line at local x with a fresh account, amount and time, and moves it out of view at a
    // constant speed; onComplete when it has crossed.
    void showAtLocalPosX(float x, std::function<void()> onComplete);
    void stop();

    // The line's preferred width: the width of its text as laid out in one line.
    [[nodiscard]] float width() const { return width_; }
    [[nodiscard]] Text& textContent() { return *text_; }

private:
    Text* text_ = nullptr;
    float width_ = 0;
    TweenHandle move_;
};

// The withdrawal ticker: each line is measured as it enters and the next follows 200 units after
// its end; a line that has crossed re-enters behind the last one with a new account.
class WhoWithdrewTicker : public Node {
public:
    explicit WhoWithdrewTicker(std::string name = {}, int lines = 3);

    // Starts every line again, the first at the entry point (the popup became visible).
    void show();
    // Kills every line's movement (the popup was hidden).
    void hide();

    void showWhoWithdrew(UIWhoWithdrew& line);
    [[nodiscard]] const std::vector<UIWhoWithdrew*>& lines() const { return lines_; }

private:
    std::vector<UIWhoWithdrew*> lines_;
    NodeHandle last_;
};

}  // namespace slots
