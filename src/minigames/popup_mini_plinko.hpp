#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "minigames/plinko_board.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "shell/popup.hpp"

namespace slots {

class PlinkoBallTrail;
class Text;

// One prize cell along the bottom of the board.
struct PlinkoRewardCell {
    std::int64_t coins = 0;  // coins, or the PayPal (-1) or Amazon (-2) code
    Node* root = nullptr;
    Text* text = nullptr;
    Node* iconPP = nullptr;
    Node* iconAM = nullptr;
    Node* flash = nullptr;

    void setReward(std::int64_t code);
};

// Plinko: the holder patrols above the pegs, each tap drops one ball, every peg hit adds a small
// bonus and the cell the ball falls into pays coins or cash. Take pays the coins and uses up the
// balls dropped; Try again starts over with nothing used and nothing paid.
class PopupMiniPlinko : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupMiniPlinko";
    static constexpr const char* kTutorialKey = "tutorial_plinko";
    static constexpr int kPayPalRewardId = -1;
    static constexpr int kAmazonRewardId = -2;
    static constexpr float kPatrolX = 545;
    static constexpr float kPatrolSpeed = 200;
    static constexpr float kRotorCloseRotation = -10;
    static constexpr float kRotorOpenRotation = 80;
    static constexpr double kFlapLeg = 0.4;
    static constexpr double kCellWinFade = 0.5;
    static constexpr float kCellWinRise = 200;
    static constexpr const char* kWaitForTheBall = "Wait until the ball lands";

    static const std::vector<std::int64_t>& listRewardAmount();
    // Cell prize codes: distinct table amounts, and with cash on two PayPal cells and one Amazon cell.
    [[nodiscard]] static std::vector<std::int64_t> drawCellCodes(int cells, bool cashOn,
                                                                 Random& random = gameRandom());

    explicit PopupMiniPlinko(std::string name = {});
    ~PopupMiniPlinko() override;

    [[nodiscard]] static PopupMiniPlinko* instance();

    // A new game with the balls owned now; called each time the popup is shown.
    void onShown();
    void setupNewPlinko();

    void onTouchToReleaseBall();
    void onClickButtonTake();
    void onClickButtonTryAgain();

    [[nodiscard]] int initBallCount() const { return initBallCount_; }
    [[nodiscard]] int ballLeft() const { return ballLeft_; }
    [[nodiscard]] std::int64_t totalWin() const { return totalWin_; }
    [[nodiscard]] bool isReleasingBall() const { return isReleasingBall_; }
    [[nodiscard]] const std::vector<PlinkoRewardCell>& listRewardCell() const { return listRewardCell_; }
    [[nodiscard]] PlinkoBoard& board() { return *board_; }
    [[nodiscard]] float holderX() const { return holderX_; }
    [[nodiscard]] Text& ballLeftText() const { return *textBallLeft_; }
    [[nodiscard]] Text& totalText() const { return *textTotal_; }
    [[nodiscard]] bool ballInFlight() const;
    // Cells balls fell into this game, in order.
    [[nodiscard]] const std::vector<int>& landings() const { return landings_; }
    // The trails of the balls on the board (the one in the holder's is off).
    [[nodiscard]] const std::map<BodyId, PlinkoBallTrail*>& trails() const { return trails_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

  private:
    void frame(double dt);
    void spawnBall();
    void onPegHit(BodyId ball);
    void onCellEnter(BodyId ball, int cell);
    void floatText(Vec2 at, const std::string& text, float rise, double duration);
    void cellWinText(Vec2 at, const std::string& value);
    void setTotal(std::int64_t shown);
    void syncBalls();

    std::unique_ptr<PlinkoBoard> board_;
    std::vector<PlinkoRewardCell> listRewardCell_;
    std::map<BodyId, Node*> ballNodes_;
    std::map<BodyId, PlinkoBallTrail*> trails_;
    std::map<BodyId, int> collideCount_;
    std::vector<int> landings_;
    int initBallCount_ = 0;
    int ballLeft_ = 0;
    std::int64_t totalWin_ = 0;
    std::int64_t payOnClose_ = -1;
    bool isReleasingBall_ = false;
    BodyId currentBall_ = 0;
    float holderX_ = 0;
    float patrolDir_ = -1;
    double patrolDelay_ = 0;
    bool patrolling_ = false;
    TaskId frameTask_ = 0;

    Node* boardNode_ = nullptr;
    Node* holder_ = nullptr;
    Node* flapLeft_ = nullptr;
    Node* flapRight_ = nullptr;
    Node* ballLayer_ = nullptr;
    Text* textBallLeft_ = nullptr;
    Text* textTotal_ = nullptr;
    Text* textSingleWin_ = nullptr;
    Owner gameOwner_;
    Owner popupOwner_;
};

// Opens plinko on the global overlay; null when it cannot be shown.
PopupMiniPlinko* showPopupMiniPlinko();

}  // namespace slots
