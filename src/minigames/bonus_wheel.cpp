#include "minigames/bonus_wheel.hpp"

#include <cmath>

#include "shell/list_algorithms.hpp"

namespace slots {

std::vector<int> BonusWheel::fillCodes(bool cashOn, Random& random) {
    std::vector<int> codes;
    codes.reserve(kNumItems);
    for (int i = 0; i < kNumItems; ++i) {
        if (cashOn && i <= 3) {
            codes.push_back(kPayPalRewardId);
        } else if (cashOn && i <= 5) {
            codes.push_back(kAmazonRewardId);
        } else {
            codes.push_back(random.range(kMinCoins, kMaxCoins));
        }
    }
    ListAlgorithms::shuffle(codes, random);
    return codes;
}

float BonusWheel::spinTarget(float from, Random& random) {
    return from + 2160.0f + static_cast<float>(random.range(0, 720));
}

double BonusWheel::spinDuration(float from, float to) {
    return std::fabs(to - from) / kSpinSpeed;
}

BonusWheel::Snap BonusWheel::snap(float angle) {
    const float m = std::fmod(angle, kAnglePerItem);
    const float base = std::fabs(m) < kAnglePerItem * 0.3f ? angle : angle + kAnglePerItem;
    const int k = static_cast<int>(std::trunc(base / kAnglePerItem));
    Snap s;
    s.target = kAnglePerItem * static_cast<float>(k);
    s.sector = k % kNumItems;
    if (s.sector < 0) s.sector += kNumItems;
    return s;
}

}  // namespace slots
