/*
 * Checks the easing curves in two ways: every curve is sampled for its end values and for
 * smoothness, and chosen points are compared with known values. The first finds broken joins, the
 * second a smooth curve that has the wrong shape. Names are checked as well, since a curve can be
 * looked up by its name.
 */
#include "platform/core/easing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace slots {
namespace {

std::string nameOf(Ease e) {
    return std::string(easeName(e));
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
    // Walks the enum by number, so its values must run from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(nameOf(e));
        EXPECT_NEAR(ease(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(ease(e, 1.0f), 1.0f, 1e-5f);
        // Outside 0..1 the curve holds its end values.
        EXPECT_NEAR(ease(e, -0.5f), 0.0f, 1e-5f);
        EXPECT_NEAR(ease(e, 1.5f), 1.0f, 1e-5f);
        // A wrong half of an InOut curve or a wrong piece of a bounce shows as a jump.
        float previous = ease(e, 0.0f);
        for (int step = 1; step <= 1000; ++step) {
            const float value = ease(e, static_cast<float>(step) / 1000.0f);
            // The limit has little room to spare: the first step of OutCirc, from 0 to 0.001,
            // already rises by about 0.0447.
            ASSERT_LT(std::fabs(value - previous), 0.05f) << "at t = " << step / 1000.0;
            previous = value;
        }
    }
}

TEST(Easing, EachCurvePassesThroughItsKnownValues) {
    // Most InOut curves are sampled at a quarter or three quarters, because at 0.5 their two
    // halves meet at 0.5 whatever the power. At 0.25 InOutQuad gives 2 * 0.0625 = 0.125 and
    // InOutCubic 4 * 0.015625 = 0.0625.
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // clang-format off
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},      {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        // Back dips below 0 before it sets off and overshoots 1 before it settles.
        {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},   {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.25f, 0.4726563f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.ease, c.t), c.expected, 1e-5f) << nameOf(c.ease) << " at " << c.t;
    }
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        // The lookup returns an optional, so a name that is not found fails this comparison too.
        EXPECT_EQ(easeFromName(easeName(e)), e) << nameOf(e);
    }
    EXPECT_EQ(easeFromName("OutBack"), Ease::OutBack);
    // Case matters, and neither a near miss nor an empty name falls back to some default curve.
    EXPECT_FALSE(easeFromName("outback").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
}

}  // namespace
}  // namespace slots
