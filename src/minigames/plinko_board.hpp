#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/physics/physics_world.hpp"

namespace slots {

// The plinko field in board units: x from -600 to 600, the holder at y = 0, rows of pegs below it
// and the prize cells along the bottom. Balls are carried by the holder until dropped; the board
// reports every peg a falling ball touches and the cell it falls into.
class PlinkoBoard {
  public:
    static constexpr int kCells = 9;
    static constexpr int kRows = 8;
    static constexpr float kHalfWidth = 600;
    static constexpr float kBallRadius = 24;
    static constexpr float kPegRadius = 10;
    static constexpr float kFirstRowY = 150;
    static constexpr float kRowGap = 82;
    static constexpr float kCellTop = 800;
    static constexpr float kCellBottom = 920;
    static constexpr float kGravity = 1800;  // units per second squared
    static constexpr const char* kBallTag = "Player";
    static constexpr const char* kPegTag = "Respawn";
    static constexpr float kStillSpeed = 8;
    static constexpr double kStillSeconds = 0.4;
    static constexpr float kNudgeSpeed = 90;

    PlinkoBoard();

    [[nodiscard]] const std::vector<Vec2>& pegs() const { return pegs_; }
    [[nodiscard]] float cellCenterX(int cell) const;
    [[nodiscard]] static float cellWidth() { return 2 * kHalfWidth / kCells; }

    BodyId spawnBall(Vec2 at);
    void release(BodyId ball, Vec2 velocity = {0, 0});
    void removeBall(BodyId ball);
    void removeAllBalls();
    [[nodiscard]] const std::vector<BodyId>& balls() const { return balls_; }
    [[nodiscard]] Vec2 ballPosition(BodyId ball) const { return world_.position(ball); }
    [[nodiscard]] bool falling(BodyId ball) const { return world_.falling(ball); }

    // `carry` runs before every physics step (the waiting ball follows the holder there).
    void advance(double dt, const std::function<void()>& carry = {});
    void carryTo(BodyId ball, Vec2 at) { world_.setPosition(ball, at); }

    std::function<void(BodyId ball)> onPegHit;
    std::function<void(BodyId ball, int cell)> onCellEnter;

  private:
    void onContact(const PhysicsContact& contact);

    PhysicsWorld world_;
    std::vector<Vec2> pegs_;
    std::vector<BodyId> cellAreas_;
    std::vector<BodyId> balls_;
    std::map<BodyId, double> stillFor_;
};

}  // namespace slots
