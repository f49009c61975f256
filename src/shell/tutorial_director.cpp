/*
 * Runs a tutorial as a chain of fading steps driven by touches. The constructor collects the steps
 * and shows the first; each accepted touch then goes through nextTut, which hides the current
 * step, reports it and asks nextIndex where to go. The last step and the skip button both lead to
 * end, which stops input and removes the node after a delay. Subclasses change only the step order
 * or add effects on completed steps. Tweens and timers are tied to an owner, the tutorial's own
 * for its steps and the parent's for a delayed first showing.
 */
#include "shell/tutorial_director.hpp"

#include <cmath>
#include <utility>

#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/ui_template.hpp"
#include "shell/tutorial_flags.hpp"

namespace slots {

namespace {

// The full-screen area under the steps: the touch-down itself moves the tutorial on.
class TouchReceiver : public Node {
  public:
    explicit TouchReceiver(std::function<void()> onDown) : Node("touch"), onDown_(std::move(onDown)) {
        setAnchor({0, 0});
        setSize(Stage::kDesignSize);
        setInteractive(true);
        setModal(true);
    }
    void onPress(const PointerEvent& event) override {
        // The base handling runs first, since the callback may end the tutorial. end only
        // schedules the removal, so it does not destroy this receiver during its own press.
        Node::onPress(event);
        if (onDown_) onDown_();
    }

