/*
 * Simulates short-lived squares in the node's own space, so moving or fading the node carries them
 * along. burst adds particles to those still in flight, update moves and ages them and drops the
 * expired ones, and draw reads the same list without changing it.
 */
#include "platform/scene/particle_burst.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/random.hpp"

namespace slots {

ParticleBurst::ParticleBurst(std::string name) : ParticleBurst(std::move(name), Settings{}) {}

ParticleBurst::ParticleBurst(std::string name, Settings settings)
    : Node(std::move(name)), settings_(std::move(settings)) {}

void ParticleBurst::burst() {
    Random& rnd = gameRandom();
    for (int i = 0; i < settings_.count; ++i) {
        const float angle = rnd.rangeFloat(0, 2 * std::numbers::pi_v<float>);
        const float speed = rnd.rangeFloat(settings_.speedMin, settings_.speedMax);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.spin = rnd.rangeFloat(-360, 360);
        // An empty colour list has nothing to index, so it falls back to a default Color.
        p.color = settings_.colors.empty()
                      ? Color{}
                      : settings_.colors[rnd.below(static_cast<std::uint32_t>(settings_.colors.size()))];
        particles_.push_back(p);
    }
}

void ParticleBurst::update(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so a frame moves by the speed it ends with.
        p.velocity.y += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= settings_.lifetime; });
}

void ParticleBurst::draw(Renderer& renderer, const DrawState& state) const {
    const float half = settings_.particleSize * 0.5f;
    for (const Particle& p : particles_) {
        // Doubling and clamping holds full opacity for half the lifetime, then fades: with 1.2 s,
        // age 0.6 gives 1 and age 0.9 gives 0.5.
        const float life = 1 - p.age / settings_.lifetime;
        const Affine m =
            state.transform * Affine::translation(p.position) * Affine::rotationDegrees(p.spin * p.age);
        renderer.drawRect(m, {-half, -half, settings_.particleSize, settings_.particleSize}, Fill{p.color},
                          state.opacity * std::clamp(life * 2, 0.0f, 1.0f));
    }
}

}  // namespace slots
