#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"

namespace slots {

class Button;

// One step of a tutorial: its node fades as a whole and stops taking input while it hides.
struct TutorialItem {
    Node* canvasGroup = nullptr;
    Button* buttonSkip = nullptr;
};

// Plays a tutorial step by step. A touch anywhere moves on to the next step; a step's skip button
// ends the whole tutorial. The steps are the content's children "step_0", "step_1", ... in order,
// each with an optional button "skip". When the tutorial ends it waits half a second, removes
// itself and then calls onTutEndedOrSkipped.
class TutorialDirector : public Node {
  public:
    static constexpr double kFade = 0.3;
    static constexpr double kNextDelay = 0.3;
    // Touches this soon after the tutorial appeared are taken for the tap that brought it up.
    static constexpr double kMinLifeTime = 1.0;
    static constexpr double kEndDelay = 0.5;
    // A step's pointers (parts named "pointer...") bob this far towards their target and back.
    static constexpr float kNudge = 18;
    static constexpr double kNudgeSeconds = 0.45;

    TutorialDirector(std::string name, std::unique_ptr<Node> content);
    ~TutorialDirector() override;

    void setOnCompleteAStep(std::function<void(int index)> fn) { onCompleteAStep_ = std::move(fn); }
    void setOnTutEndedOrSkipped(std::function<void()> fn) { onTutEndedOrSkipped_ = std::move(fn); }

    void nextTut();
    void skipTuts();

    [[nodiscard]] int currentIndex() const { return currentIndex_; }
    [[nodiscard]] bool isTransitioning() const { return isTransitioning_; }
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] const std::vector<TutorialItem>& tutorialItems() const { return tutorialItems_; }
    [[nodiscard]] Node& touchReceiver() const { return *touchReceiver_; }

  protected:
    // The step after `current`; the last step has none.
    [[nodiscard]] virtual int nextIndex(int current) const { return current + 1; }
    // Runs after a step is completed, before the optional callback.
    virtual void stepCompleted(int /*index*/) {}
    [[nodiscard]] Node* content() const { return content_; }
    [[nodiscard]] const Owner& tutorialOwner() const { return owner_; }

  private:
    void nudge(Node& pointer);
    void showTut(int index, double delay, std::function<void()> onComplete);
    void hideTut(int index);
    void end();

    std::vector<TutorialItem> tutorialItems_;
    Node* touchReceiver_ = nullptr;
    Node* content_ = nullptr;
    int currentIndex_ = 0;
    bool isTransitioning_ = false;
    bool ended_ = false;
    double lifeTime_ = 0;
    std::function<void(int)> onCompleteAStep_;
    std::function<void()> onTutEndedOrSkipped_;
    Owner owner_;
};

// The lobby's first-game tutorial. Its second step shows the cash balance, so a game without cash
// goes from the first step straight to the third.
class TutorialFirstGameRedeem : public TutorialDirector {
  public:
    TutorialFirstGameRedeem(std::string name, std::unique_ptr<Node> content, std::function<bool()> cashEnabled);

  protected:
    [[nodiscard]] int nextIndex(int current) const override;

  private:
    std::function<bool()> cashEnabled_;
};

// The machine's first tutorial with the guide character ("npc" in the content): it faces left while
// the first step talks, turns back right after it, and shrinks away after the third.
class TutorialIngame : public TutorialDirector {
  public:
    static constexpr double kTurnDelay = 0.5;
    static constexpr double kShrink = 0.3;

    TutorialIngame(std::string name, std::unique_ptr<Node> content);

    [[nodiscard]] Node* npcTransform() const { return npc_; }

  protected:
    void stepCompleted(int index) override;

  private:
    Node* npc_ = nullptr;
};

// Builds a tutorial from the template "Tutorials/<name>" under `parent`; null (logged) when the
// template is missing. `cashEnabled` matters only for the first-game tutorial.
TutorialDirector* createTutorial(Node& parent, std::string_view name, std::function<bool()> cashEnabled = {});

// Template names of the tutorials this layer's callers show.
inline constexpr const char* kTutorialLobbyRdm = "TutorialLobbyRdm";
inline constexpr const char* kTutorialIngame = "TutorialIngame";
inline constexpr const char* kTutorialWinLine = "TutorialWinLine";
inline constexpr const char* kTutorialLuckySpin = "TutorialLuckySpin";

// The delayed first showing the lobby, the machine and the mini slot share: when `flag` is still
// unset it is set and saved now, and the tutorial is built `delay` seconds later under `parent`
// (unless `parent` is gone by then). Returns whether the tutorial is on its way.
bool scheduleFirstTutorial(std::string_view flag, Node& parent, std::string name, double delay,
                           std::function<void(TutorialDirector&)> setup = {},
                           std::function<bool()> cashEnabled = {});

}  // namespace slots