  private:
    std::function<void()> onDown_;
};

}  // namespace

TutorialDirector::TutorialDirector(std::string name, std::unique_ptr<Node> content) : Node(std::move(name)) {
    setAnchor({0, 0});
    setSize(Stage::kDesignSize);
    // Holds the creation time, not a duration; nextTut subtracts it from the clock.
    lifeTime_ = gameClock().now();
    // Added before the content so that it lies beneath the steps and their skip buttons.
    touchReceiver_ = &addChild(std::make_unique<TouchReceiver>([this] { nextTut(); }));
    if (content) content_ = &addChild(std::move(content));
    if (content_ != nullptr) {
        // The numbering must have no gap, as the search stops at the first missing name: step_0,
        // step_1 and step_3 give two steps.
        for (int i = 0;; ++i) {
            Node* step = content_->findPath("step_" + std::to_string(i));
            if (step == nullptr) break;
            // The cast gives null both for a missing child and for one that is not a Button; such
            // a step is left only by touch.
            auto* skip = dynamic_cast<Button*>(step->child("skip"));
            if (skip != nullptr) skip->setOnClick([this] { skipTuts(); });
            step->setVisible(false);
            for (const auto& part : step->children()) {
                if (part->name().starts_with("pointer")) nudge(*part);
            }
            tutorialItems_.push_back({step, skip});
        }
    }
    if (tutorialItems_.empty()) {
        log::warn("tutorial: " + this->name() + " has no steps");
        return;
    }
    // isTransitioning_ stays false during this first fade; the minimum life time is what holds
    // early touches back.
    showTut(0, 0, {});
}

TutorialDirector::~TutorialDirector() = default;

void TutorialDirector::nudge(Node& pointer) {
    // A pointer bobs towards what it points at and back, so the eye finds it.
    const float rad = pointer.rotation() * 3.14159265f / 180.0f;
    const Vec2 home = pointer.position();
    // The offset follows the pointer's rotation: 0 degrees gives (0, -18) and 90 degrees gives
    // (18, 0).
    const Vec2 towards{std::sin(rad) * kNudge, -std::cos(rad) * kNudge};
    Node* node = &pointer;
    tweens()
        .to(owner_, home, home + towards, kNudgeSeconds, Ease::InOutSine, [node](Vec2 p) { node->setPosition(p); })
        .loops(-1, LoopType::Yoyo);
}

void TutorialDirector::showTut(int index, double delay, std::function<void()> onComplete) {
    Node* step = tutorialItems_[static_cast<std::size_t>(index)].canvasGroup;
    step->setVisible(true);
    step->setChildrenInteractable(true);
    // Opacity drops to zero before the tween's delay begins; otherwise the step would stand fully
    // visible until the fade started.
    step->setOpacity(0);
    tweens()
        .to(owner_, 0.0f, 1.0f, kFade, Ease::Linear, [step](float o) { step->setOpacity(o); })
        .delay(delay)
        .onComplete([done = std::move(onComplete)] {
            if (done) done();
        });
}

void TutorialDirector::hideTut(int index) {
    Node* step = tutorialItems_[static_cast<std::size_t>(index)].canvasGroup;
    // Input stops at once, while the node stays visible until its fade is over.
    step->setChildrenInteractable(false);
    tweens()
        .to(owner_, step->opacity(), 0.0f, kFade, Ease::Linear, [step](float o) { step->setOpacity(o); })
        .onComplete([step] { step->setVisible(false); });
}

void TutorialDirector::nextTut() {
    if (ended_ || tutorialItems_.empty()) return;
    // Touches that come too early or during a change are dropped, not queued. After a step the
    // block lasts 0.3 seconds of delay plus 0.3 of fade, until showTut's completion clears the
    // flag.
    if (gameClock().now() - lifeTime_ < kMinLifeTime || isTransitioning_) return;
    isTransitioning_ = true;
    const int done = currentIndex_;
    hideTut(done);
    stepCompleted(done);
    if (onCompleteAStep_) onCompleteAStep_(done);
    // Asked only after stepCompleted and the callback have run, so the choice reflects any state
    // they changed.
    const int next = nextIndex(done);
    // nextIndex may jump ahead, so the result can lie beyond the size as well as equal to it.
    if (next >= static_cast<int>(tutorialItems_.size())) {
        end();
        return;
    }
    currentIndex_ = next;
    showTut(next, kNextDelay, [this] { isTransitioning_ = false; });
}

// Skipping ignores the minimum life time and a running transition, and reports no completed step:
// neither stepCompleted nor onCompleteAStep_ runs.
void TutorialDirector::skipTuts() {
    if (ended_ || tutorialItems_.empty()) return;
    hideTut(currentIndex_);
    end();
}

void TutorialDirector::end() {
    // Set before the delay, so further touches or skips return early and the end is scheduled
    // once. The 0.5 second wait outlasts the 0.3 second fade of the last step.
    ended_ = true;
    touchReceiver_->setInteractive(false);
    scheduler().after(owner_, kEndDelay, [this] {
        // The callback may load another scene, which takes this node with it: nothing of this
        // object is touched once it has run.
        auto callback = std::move(onTutEndedOrSkipped_);
        destroy();
        if (callback) callback();
    });
}

TutorialFirstGameRedeem::TutorialFirstGameRedeem(std::string name, std::unique_ptr<Node> content,
                                                 std::function<bool()> cashEnabled)
    : TutorialDirector(std::move(name), std::move(content)), cashEnabled_(std::move(cashEnabled)) {}

int TutorialFirstGameRedeem::nextIndex(int current) const {
    // A missing cashEnabled_ counts as no cash. The function is called when the first step
    // completes, not when the tutorial is built.
    if (current == 0 && !(cashEnabled_ && cashEnabled_())) return 2;
    return current + 1;
}

TutorialIngame::TutorialIngame(std::string name, std::unique_ptr<Node> content)
    : TutorialDirector(std::move(name), std::move(content)) {
    // The constructor's parameter hides the accessor of the same name and has already been moved
    // from, hence this->content().
    if (this->content() != nullptr) npc_ = this->content()->find("npc");
    if (npc_ != nullptr) {
        const Vec2 s = npc_->scale();
        // Taking abs first makes the result independent of the template's sign: an x scale of 1 or
        // -1 becomes -1.
        npc_->setScale(Vec2{-std::abs(s.x), s.y});
    }
}

void TutorialIngame::stepCompleted(int index) {
    if (npc_ == nullptr) return;
    Node* npc = npc_;
    if (index == 0) {
        // At 0.5 seconds the turn falls within the next step's fade-in, which runs from 0.3 to
        // 0.6.
        scheduler().after(tutorialOwner(), kTurnDelay, [npc] {
            const Vec2 s = npc->scale();
            npc->setScale(Vec2{std::abs(s.x), s.y});
        });
    } else if (index == 2) {
        // The shrink stops at 0.01 and does not hide the node.
        tweens().to(tutorialOwner(), npc->scale(), Vec2{0.01f, 0.01f}, kShrink, Ease::InBack,
                    [npc](Vec2 s) { npc->setScale(s); });
    }
}

TutorialDirector* createTutorial(Node& parent, std::string_view name, std::function<bool()> cashEnabled) {
    const std::string id = "Tutorials/" + std::string(name);
    auto content = loadTemplate(id);
    // A missing template is logged by the loader.
    if (!content) return nullptr;
    std::unique_ptr<TutorialDirector> tutorial;
    if (name == kTutorialLobbyRdm) {
        tutorial = std::make_unique<TutorialFirstGameRedeem>(std::string(name), std::move(content), std::move(cashEnabled));
    } else if (name == kTutorialIngame) {
        tutorial = std::make_unique<TutorialIngame>(std::string(name), std::move(content));
    } else {
        tutorial = std::make_unique<TutorialDirector>(std::string(name), std::move(content));
    }
    // The parent owns the tutorial, which destroys itself when it ends, so callers must not keep
    // the returned pointer beyond that.
    return &parent.addChild(std::move(tutorial));
}

bool scheduleFirstTutorial(std::string_view flag, Node& parent, std::string name, double delay,
                           std::function<void(TutorialDirector&)> setup, std::function<bool()> cashEnabled) {
    // Taking the flag comes first, so a second call for the same flag during the delay schedules
    // nothing.
    if (!TutorialFlags::takeFirstShow(flag)) return false;
    scheduler().after(parent.owner(), delay,
                      [&parent, name = std::move(name), setup = std::move(setup), cash = std::move(cashEnabled)] {
                          TutorialDirector* tutorial = createTutorial(parent, name, cash);
                          // setup runs after the first step is already showing, and is passed over
                          // when the template could not be loaded; the true returned earlier means
                          // scheduled, not built.
                          if (tutorial != nullptr && setup) setup(*tutorial);
                      });
    return true;
}

}  // namespace slots
