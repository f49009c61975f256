#pragma once

#include <vector>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A one-shot burst of small squares flying out from the node's anchor under gravity and fading out
// (coins, confetti, sparks). Random spread comes from the game's random source.
class ParticleBurst : public Node {
  public:
    struct Settings {
        int count = 40;
        float speedMin = 300;
        float speedMax = 900;
        float lifetime = 1.2f;
        float gravity = 1400;
        float particleSize = 14;
        std::vector<Color> colors{Color::rgb(0xFFD54F), Color::rgb(0xFF7043), Color::rgb(0x4FC3F7)};
    };

    explicit ParticleBurst(std::string name = {});
    ParticleBurst(std::string name, Settings settings);

    void burst();
    [[nodiscard]] bool active() const { return !particles_.empty(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float spin = 0;
        Color color;
    };

    Settings settings_;
    std::vector<Particle> particles_;
};

}  // namespace slots
