/*
 * Runs a plinko round inside a popup: a holder sweeps above the pegs, a tap lets its ball go, and
 * the cell it falls into pays coins or cash. The board simulates the balls and reports peg hits
 * and cell entries through two callbacks, while maps keyed by body id tie each ball to its sprite,
 * trail and hit count. onShown reads the ball supply, starts the frame task and calls
 * setupNewPlinko, which resets the round. Work belonging to one round hangs on gameOwner_ and ends
 * with it; the frame task and cash payouts hang on popupOwner_ and outlast a restart. Coins wait
 * in payOnClose_ until the popup has closed.
 */
#include "minigames/popup_mini_plinko.hpp"

#include "ads/analytic_helper.hpp"
#include "minigames/mini_game_helper.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_coin_reward.hpp"
#include "progress/sound_manager.hpp"
#include "progress/vibration.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/list_algorithms.hpp"
#include "shell/event_manager.hpp"
#include "shell/text_conversions.hpp"
#include "minigames/plinko_ball_trail.hpp"
#include "shell/composite_format.hpp"
#include "shell/tutorial_director.hpp"

namespace slots {

namespace {

// The popup constructed last. The destructor clears it only if it still points to the popup being
// destroyed, so an older one going away cannot wipe out a newer one.
PopupMiniPlinko* liveInstance = nullptr;

}  // namespace

// Zero or more is a coin amount, a negative code picks a cash icon. Every part is set on each call
// because the cells are reused from round to round: -2 hides the text and the PayPal icon and
// shows the Amazon one.
void PlinkoRewardCell::setReward(std::int64_t code) {
    coins = code;
    text->setVisible(code >= 0);
    if (code >= 0) text->setText(TextConversions::formatCurrencyAmount(code, "#,##0.##"));
    iconPP->setVisible(code == PopupMiniPlinko::kPayPalRewardId);
    iconAM->setVisible(code == PopupMiniPlinko::kAmazonRewardId);
}

// Ten different amounts, so a draw without repeats can fill at most ten coin cells.
const std::vector<std::int64_t>& PopupMiniPlinko::listRewardAmount() {
    static const std::vector<std::int64_t> amounts = {10000,  20000,  40000,  60000,  80000,
                                                      100000, 120000, 150000, 180000, 200000};
    return amounts;
}

// The sample decides which prizes are in play, and taking them out one by one at random decides
// where they go. With cash on, three places are kept back: nine cells get six amounts plus -1, -1
// and -2. In that case cells must be at least 3, or the sample size would be negative.
std::vector<std::int64_t> PopupMiniPlinko::drawCellCodes(int cells, bool cashOn, Random& random) {
    std::vector<std::int64_t> left =
        ListAlgorithms::sample(listRewardAmount(), cashOn ? cells - 3 : cells, random);
    if (cashOn) {
        left.push_back(kPayPalRewardId);
        left.push_back(kPayPalRewardId);
        left.push_back(kAmazonRewardId);
    }
    std::vector<std::int64_t> codes;
    for (int i = 0; i < cells; ++i) codes.push_back(ListAlgorithms::takeOne(left, random));
    return codes;
}

PopupMiniPlinko::PopupMiniPlinko(std::string name)
    : Popup(std::move(name)), board_(std::make_unique<PlinkoBoard>()) {
    liveInstance = this;
    // Both callbacks capture this unguarded, which holds because the popup owns the board.
    board_->onPegHit = [this](BodyId ball) { onPegHit(ball); };
    board_->onCellEnter = [this](BodyId ball, int cell) { onCellEnter(ball, cell); };
}

PopupMiniPlinko::~PopupMiniPlinko() {
    if (liveInstance == this) liveInstance = nullptr;
}

PopupMiniPlinko* PopupMiniPlinko::instance() {
    return liveInstance;
}

// Every path is looked up before the single ok() check, and no bound node is used until it has
// passed. Pegs and cells are then built from the board's own geometry instead of the template, so
// what is drawn matches what the balls collide with.
bool PopupMiniPlinko::bind(TemplateBinder& binder) {
    boardNode_ = binder.bind("window/board");
    holder_ = binder.bind("window/board/holder");
    flapLeft_ = binder.bind("window/board/holder/flap_left");
    flapRight_ = binder.bind("window/board/holder/flap_right");
    ballLayer_ = binder.bind("window/board/balls");
    auto* touch = binder.bind<Button>("window/board_touch");
    textBallLeft_ = binder.bind<Text>("window/ball_left");
    textTotal_ = binder.bind<Text>("window/total");
    textSingleWin_ = binder.bind<Text>("window/single_win");
    auto* take = binder.bind<Button>("window/button_take");
    auto* again = binder.bind<Button>("window/button_try_again");
    auto* buttonClose = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    touch->setPressedScale(1.0f);
    touch->setOnClick([this] { onTouchToReleaseBall(); });
    take->setOnClick([this] { onClickButtonTake(); });
    again->setOnClick([this] { onClickButtonTryAgain(); });
    buttonClose->setOnClick([this] { close(); });

    for (const Vec2& peg : board_->pegs()) {
        auto& node = boardNode_->emplaceChild<Image>("peg", "art/minigames/plinko_peg");
        node.setPosition(peg);
        node.setSize({PlinkoBoard::kPegRadius * 2, PlinkoBoard::kPegRadius * 2});
    }
    const float w = PlinkoBoard::cellWidth();
    const float cellHeight = PlinkoBoard::kCellBottom - PlinkoBoard::kCellTop;
    for (int i = 0; i < PlinkoBoard::kCells; ++i) {
        PlinkoRewardCell cell;
        auto& root = boardNode_->emplaceChild<Panel>(
            "cell" + std::to_string(i),
            Fill{Color::rgb(0x512DA8), Color::rgb(0x311B92), 10, 3, Color::rgb(0xFFD54F)});
        root.setPosition({board_->cellCenterX(i), (PlinkoBoard::kCellTop + PlinkoBoard::kCellBottom) / 2});
        // Drawn 8 units narrower than the board's cell, which leaves about 4 free on either side.
        root.setSize({w - 8, cellHeight});
        cell.root = &root;
        cell.flash = &root.emplaceChild<Panel>("flash", Fill{Color{255, 255, 255, 140}, std::nullopt, 10});
        cell.flash->setSize({w - 8, cellHeight});
        cell.flash->setVisible(false);
        cell.text = &root.emplaceChild<Text>("text", "", TextStyle{26, Color::rgb(0xFFFFFF), true});
        cell.text->setSize({w - 10, 40});
        cell.iconPP = &root.emplaceChild<Image>("icon_pp", currencyIcon(Currency::PayPal));
        cell.iconPP->setSize({64, 64});
        cell.iconAM = &root.emplaceChild<Image>("icon_am", currencyIcon(Currency::Amazon));
        cell.iconAM->setSize({64, 64});
        // The position in this list is the board's cell number; onCellEnter indexes by it.
        listRewardCell_.push_back(cell);
    }
    scheduleFirstTutorial(kTutorialKey, *this, "TutorialPlinko", 0.5);
    return true;
}

// payOnClose_ must be back at -1, since any value from 0 up blocks Take and Try again. Cancelling
// the old frame task keeps a repeated showing from running two of them, which would move the
// holder at double speed.
void PopupMiniPlinko::onShown() {
    payOnClose_ = -1;
    // Read once per showing. Try again reuses this number, so balls gained meanwhile count from
    // the next showing.
    initBallCount_ = MiniGameHelper::plinkoKeys();
    scheduler().cancel(frameTask_);
    frameTask_ = scheduler().eachFrame(popupOwner_, [this](double dt) { frame(dt); });
    setupNewPlinko();
}

// Ends the previous round's timers and tweens before anything else, because they would go on
// changing the flaps, the total and the tap lock that are being reset here.
void PopupMiniPlinko::setupNewPlinko() {
    gameOwner_.endAll();
    ballLeft_ = initBallCount_;
    textBallLeft_->setText(text::format("BALL LEFT: {0}", ballLeft_));
    textSingleWin_->setVisible(false);
    totalWin_ = 0;
    setTotal(0);
    landings_.clear();

    const std::vector<std::int64_t> codes = drawCellCodes(PlinkoBoard::kCells, RedeemHelper::isRdmEnabled());
    for (std::size_t i = 0; i < listRewardCell_.size(); ++i) {
        listRewardCell_[i].setReward(codes[i]);
        listRewardCell_[i].flash->setVisible(false);
    }

    // Bodies, sprites, trails and hit counts have to go together: a map entry left behind would
    // point to a destroyed node, and syncBalls would use it on the next frame.
    board_->removeAllBalls();
    ballLayer_->destroyChildren();
    ballNodes_.clear();
    trails_.clear();
    collideCount_.clear();
    currentBall_ = 0;
    flapLeft_->setRotation(kRotorCloseRotation);
    flapRight_->setRotation(-kRotorCloseRotation);
    patrolling_ = false;
    holderX_ = 0;
    holder_->setPosition({0, 0});
    // Needs holderX_ already back at 0, as the ball is made at the holder's position.
    spawnBall();
    isReleasingBall_ = true;
    // Taps are ignored for the first half second, as long as patrolDelay_ keeps the holder still
    // before it sets off to the left.
    scheduler().after(gameOwner_, 0.5, [this] { isReleasingBall_ = false; });
    patrolDir_ = -1;
    patrolDelay_ = 0.5;
    patrolling_ = true;
}

// The ball is made but not let go: currentBall_ marks it as the one frame() carries along with the
// holder until a tap releases it.
void PopupMiniPlinko::spawnBall() {
    currentBall_ = board_->spawnBall({holderX_, 0});
    trails_[currentBall_] = &ballLayer_->emplaceChild<PlinkoBallTrail>(PlinkoBoard::kBallRadius);
    auto& node = ballLayer_->emplaceChild<Image>("ball", "art/minigames/plinko_ball");
    node.setSize({PlinkoBoard::kBallRadius * 2, PlinkoBoard::kBallRadius * 2});
    node.setPosition({holderX_, 0});
    ballNodes_[currentBall_] = &node;
    collideCount_[currentBall_] = 0;
}

// The ball waiting in the holder does not count, and landed balls have already been taken off the
// board by onCellEnter.
bool PopupMiniPlinko::ballInFlight() const {
    for (BodyId ball : board_->balls()) {
        if (board_->falling(ball)) return true;
    }
    return false;
}

// The holder moves first, then the board steps, then the sprites follow, so all three agree within
// a frame.
void PopupMiniPlinko::frame(double dt) {
    if (patrolling_) {
        if (patrolDelay_ > 0) {
            patrolDelay_ -= dt;
        } else {
            // At 200 units a second the sweep from -545 to 545 takes 5.45 s. Setting the holder
            // exactly on the edge when it turns keeps a long frame from leaving it outside the
            // range.
            holderX_ += patrolDir_ * kPatrolSpeed * static_cast<float>(dt);
            if (holderX_ <= -kPatrolX) {
                holderX_ = -kPatrolX;
                patrolDir_ = 1;
            } else if (holderX_ >= kPatrolX) {
                holderX_ = kPatrolX;
                patrolDir_ = -1;
            }
        }
        holder_->setPosition({holderX_, 0});
    }
    // The waiting ball is placed from within the board's own advance, at the holder position
    // worked out above. A currentBall_ of 0 means the holder is empty.
    board_->advance(dt, [this] {
        if (currentBall_ != 0) board_->carryTo(currentBall_, {holderX_, 0});
    });
    syncBalls();
}

// Asks the board for the position of each ball in ballNodes_, so an entry must not outlive its
// body; onCellEnter removes both in one call.
void PopupMiniPlinko::syncBalls() {
    for (auto& [ball, node] : ballNodes_) {
        const Vec2 at = board_->ballPosition(ball);
        node->setPosition(at);
        if (auto trail = trails_.find(ball); trail != trails_.end()) trail->second->follow(at);
    }
}

// Changes the label only. totalWin_ is kept apart because the count-up after a landing shows
// amounts that lag behind it.
void PopupMiniPlinko::setTotal(std::int64_t shown) {
    textTotal_->setText(text::format("{0:#,##0}", shown));
}

// The ball counts as used at the tap, not at the landing. The flaps turn from -10 to 70 degrees
// and back, 0.4 s each way with the right one mirrored, and taps stay locked for another 0.1 s, so
// two drops are at least 0.9 s apart.
void PopupMiniPlinko::onTouchToReleaseBall() {
    if (isReleasingBall_) return;
    if (ballLeft_ <= 0) {
        if (CanvasGlobal* canvas = CanvasGlobal::instance()) canvas->showToast("No ball left", 1.5);
        return;
    }
    --ballLeft_;
    textBallLeft_->setText(text::format("BALL LEFT: {0}", ballLeft_));
    isReleasingBall_ = true;
    const auto flap = [this](float r) {
        flapLeft_->setRotation(r);
        flapRight_->setRotation(-r);
    };
    tweens()
        .to(gameOwner_, kRotorCloseRotation, kRotorCloseRotation + kRotorOpenRotation, kFlapLeg,
            Ease::Linear, flap)
        .loops(2, LoopType::Yoyo)
        .onComplete([this] {
            // The next ball appears once the flaps are shut. After the last one the holder stays
            // empty.
            if (ballLeft_ > 0) spawnBall();
            scheduler().after(gameOwner_, 0.1, [this] { isReleasingBall_ = false; });
        });
    if (currentBall_ != 0) {
        board_->release(currentBall_);
        if (auto trail = trails_.find(currentBall_); trail != trails_.end()) trail->second->setOn(true);
    }
    // From here frame() no longer carries the ball; otherwise it would be pulled back to the
    // holder while falling.
    currentBall_ = 0;
    AnalyticHelper::logEventDropBallPlinko();
}

// Fades in over 0.1 s, rises for the whole duration and fades out from duration - 0.4. With a
// duration of 1.0 the fade-out runs from 0.6 to 0.9 s. Below 0.5 the two fades would overlap.
void PopupMiniPlinko::floatText(Vec2 at, const std::string& value, float rise, double duration) {
    auto& label = boardNode_->emplaceChild<Text>("float", value, TextStyle{40, Color::rgb(0xFFD54F), true});
    label.setSize({300, 50});
    label.setPosition(at);
    label.setOpacity(0);
    // The label is destroyed when the fade-out ends, 0.1 s before the rise does, so the tweens
    // hold a handle and check it instead of keeping the label itself.
    const NodeHandle handle = label.handle();
    const auto opacity = [handle](float o) {
        if (Node* n = handle.get()) n->setOpacity(o);
    };
    tweens().to(gameOwner_, 0.0f, 1.0f, 0.1, Ease::Linear, opacity);
    tweens().to(gameOwner_, at, at - Vec2{0, rise}, duration, Ease::Linear, [handle](Vec2 p) {
        if (Node* n = handle.get()) n->setPosition(p);
    });
    tweens()
        .to(gameOwner_, 1.0f, 0.0f, 0.3, Ease::Linear, opacity)
        .delay(duration - 0.4)
        .onComplete([handle] {
            if (Node* n = handle.get()) n->destroy();
        });
}

void PopupMiniPlinko::cellWinText(Vec2 at, const std::string& value) {
    // A coin cell's prize rises 200 units in a second, fading in over half of it and out again.
    auto& label = boardNode_->emplaceChild<Text>("cell_win", value, TextStyle{48, Color::rgb(0xFFE27A), true});
    label.setSize({360, 60});
    label.setPosition(at);
    label.setOpacity(0);
    const NodeHandle handle = label.handle();
    tweens()
        .to(gameOwner_, 0.0f, 1.0f, kCellWinFade, Ease::OutQuart,
            [handle](float o) {
                if (Node* n = handle.get()) n->setOpacity(o);
            })
        .loops(2, LoopType::Yoyo);
    // Lasts as long as both fade legs together, so the label is destroyed just as it has become
    // invisible.
    tweens()
        .to(gameOwner_, at, at - Vec2{0, kCellWinRise}, 2 * kCellWinFade, Ease::Linear,
            [handle](Vec2 p) {
                if (Node* n = handle.get()) n->setPosition(p);
            })
        .onComplete([handle] {
            if (Node* n = handle.get()) n->destroy();
        });
}

// The bonus grows with each hit by the same ball: 100, then 200, then 300, so four pegs bring 1000
// in all. Every ball has its own count, set to 0 in spawnBall.
void PopupMiniPlinko::onPegHit(BodyId ball) {
    const int count = ++collideCount_[ball];
    const std::int64_t bonus = 100 * static_cast<std::int64_t>(count);
    totalWin_ += bonus;
    setTotal(totalWin_);
    floatText(board_->ballPosition(ball), text::format("+{0}", bonus), 100, 1.0);
    if (SoundManager* sound = SoundManager::instance()) sound->playPlinkoHit();
}

// Settles one ball: takes it off the board with everything kept for it, then pays by the sign of
// the cell's code. The cell keeps its prize, so a later ball in the same round can win it again.
void PopupMiniPlinko::onCellEnter(BodyId ball, int cell) {
    if (!board_->falling(ball)) return;
    PlinkoRewardCell& reward = listRewardCell_[static_cast<std::size_t>(cell)];
    landings_.push_back(cell);
    reward.flash->setVisible(true);
    scheduler().after(gameOwner_, 0.3, [flash = reward.flash] { flash->setVisible(false); });
    board_->removeBall(ball);
    collideCount_.erase(ball);
    if (auto it = ballNodes_.find(ball); it != ballNodes_.end()) {
        it->second->destroy();
        ballNodes_.erase(it);
    }
    if (auto trail = trails_.find(ball); trail != trails_.end()) {
        trail->second->destroy();
        trails_.erase(trail);
    }
    const std::int64_t code = reward.coins;
    if (code >= 0) {
        cellWinText(reward.root->position() - Vec2{0, 60}, text::format("+{0:#,##0}", code));
        // The prize is added at once and only the label takes 2 s to catch up: with 600 from pegs
        // and a cell of 40000 it runs from 600 to 40600, while the total to be paid is already
        // 40600.
        const std::int64_t from = totalWin_;
        totalWin_ += code;
        tweens().to(gameOwner_, static_cast<float>(from), static_cast<float>(totalWin_), 2.0, Ease::Linear,
                    [this](float v) { setTotal(static_cast<std::int64_t>(v)); });
    } else {
        // Cash leaves totalWin_ alone. Its payout is scheduled on popupOwner_, which neither a
        // restart nor the closing ends.
        const bool amazon = code == kAmazonRewardId;
        // Cash is granted even when the game is then discarded: it does not wait for Take.
        scheduler().after(popupOwner_, 0.5, [amazon] {
            RedeemCurrencyHelper::showCollectWithEvent(amazon ? Currency::Amazon : Currency::PayPal,
                                                       amazon ? "PlinkoAM" : "PlinkoPP", {});
        });
    }
    if (SoundManager* sound = SoundManager::instance()) sound->playCoinFlyIn();
    Vibration::impact(ImpactStyle::Heavy);
}

void PopupMiniPlinko::onClickButtonTake() {
    // Nothing dropped means nothing to pay; a supply of zero ends here too.
    if (ballLeft_ == initBallCount_) {
        if (CanvasGlobal* canvas = CanvasGlobal::instance())
            canvas->showToast("Tap the board to release the ball", 1.5);
        return;
    }
    if (payOnClose_ >= 0) return;
    // A ball still on its way would land after the coins were paid and be lost.
    if (ballInFlight()) {
        if (CanvasGlobal* canvas = CanvasGlobal::instance()) canvas->showToast(kWaitForTheBall, 1.5);
        return;
    }
    // The difference is negative, the number of balls dropped: 3 left of 5 gives -2.
    MiniGameHelper::updatePlinkoKeys(ballLeft_ - initBallCount_);
    // Must be set before close(), as onPopupAction pays from it once the popup is closed. Until
    // then it also turns away a second Take.
    payOnClose_ = totalWin_;
    close();
    EventManager::triggerEvent(NotificationCountChangedEvent{});
}

void PopupMiniPlinko::onClickButtonTryAgain() {
    // After Take the balls are already paid for and the popup is closing, so a restart is refused.
    if (payOnClose_ >= 0) return;
    setupNewPlinko();
}

// The frame task stops before the balls are cleared, as it works on both bodies and sprites.
// Closing without Take finds payOnClose_ at -1 and pays no coins.
void PopupMiniPlinko::onPopupAction(PopupAction action) {
    if (action != PopupAction::Closed) return;
    scheduler().cancel(frameTask_);
    frameTask_ = 0;
    gameOwner_.endAll();
    board_->removeAllBalls();
    ballLayer_->destroyChildren();
    ballNodes_.clear();
    trails_.clear();
    if (payOnClose_ >= 0) {
        const std::int64_t pay = payOnClose_;
        // Reset before the reward opens, so a further Closed action cannot pay the same coins
        // twice.
        payOnClose_ = -1;
        (void)showPopupCoinReward(pay);
    }
}

PopupMiniPlinko* showPopupMiniPlinko() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupMiniPlinko>();
    // Binding only builds the nodes; the round itself starts here.
    if (popup != nullptr) popup->onShown();
    return popup;
}

}  // namespace slots
