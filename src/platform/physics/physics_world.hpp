#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/vec2.hpp"

namespace slots {

// Identifies one body of a PhysicsWorld; 0 is never a body.
using BodyId = std::uint32_t;

// A body touched another: a solid contact, or a body entering a trigger area (`sensor` is the area).
struct PhysicsContact {
    BodyId a = 0;
    BodyId b = 0;
    bool sensor = false;
};

// How bouncy and slippery a shape is.
struct PhysicsMaterial {
    float density = 1.0f;
    float friction = 0.2f;
    float restitution = 0.4f;
};

// A small 2D physics world in design units (y grows downward, like the screen). Static shapes, balls
// that are either carried (kinematic, placed by hand) or falling (dynamic, under gravity), and
// trigger areas that report what enters them. Time advances in fixed steps, so the same inputs give
// the same motion on every run; contacts are reported after the step that made them, when bodies may
// be removed safely.
class PhysicsWorld {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerAdvance = 8;

    // `gravity` in design units per second squared; `unitsPerMeter` sets the scale of the simulation.
    explicit PhysicsWorld(Vec2 gravity, float unitsPerMeter = 100.0f);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId addStaticCircle(Vec2 center, float radius, std::string tag, PhysicsMaterial material = {});
    BodyId addStaticBox(Vec2 center, Vec2 halfSize, std::string tag, PhysicsMaterial material = {});
    BodyId addTriggerBox(Vec2 center, Vec2 halfSize, std::string tag);
    // A ball starts carried: it stays where it is put until released.
    BodyId addBall(Vec2 center, float radius, std::string tag, PhysicsMaterial material = {});

    void release(BodyId ball, Vec2 velocity = {0, 0});
    void setPosition(BodyId body, Vec2 center);
    void stop(BodyId body);
    void remove(BodyId body);
    [[nodiscard]] bool exists(BodyId body) const;
    [[nodiscard]] Vec2 position(BodyId body) const;
    [[nodiscard]] Vec2 velocity(BodyId body) const;
    [[nodiscard]] bool falling(BodyId body) const;
    [[nodiscard]] const std::string& tag(BodyId body) const;
    [[nodiscard]] std::size_t bodyCount() const;

    // Runs as many fixed steps as `dt` covers (carrying the remainder), at most kMaxStepsPerAdvance.
    // `beforeStep` runs before each step (carried balls follow their holder there).
    void advance(double dt, const std::function<void()>& beforeStep = {});
    void setContactListener(std::function<void(const PhysicsContact&)> listener) {
        listener_ = std::move(listener);
    }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<void(const PhysicsContact&)> listener_;
    double carry_ = 0;
};

}  // namespace slots
