#include "perf_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace slots {
namespace {

double exactPercentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const double rank = std::clamp(std::ceil(p / 100.0 * static_cast<double>(samples.size())), 1.0,
                                   static_cast<double>(samples.size()));
    return samples[static_cast<std::size_t>(rank) - 1];
}

// The figures --perf prints come out as they would from every frame kept, to the microsecond below
// 100 ms and to the millisecond above, slow frames and all.
TEST(FrameHistogram, PercentilesMatchTheFramesThemselves) {
    std::mt19937 random(5);
    std::lognormal_distribution<double> frameTime(std::log(0.004), 0.8);
    std::vector<double> samples;
    FrameHistogram histogram;
    for (int i = 0; i < 20'000; ++i) {
        const double t = i % 997 == 0 ? 0.25 + 0.001 * (i % 7) : frameTime(random);
        samples.push_back(t);
        histogram.add(t);
    }
    for (const double p : {1.0, 50.0, 90.0, 99.0, 99.9, 100.0}) {
        SCOPED_TRACE(p);
        const double exact = exactPercentile(samples, p);
        EXPECT_NEAR(histogram.percentile(p), exact, exact < 0.1 ? 1e-6 : 1e-3);
    }
    EXPECT_EQ(FrameHistogram().percentile(50), 0);
}

// An hour of frames (and more) holds no more memory than the first ones; without --perf nothing.
TEST(PerfReport, FiguresHoldTheSameMemoryHoweverLongTheGameRuns) {
    PerfReport figures(PerfReport::Clock::now(), true);
    PerfReport none(PerfReport::Clock::now(), false);
    for (int i = 0; i < 10; ++i) {
        figures.addFrame(0.0001, 0.004);
        none.addFrame(0.0001, 0.004);
    }
    const std::size_t early = figures.bytesHeld();
    for (int i = 0; i < 60 * 60 * 60; ++i) {
        figures.addFrame(0.0001, 0.004 + (i % 100) * 1e-5);
        none.addFrame(0.0001, 0.004);
    }
    EXPECT_EQ(figures.bytesHeld(), early);
    EXPECT_LT(early, 2u << 20);
    EXPECT_EQ(none.bytesHeld(), 0u);
    EXPECT_NE(figures.text().find("216010 frames"), std::string::npos) << figures.text();
}

}  // namespace
}  // namespace slots
