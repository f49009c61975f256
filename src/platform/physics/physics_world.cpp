/*
 * Wraps a Box2D world behind plain ids and design units. Lengths, velocities and gravity are
 * divided by `unitsPerMeter` on the way in, and positions and velocities are multiplied by it on
 * the way out. advance() turns frame time into fixed steps; contacts are queued while a step runs
 * and handed to the listener after it, provided both bodies still exist.
 */
#include "platform/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <map>

namespace slots {

struct PhysicsWorld::Impl : b2ContactListener {
    // Gravity of 980 units at a scale of 100 becomes 9.8 in the world. `world` is declared before
    // `unitsPerMeter` and so is built first, which is why the parameter is used here and not the
    // member.
    Impl(Vec2 gravity, float scale)
        : world(b2Vec2(gravity.x / scale, gravity.y / scale)), unitsPerMeter(scale) {
        world.SetContactListener(this);
    }

    struct Body {
        b2Body* body = nullptr;
        std::string tag;
    };

    // Called by Box2D in the middle of a step, when the world is locked, so it only records ids
    // and leaves the reporting to advance().
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        pending.push_back({static_cast<BodyId>(fa->GetBody()->GetUserData().pointer),
                           static_cast<BodyId>(fb->GetBody()->GetUserData().pointer),
                           fa->IsSensor() || fb->IsSensor()});
    }

    // A pure scale without offset or flip, so it serves positions and velocities alike.
    [[nodiscard]] b2Vec2 toWorld(Vec2 v) const { return {v.x / unitsPerMeter, v.y / unitsPerMeter}; }
    [[nodiscard]] Vec2 toDesign(b2Vec2 v) const { return {v.x * unitsPerMeter, v.y * unitsPerMeter}; }

    // Gives null for an unknown or removed id, which callers turn into a no-op or a default value.
    b2Body* find(BodyId id) const {
        const auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.body;
    }

    // Shared by all the add functions. CreateFixture clones the shape, so callers may pass a local
    // one. Ids count upward and removal does not free them for reuse.
    BodyId add(b2BodyType type, Vec2 center, const b2Shape& shape, std::string tag,
               const PhysicsMaterial& material, bool sensor) {
        const BodyId id = nextId++;
        b2BodyDef def;
        def.type = type;
        def.position = toWorld(center);
        // Asks for continuous collision on bodies that can move, so that a fast ball does not skip
        // through another moving body between two steps.
        def.bullet = type != b2_staticBody;
        // The way back from a Box2D body to its id, read in BeginContact.
        def.userData.pointer = id;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = material.density;
        fixture.friction = material.friction;
        fixture.restitution = material.restitution;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
        bodies[id] = {body, std::move(tag)};
        return id;
    }

    b2World world;
    float unitsPerMeter;
    std::map<BodyId, Body> bodies;  // ordered, so removals and walks do not depend on addresses
    std::vector<PhysicsContact> pending;
    BodyId nextId = 1;
};

// A scale of zero would divide by zero and a negative one would mirror the world, so both fall
// back to 100.
PhysicsWorld::PhysicsWorld(Vec2 gravity, float unitsPerMeter)
    : impl_(std::make_unique<Impl>(gravity, unitsPerMeter > 0 ? unitsPerMeter : 100.0f)) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::addStaticCircle(Vec2 center, float radius, std::string tag, PhysicsMaterial material) {
    b2CircleShape shape;
    shape.m_radius = radius / impl_->unitsPerMeter;
    return impl_->add(b2_staticBody, center, shape, std::move(tag), material, false);
}

BodyId PhysicsWorld::addStaticBox(Vec2 center, Vec2 halfSize, std::string tag, PhysicsMaterial material) {
    b2PolygonShape shape;
    shape.SetAsBox(halfSize.x / impl_->unitsPerMeter, halfSize.y / impl_->unitsPerMeter);
    return impl_->add(b2_staticBody, center, shape, std::move(tag), material, false);
}

