#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace slots {

// Frame times in memory that does not grow with the run: microsecond bins up to 100 ms, millisecond
// bins up to 10 s, and one bin beyond. Percentiles are exact to the microsecond below 100 ms (the
// figures print hundredths of a millisecond).
class FrameHistogram {
  public:
    void add(double seconds);
    // The p-th percentile (0..100) by nearest rank; 0 for no samples.
    [[nodiscard]] double percentile(double p) const;
    [[nodiscard]] std::uint64_t count() const { return count_; }
    [[nodiscard]] std::size_t bytes() const { return bins_.capacity() * sizeof(std::uint32_t); }

  private:
    std::vector<std::uint32_t> bins_;  // made at the first sample
    std::uint64_t count_ = 0;
    double longest_ = 0;
};

// What `slots --perf` prints when the game quits: the time from start to the first frame a player
// can touch, frame times split into update and draw, and the peak resident memory. Slow frames are
// logged whether or not the figures are kept; without --perf nothing else is held.
class PerfReport {
  public:
    using Clock = std::chrono::steady_clock;
    // A frame longer than this is a visible hitch.
    static constexpr double kSlowFrameSeconds = 0.050;
    // A frame longer than this misses a 60 Hz display's refresh.
    static constexpr double kLateFrameSeconds = 1.0 / 60.0;
    // Only the first few frames over 16.7 ms are logged, so a busy machine does not flood the log.
    static constexpr int kSlowFramesLogged = 20;

    PerfReport(Clock::time_point start, bool keepFigures) : start_(start), keep_(keepFigures) {}

    // `drawCpuSeconds` is the processor time the main thread spent drawing (negative: not known):
    // on a busy machine the wall time of a frame includes waiting for a core, this does not.
    void addFrame(double updateSeconds, double drawSeconds, double drawCpuSeconds = -1);
    // The first call sets the start-up time; later calls do nothing.
    void markInteractive();
    // What drew the frames (renderer, present path), printed with the figures.
    void setDrawing(std::string line) { drawing_ = std::move(line); }

    [[nodiscard]] std::string text() const;
    // Memory the frame figures hold; it stays the same however long the game runs.
    [[nodiscard]] std::size_t bytesHeld() const {
        return update_.bytes() + draw_.bytes() + drawCpu_.bytes() + total_.bytes();
    }

  private:
    Clock::time_point start_;
    bool keep_;
    double startupSeconds_ = -1;
    std::uint64_t frames_ = 0;
    FrameHistogram update_;
    FrameHistogram draw_;
    FrameHistogram drawCpu_;
    FrameHistogram total_;
    double worst_ = 0;
    std::uint64_t worstAt_ = 0;
    std::uint64_t late_ = 0;
    std::uint64_t slow_ = 0;
    int slowLogged_ = 0;
    std::string drawing_;
};

// The processor time of the calling thread so far, in seconds (0 where it cannot be read).
[[nodiscard]] double threadCpuSeconds();

}  // namespace slots
