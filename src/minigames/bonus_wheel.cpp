/*
 * Works out the bonus wheel's prizes and angles without touching any scene object; randomness
 * comes in through a parameter, so a caller can supply its own generator.
 */
#include "minigames/bonus_wheel.hpp"

#include <cmath>

#include "shell/collection_x.hpp"

namespace slots {

std::vector<int> BonusWheel::fillCodes(bool cashOn, Random& random) {
    std::vector<int> codes;
    codes.reserve(NUM_ITEMS);
    for (int i = 0; i < NUM_ITEMS; ++i) {
        // With cash on, indices 0 to 3 and then 4 and 5 take the cash codes; the shuffle below
        // spreads them around the wheel.
        if (cashOn && i <= 3) {
            codes.push_back(ID_REWARD_PP);
        } else if (cashOn && i <= 5) {
            codes.push_back(ID_REWARD_AM);
        } else {
            codes.push_back(random.range(kMinCoins, kMaxCoins));
        }
    }
    CollectionX::shuffle(codes, random);
    return codes;
}

float BonusWheel::spinTarget(float from, Random& random) {
    return from + 2160.0f + static_cast<float>(random.range(0, 720));
}

double BonusWheel::spinDuration(float from, float to) {
    return std::fabs(to - from) / kSpinSpeed;
}

BonusWheel::Snap BonusWheel::snap(float angle) {
    // An angle of 308 is 8 past a boundary, under the limit of 9, and settles back on 300, sector
    // 10; 310 goes forward to 330, sector 11.
    const float m = std::fmod(angle, anglePerItem);
    const float base = std::fabs(m) < anglePerItem * 0.3f ? angle : angle + anglePerItem;
    const int k = static_cast<int>(std::trunc(base / anglePerItem));
    Snap s;
    s.target = anglePerItem * static_cast<float>(k);
    s.sector = k % NUM_ITEMS;
    // The remainder keeps the sign of a negative angle: -35 gives -1, which becomes sector 11.
    if (s.sector < 0) s.sector += NUM_ITEMS;
    return s;
}

}  // namespace slots