// A static sensor: overlaps are reported but nothing is pushed back.
BodyId PhysicsWorld::addTriggerBox(Vec2 center, Vec2 halfSize, std::string tag) {
    b2PolygonShape shape;
    shape.SetAsBox(halfSize.x / impl_->unitsPerMeter, halfSize.y / impl_->unitsPerMeter);
    return impl_->add(b2_staticBody, center, shape, std::move(tag), {}, true);
}

// Box2D makes no contacts between two bodies that are both static or kinematic, so a carried ball
// sets off neither pegs nor triggers until it is released.
BodyId PhysicsWorld::addBall(Vec2 center, float radius, std::string tag, PhysicsMaterial material) {
    b2CircleShape shape;
    shape.m_radius = radius / impl_->unitsPerMeter;
    return impl_->add(b2_kinematicBody, center, shape, std::move(tag), material, false);
}

// Makes the body dynamic, so gravity acts on it and falling() becomes true. None of the other
// methods makes it kinematic again.
void PhysicsWorld::release(BodyId ball, Vec2 velocity) {
    if (b2Body* body = impl_->find(ball)) {
        body->SetType(b2_dynamicBody);
        body->SetAwake(true);
        body->SetLinearVelocity(impl_->toWorld(velocity));
    }
}

// Moves the body at once, keeping its angle and velocity.
void PhysicsWorld::setPosition(BodyId id, Vec2 center) {
    if (b2Body* body = impl_->find(id)) body->SetTransform(impl_->toWorld(center), body->GetAngle());
}

// Clears the motion but not the body type, so a falling ball picks up speed again at the next
// step.
void PhysicsWorld::stop(BodyId id) {
    if (b2Body* body = impl_->find(id)) {
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

// Contacts already queued for this id are filtered out in advance(). References returned by tag()
// for it become invalid.
void PhysicsWorld::remove(BodyId id) {
    const auto it = impl_->bodies.find(id);
    if (it == impl_->bodies.end()) return;
    impl_->world.DestroyBody(it->second.body);
    impl_->bodies.erase(it);
}

bool PhysicsWorld::exists(BodyId id) const {
    return impl_->find(id) != nullptr;
}

Vec2 PhysicsWorld::position(BodyId id) const {
    const b2Body* body = impl_->find(id);
    return body == nullptr ? Vec2{} : impl_->toDesign(body->GetPosition());
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
    const b2Body* body = impl_->find(id);
    return body == nullptr ? Vec2{} : impl_->toDesign(body->GetLinearVelocity());
}

bool PhysicsWorld::falling(BodyId id) const {
    const b2Body* body = impl_->find(id);
    return body != nullptr && body->GetType() == b2_dynamicBody;
}

// The static empty string gives unknown ids something that outlives the call to refer to.
const std::string& PhysicsWorld::tag(BodyId id) const {
    static const std::string none;
    const auto it = impl_->bodies.find(id);
    return it == impl_->bodies.end() ? none : it->second.tag;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

// A `dt` of 0.04 runs two steps and carries about 0.0067 s over. A `dt` of 0.2 covers twelve
// steps, but eight run and the rest is dropped. Negative time counts as zero.
void PhysicsWorld::advance(double dt, const std::function<void()>& beforeStep) {
    carry_ += dt > 0 ? dt : 0;
    int steps = 0;
    // The small tolerance keeps rounding in the sum from delaying a step that is due.
    while (carry_ + 1e-9 >= kStep && steps < kMaxStepsPerAdvance) {
        carry_ -= kStep;
        ++steps;
        if (beforeStep) beforeStep();
        impl_->world.Step(static_cast<float>(kStep), 8, 3);
        // Listeners may remove bodies, which Box2D forbids during the step itself.
        std::vector<PhysicsContact> contacts;
        contacts.swap(impl_->pending);
        // Existence is checked per contact, since the listener may have removed a body that a
        // later contact in the list names.
        for (const PhysicsContact& c : contacts) {
            if (listener_ && exists(c.a) && exists(c.b)) listener_(c);
        }
    }
    // A frame that falls far behind drops the time it could not catch up rather than spiralling.
    if (steps == kMaxStepsPerAdvance && carry_ > kStep) carry_ = 0;
}

}  // namespace slots
