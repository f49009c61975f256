/*
 * Runs a visit to the lucky spin scene: a MachineScreen plays the machine, and a template laid
 * over it shows the spins left and what the visit has won. The machine's line events pay scratch,
 * plinko or stamp keys and send symbols flying to the matching icon, while coin wins arrive
 * through the global coin event and are only added up for display. The start of a spin updates the
 * count of spins left, and the end of its win calculation chooses the stops for the next. These
 * links are made at the end of the constructor and undone once by finishVisit(), at the latest
 * from the destructor.
 */
#include "spin/mini_slot_controller.hpp"

#include <algorithm>
#include <utility>

#include "minigames/mini_game_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/ui_template.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "shell/bus_events.hpp"
#include "shell/composite_format.hpp"
#include "shell/event_manager.hpp"
#include "shell/instance_stack.hpp"
#include "shell/scene_helper.hpp"
#include "shell/tutorial_director.hpp"
#include "shell/tutorial_flags.hpp"
#include "slot/arranging_rules.hpp"
#include "slot/machine.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_services.hpp"
#include "spin/machine_screen.hpp"
#include "spin/playable_machine.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"

namespace slots {

namespace {

// The values index icons_ and rewardTexts_, which are filled in the order of kRewardNames, so the
// enum and the names must stay in step.
enum Reward { CoinReward = 0, ScratchReward = 1, PlinkoReward = 2, StampReward = 3 };
constexpr const char* kRewardNames[] = {"coin", "scratch", "plinko", "stamp"};

}  // namespace

// Remembers where the node stands in the template, since each flight starts again from there, and
// hides it until the first one.
MiniSlotFlyingSymbol::MiniSlotFlyingSymbol(Node& node, float targetScale)
    : node_(node), targetScale_(targetScale), initScale_(node.scale()), initPosition_(node.position()) {
    node_.setVisible(false);
}

void MiniSlotFlyingSymbol::fly(Node& icon, double seconds, std::function<void()> arrived) {
    auto* picture = dynamic_cast<Panel*>(&node_);
    // The symbol takes on the icon's look only when both are panels; otherwise it flies with the
    // look it has.
    if (const auto* look = dynamic_cast<const Panel*>(&icon); picture != nullptr && look != nullptr) {
        picture->setFill(look->fill());
    }
    node_.setScale(initScale_);
    node_.setPosition(initPosition_);
    node_.setVisible(true);
    // The icon sits elsewhere in the tree: its place is brought into the symbol's parent's space.
    Vec2 target = icon.position();
    // Goes through world space because the two parents differ. With unscaled parents at x 100 and
    // x 300, an icon at x 20 is at 120 in the world, so the target is -180; using 20 directly
    // would miss the icon.
    if (icon.parent() != nullptr && node_.parent() != nullptr) {
        target = node_.parent()->toLocal(icon.parent()->toWorld(icon.position()));
    }
    Node* node = &node_;
    tweens().to(owner_, initPosition_, target, seconds, Ease::Linear, [node](Vec2 p) { node->setPosition(p); });
    // Both tweens last equally long, and only this one carries the callback, so `arrived` runs
    // once per flight.
    tweens()
        .to(owner_, initScale_, Vec2{targetScale_, targetScale_}, seconds, Ease::Linear,
            [node](Vec2 s) { node->setScale(s); })
        .onComplete([node, done = std::move(arrived)] {
            node->setVisible(false);
            if (done) done();
        });
}

MiniSlotMachineHandle::MiniSlotMachineHandle(Node& node, Vec2 pulledPosition, float pulledRotation)
    : node_(node),
      pulledPosition_(pulledPosition),
      pulledRotation_(pulledRotation),
      initPosition_(node.position()),
      initRotation_(node.rotation()) {}

// Kills a pull still under way and puts the handle back at rest first, so quick spins do not leave
// two tweens moving it. Two yoyo passes take it out and back, 2 * kPull seconds in all.
void MiniSlotMachineHandle::pull() {
    move_.kill();
    turn_.kill();
    node_.setPosition(initPosition_);
    node_.setRotation(initRotation_);
    Node* node = &node_;
    move_ = tweens()
                .to(owner_, initPosition_, pulledPosition_, kPull, Ease::OutQuart, [node](Vec2 p) { node->setPosition(p); })
                .loops(2, LoopType::Yoyo);
    turn_ = tweens()
                .to(owner_, initRotation_, pulledRotation_, kPull, Ease::OutQuart, [node](float r) { node->setRotation(r); })
                .loops(2, LoopType::Yoyo);
}

MiniSlotController::MiniSlotController(MiniSlotHooks hooks) : Node("lucky_spin_scene"), hooks_(std::move(hooks)) {
    setAnchor({0, 0});
    setSize(Stage::kDesignSize);

    SpinServices services;
    // The mark's index counts the prize points from 0, while the Reward values for the same prizes
    // start at 1 because coins come first. Other event names are ignored.
    services.raiseLineEvent = [this](const std::string& event) {
        if (event == "onWinScratch") {
            onWinScratch();
            markWonPrize(0);
        } else if (event == "onWinPlinko") {
            onWinPlinko();
            markWonPrize(1);
        } else if (event == "onWinStamp") {
            onWinStamp();
            markWonPrize(2);
        }
    };
    auto screen = std::make_unique<MachineScreen>(kMachine, [this] {
        // Without a known previous scene the visit returns to the lobby. A leaveTo hook, when
        // given, replaces the scene transition.
        const std::string to = previousScene.empty() ? std::string(kSceneLobby) : previousScene;
        if (hooks_.leaveTo) {
            hooks_.leaveTo(to);
        } else {
            SceneHelper::performSceneTransition(to, 0.5, 0.5, 0.3);
        }
    }, std::move(services));
    // An early return here or below leaves built_ and listening_ unset, so update() never starts
    // the visit and finishVisit() has nothing to undo.
    if (!screen->ready()) return;
    screen_ = &addChild(std::move(screen));

    auto content = loadTemplate(kTemplate);
    if (!content) return;
    Node& ui = addChild(std::move(content));
    TemplateBinder binder(ui, kTemplate);
    textSpinLeft_ = binder.bind<Text>("spin_left");
    for (const char* name : kRewardNames) {
        icons_.push_back(binder.bind<Node>(std::string("rewards/") + name + "/icon"));
        rewardTexts_.push_back(binder.bind<Text>(std::string("rewards/") + name + "/text"));
    }
    coinText_ = rewardTexts_[CoinReward];
    spinOrOut_ = binder.bind<ItemNode>("spin_or_out");
    fxMark_ = binder.bind<Node>("fx_mark");
    if (Node* points = binder.bind<Node>("prize_points")) {
        for (const auto& p : points->children()) listPrizePoint_.push_back(p.get());
    }
    if (Node* flying = binder.bind<Node>("flying")) {
        for (const auto& f : flying->children()) listFlyingSymbol_.push_back(std::make_unique<MiniSlotFlyingSymbol>(*f, 0.6f));
    }
    if (Node* handle = binder.bind<Node>("handle")) {
        machineHandle_ = std::make_unique<MiniSlotMachineHandle>(
            *handle, handle->position() + Vec2{0, 140}, handle->rotation() + 25.0f);
    }
    // From here on the bound nodes are used without null checks, so the build must not go past a
    // failed binding.
    if (!binder.ok()) return;

    // The visit's rewards sit where a regular machine shows the cash balances, the piggy bank and the
    // gift box; the free machine has none of them.
    for (const char* piece : {"machine/cash_rdm", "machine/piggy_bank_slot", "machine/gift_box_slot"}) {
        if (Node* node = screen_->findPath(piece)) node->setVisible(false);
    }
    // The out-of-spins look sits over the machine's own spin button.
    if (Node* spin = screen_->findPath("machine/panel/spin_slot/spin")) {
        // The button and the out-of-spins look have different parents, so the button's world
        // rectangle is turned into the template's space for the position.
        const Rect r = spin->worldBounds();
        spinOrOut_->setPosition(ui.toLocal(r.center()));
        if (Node* out = spinOrOut_->negative()) out->setSize({r.w, r.h});
    }
    const int left = TimedRewardHelper::getRewardSnapshot(TimedRewardId::LuckySpin).rewardCount;
    textSpinLeft_->setText(text::format(kSpinLeftFormat, left));
    spinOrOut_->show(left > 0);
    coinText_->setText(text::format("{0:#,##0}", 0));
    for (int r : {ScratchReward, PlinkoReward, StampReward}) rewardTexts_[static_cast<std::size_t>(r)]->setText(text::format(kRewardFormat, 0));
    fxMark_->setVisible(false);

    if (SlotController* controller = screen_->controller()) {
        spinLink_ = controller->startSpinEvent.connect([this] { onClickButtonSpin(); });
        // Whatever a spin won, the next one is steered anew: a steered spin that wins keys rather
        // than coins must not repeat itself, nor a free draw that won nothing stay unsteered.
        spinEndLink_ = controller->endWinCalcEvent.connect([this](bool) { arrangeNextSpin(); });
    }
    coinLink_ = GameEvents::winCoinsEvent().connect([this](const std::string&, int coins) { onWinCoins(coins); });
    // Set only once the links exist, as finishVisit() relies on it before disconnecting them.
    listening_ = true;
    built_ = true;
}

MiniSlotController::~MiniSlotController() {
    finishVisit();
}

Text* MiniSlotController::rewardText(int reward) const {
    if (reward < 0 || reward >= static_cast<int>(rewardTexts_.size())) return nullptr;
    return rewardTexts_[static_cast<std::size_t>(reward)];
}

// Starts the visit on the first frame after a complete build, and only once.
void MiniSlotController::update(float dt) {
    Node::update(dt);
    if (built_ && !started_) {
        started_ = true;
        start();
    }
}

void MiniSlotController::start() {
    arrangeNextSpin();
    scheduleFirstTutorial(TutorialFlags::kLuckySpin, *this, kTutorialLuckySpin, kTutorialDelay);
}

std::optional<std::vector<int>> MiniSlotController::arrangeSpin(const Machine& machine, Random& random) {
    return steerLuckySpin(machine, random);
}

// Called before the first spin and after each win calculation. The result is handed over even when
// it holds no stops, so it replaces the previous arrangement either way.
void MiniSlotController::arrangeNextSpin() {
    SlotController* controller = screen_ != nullptr ? screen_->controller() : nullptr;
    if (controller == nullptr) return;
    arrangement_ = arrangeSpin(controller->machine(), gameRandom());
    controller->setForcedStops(arrangement_);
}

void MiniSlotController::onClickButtonSpin() {
    if (machineHandle_) machineHandle_->pull();
    const int left = TimedRewardHelper::countToNextReward(TimedRewardId::LuckySpin).rewardCount;
    textSpinLeft_->setText(text::format(kSpinLeftFormat, left));
    spinOrOut_->show(left > 0);
    fxMark_->setVisible(false);
    // An auto run would go on past the day's last spin: a tap on the spin button ends it, as the
    // player's own tap would.
    if (left == 0 && screen_ != nullptr && screen_->controls() != nullptr && screen_->controls()->isAutoMode()) {
        SpinButtonBehavior& spin = screen_->machine()->spinButton();
        spin.pointerDown();
        spin.pointerUp();
    }
}

// Counts up from the previous total, not from the number on screen: after 100, a win of 50 runs
// from 100 to 150 even if the first count was cut short. The tween works in floats, which cannot
// hold every large whole number, so the exact total is written at the end.
void MiniSlotController::onWinCoins(std::int64_t coins) {
    const std::int64_t from = winCoinCount_;
    winCoinCount_ += coins;
    coinCount_.kill();
    Text* text = coinText_;
    coinCount_ = tweens()
                     .to(owner_, static_cast<float>(from), static_cast<float>(winCoinCount_), kCoinCount, Ease::Linear,
                         [text](float v) { text->setText(text::format("{0:#,##0}", static_cast<std::int64_t>(v))); })
                     .onComplete([text, total = winCoinCount_] { text->setText(text::format("{0:#,##0}", total)); });
}

// The keys are granted at once, but the text changes only when the symbols land. `counter` is held
// by reference and read at that moment, so it must be a member that outlives the flight; with two
// wins close together, the first landing already shows the newer total.
void MiniSlotController::keyWin(int& counter, int amount, int icon) {
    counter += amount;
    switch (icon) {
        case ScratchReward: MiniGameHelper::updateScratchKeys(amount); break;
        case PlinkoReward: MiniGameHelper::updatePlinkoKeys(amount); break;
        case StampReward: MiniGameHelper::updateStampKeys(amount); break;
        default: break;
    }
    Text* text = rewardTexts_[static_cast<std::size_t>(icon)];
    flySymbols(*icons_[static_cast<std::size_t>(icon)], [text, &counter] { text->setText(text::format(kRewardFormat, counter)); });
}

void MiniSlotController::onWinScratch() {
    keyWin(winScratchCount_, kScratchReward, ScratchReward);
}
void MiniSlotController::onWinPlinko() {
    keyWin(winPlinkoCount_, kPlinkoReward, PlinkoReward);
}
void MiniSlotController::onWinStamp() {
    keyWin(winStampCount_, kStampReward, StampReward);
}

// After a short wait, sends all the symbols to the icon together.
void MiniSlotController::flySymbols(Node& icon, std::function<void()> onComplete) {
    scheduler().after(owner_, kFlyWait, [this, &icon, done = std::move(onComplete)] {
        if (SoundManager* sound = SoundManager::instance()) sound->playShardCollect();
        // With no symbols in the template, the callback still runs, so the reward text is updated
        // all the same.
        if (listFlyingSymbol_.empty()) {
            if (done) done();
            return;
        }
        for (std::size_t k = 0; k < listFlyingSymbol_.size(); ++k) {
            // Only the last symbol carries `done`, or it would run once per symbol. With three
            // symbols that is k = 2.
            const bool last = k + 1 == listFlyingSymbol_.size();
            listFlyingSymbol_[k]->fly(icon, kFly, last ? done : std::function<void()>{});
        }
    });
}

void MiniSlotController::markWonPrize(int index) {
    if (index < 0 || index >= static_cast<int>(listPrizePoint_.size())) return;
    const Vec2 at = listPrizePoint_[static_cast<std::size_t>(index)]->position();
    // Takes only the height from the prize point; the mark keeps its own column.
    fxMark_->setPosition({fxMark_->position().x, at.y});
    fxMark_->setVisible(true);
    fxMark_->setOpacity(0);
    Node* mark = fxMark_;
    // Four yoyo passes of 0.25 s give two blinks in one second and end at opacity 0, so the mark
    // fades out by itself.
    tweens().to(owner_, 0.0f, 1.0f, 0.25, Ease::OutQuad, [mark](float o) { mark->setOpacity(o); }).loops(4, LoopType::Yoyo);
}

void MiniSlotController::onClickButtonLobby() {
    if (screen_ != nullptr) {
        screen_->leave();
    } else if (hooks_.leaveTo) {
        hooks_.leaveTo(previousScene.empty() ? std::string(kSceneLobby) : previousScene);
    }
}

// May be called before the destructor, which calls it again; finished_ makes the second call do
// nothing. From the destructor the screen can still be reached, because child nodes belong to the
// Node base, which is destroyed later.
void MiniSlotController::finishVisit() {
    if (finished_ || !listening_) return;
    finished_ = true;
    GameEvents::winCoinsEvent().disconnect(coinLink_);
    if (SlotController* controller = screen_ != nullptr ? screen_->controller() : nullptr) {
        controller->startSpinEvent.disconnect(spinLink_);
        controller->endWinCalcEvent.disconnect(spinEndLink_);
    }
    // Each coin win reached the balance when the mini machine paid it; the widgets only catch up.
    InstanceStack<UICoinDirector>::refreshAll();
    EventManager::triggerEvent(NotificationCountChangedEvent{});
}

void registerLuckySpinScene() {
    scenes().add(kSceneLuckySpin, []() -> std::unique_ptr<Node> {
        auto scene = std::make_unique<MiniSlotController>();
        // A scene that could not be built is dropped here, and the registry gets null in its
        // place.
        if (!scene->ready()) return nullptr;
        return scene;
    });
}

}  // namespace slots
