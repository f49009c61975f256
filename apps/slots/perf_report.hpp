#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace slots {

// What `slots --perf` prints when the game quits: the time from start to the first frame a player
// can touch, frame times split into update and draw, and the peak resident memory.
class PerfReport {
  public:
    using Clock = std::chrono::steady_clock;
    // A frame longer than this is a visible hitch.
    static constexpr double kSlowFrameSeconds = 0.050;
    // A frame longer than this misses a 60 Hz display's refresh.
    static constexpr double kLateFrameSeconds = 1.0 / 60.0;
    // Only the first few frames over 16.7 ms are logged, so a busy machine does not flood the log.
    static constexpr int kSlowFramesLogged = 20;

    explicit PerfReport(Clock::time_point start) : start_(start) {}

    void addFrame(double updateSeconds, double drawSeconds);
    // The first call sets the start-up time; later calls do nothing.
    void markInteractive();
    // What drew the frames (renderer, present path), printed with the figures.
    void setDrawing(std::string line) { drawing_ = std::move(line); }

    [[nodiscard]] std::string text() const;

  private:
    Clock::time_point start_;
    double startupSeconds_ = -1;
    std::vector<double> update_;
    std::vector<double> draw_;
    int slowLogged_ = 0;
    std::string drawing_;
};

// The n-th percentile (0..100) by nearest rank; 0 for no samples.
[[nodiscard]] double percentile(std::vector<double> samples, double p);

}  // namespace slots
