/*
 * Runs small scenes through PhysicsWorld with a gravity of 1000 units per second squared. A ball
 * hangs where it was added until release, after which advance moves it and reports touches to the
 * contact listener. Solid floors, trigger areas, removal from inside the listener and independence
 * from the frame length are each tried.
 */
#include "platform/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace slots {
namespace {

TEST(PhysicsWorld, ACarriedBallWaitsAndAReleasedOneFallsOntoTheFloor) {
    PhysicsWorld world({0, 1000});
    const BodyId floor = world.addStaticBox({0, 500}, {400, 10}, "Floor");
    const BodyId ball = world.addBall({0, 0}, 20, "Player", {1, 0.2f, 0});
    std::vector<PhysicsContact> contacts;
    world.setContactListener([&](const PhysicsContact& c) { contacts.push_back(c); });

    world.advance(1.0);
    EXPECT_FALSE(world.falling(ball));
    EXPECT_FLOAT_EQ(world.position(ball).y, 0);

    world.release(ball);
    // Three seconds of frames: falling 470 units takes about 0.97 s, and the rest is for bouncing
    // and settling.
    for (int i = 0; i < 180; ++i) world.advance(1.0 / 60.0);
    // Box sizes are half extents, so the floor's top is at 500 - 10 = 490 and a ball of radius 20
    // rests with its centre at 470.
    EXPECT_NEAR(world.position(ball).y, 500 - 10 - 20, 1.5f) << "at rest on the floor, y grows downward";
    ASSERT_FALSE(contacts.empty());
    EXPECT_FALSE(contacts.front().sensor);
    // Which body is a and which is b is left open, so both orders pass.
    EXPECT_TRUE((contacts.front().a == ball && contacts.front().b == floor) ||
                (contacts.front().a == floor && contacts.front().b == ball));
}

TEST(PhysicsWorld, TriggerAreasReportEntryOnceAndDoNotStopTheBall) {
    PhysicsWorld world({0, 1000});
    const BodyId area = world.addTriggerBox({0, 200}, {100, 20}, "Cell");
    const BodyId ball = world.addBall({0, 0}, 10, "Player");
    int entries = 0;
    world.setContactListener([&](const PhysicsContact& c) {
        EXPECT_TRUE(c.sensor);
        EXPECT_TRUE(c.a == area || c.b == area);
        ++entries;
    });
    world.release(ball);
    for (int i = 0; i < 60; ++i) world.advance(1.0 / 60.0);
    // The ball overlaps the area from y 170 to 230, which lasts about six steps, yet it counts as
    // one entry.
    EXPECT_EQ(entries, 1);
    EXPECT_GT(world.position(ball).y, 300);
}

TEST(PhysicsWorld, ListenersMayRemoveBodiesAndStepsAreFixed) {
    PhysicsWorld world({0, 1000});
    world.addTriggerBox({0, 100}, {100, 20}, "Cell");
    const BodyId ball = world.addBall({0, 0}, 10, "Player");
    // The removal happens while advance is still running, and the remaining frames then run with
    // the ball gone and its id stale.
    world.setContactListener([&](const PhysicsContact&) { world.remove(ball); });
    world.release(ball);
    for (int i = 0; i < 60; ++i) world.advance(1.0 / 60.0);
    EXPECT_FALSE(world.exists(ball));
    EXPECT_EQ(world.bodyCount(), 1u);

    // Frame lengths do not change the motion: the steps are the same 1/60 s either way.
    auto fall = [](const std::vector<double>& frames) {
        PhysicsWorld w({0, 1000});
        // The peg sits 3 units off the ball's line, so the ball glances off and even a small
        // difference in stepping would change where it ends.
        w.addStaticCircle({3, 300}, 15, "Peg");
        const BodyId b = w.addBall({0, 0}, 10, "Player");
        w.release(b);
        for (double dt : frames) w.advance(dt);
        return w.position(b);
    };
    const Vec2 even = fall(std::vector<double>(120, 1.0 / 60.0));
    const Vec2 uneven = fall(std::vector<double>(60, 1.0 / 30.0));
    EXPECT_EQ(even, uneven);
}

}  // namespace
}  // namespace slots
