/*
 * Sorts frame times into fixed-size histograms and turns them into a printed summary. Each
 * addFrame call logs a late frame while the log limit lasts, then, if figures are kept, feeds the
 * histograms that text() later reads percentiles from. binOf and valueOf are two halves of one
 * mapping, seconds to bin and back, so a change to the bin layout must be made in both. Times stay
 * in seconds until they are printed as milliseconds.
 */
#include "perf_report.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/core/log.hpp"

namespace slots {

namespace {
constexpr std::size_t kFineBins = 100'000;  // 1 µs each, up to 100 ms
constexpr std::size_t kCoarseBins = 9'900;  // 1 ms each, up to 10 s
constexpr double kFine = 1e-6;
constexpr double kCoarse = 1e-3;
constexpr double kFineTop = kFine * kFineBins;

// The negated test sends NaN to bin 0 along with zero and negative times. 0.0123456 s gives bin
// 12345; 0.2505 s lies 150.5 ms past the fine range and gives 100000 + 150; 12 s is capped to the
// last bin, 109900.
std::size_t binOf(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds < kFineTop) return static_cast<std::size_t>(seconds / kFine);
    const double coarse = (seconds - kFineTop) / kCoarse;
    return kFineBins + std::min<std::size_t>(kCoarseBins, static_cast<std::size_t>(coarse));
}

// The middle of a bin, in seconds.
double valueOf(std::size_t bin) {
    if (bin < kFineBins) return (static_cast<double>(bin) + 0.5) * kFine;
    return kFineTop + (static_cast<double>(bin - kFineBins) + 0.5) * kCoarse;
}
}  // namespace

void FrameHistogram::add(double seconds) {
    if (bins_.empty()) bins_.assign(kFineBins + kCoarseBins + 1, 0);
    ++bins_[binOf(seconds)];
    ++count_;
    longest_ = std::max(longest_, seconds);
}

double FrameHistogram::percentile(double p) const {
    if (count_ == 0) return 0;
    // With 150 samples, p99 is ceil(148.5), the 149th smallest. The clamp makes p = 0 mean the
    // first sample.
    const double rank = std::clamp(std::ceil(p / 100.0 * static_cast<double>(count_)), 1.0,
                                   static_cast<double>(count_));
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
        seen += bins_[bin];
        // The last bin has no upper edge, hence no middle, so the longest sample stands in for it.
        if (static_cast<double>(seen) >= rank) return bin + 1 == bins_.size() ? longest_ : valueOf(bin);
    }
    return longest_;
}

double threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
    return 0;
}

void PerfReport::addFrame(double updateSeconds, double drawSeconds, double drawCpuSeconds) {
    const double total = updateSeconds + drawSeconds;
    // Logged as it happens, so the log lines around it tell what the slow frame loaded or opened.
    if (total > kLateFrameSeconds && ++slowLogged_ <= kSlowFramesLogged) {
        char line[128];
        std::snprintf(line, sizeof line, "perf: frame %llu took %.1f ms (update %.1f, draw %.1f)",
                      static_cast<unsigned long long>(frames_), total * 1000.0, updateSeconds * 1000.0,
                      drawSeconds * 1000.0);
        log::info(line);
    }
    if (keep_) {
        update_.add(updateSeconds);
        draw_.add(drawSeconds);
        if (drawCpuSeconds >= 0) drawCpu_.add(drawCpuSeconds);
        total_.add(total);
        // The frames_ test lets the first frame set the worst even if it took no time; on a tie
        // the earlier frame stays.
        if (total > worst_ || frames_ == 0) {
            worst_ = total;
            worstAt_ = frames_;
        }
        // The counts overlap: a 60 ms frame is both late and slow.
        if (total > kLateFrameSeconds) ++late_;
        if (total > kSlowFrameSeconds) ++slow_;
    }
    // Counted last and even when figures are not kept, so the log and worstAt_ both number frames
    // from 0.
    ++frames_;
}

void PerfReport::markInteractive() {
    if (startupSeconds_ >= 0) return;
    startupSeconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
}

std::string PerfReport::text() const {
    // Zeroed first, so a failed getrusage prints 0. Linux gives ru_maxrss in KiB, hence the
    // division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char buffer[640];
    const auto ms = [](double s) { return s * 1000.0; };
    std::snprintf(buffer, sizeof buffer,
                  "perf: start-up to first interactive frame %.0f ms\n"
                  "perf: %llu frames, frame p50 %.2f ms, p99 %.2f ms, worst %.2f ms (frame %llu), "
                  "%llu over 16.7 ms, %llu over 50 ms\n"
                  "perf: update p50 %.2f ms, p99 %.2f ms\n"
                  "perf: draw   p50 %.2f ms, p99 %.2f ms\n"
                  "perf: peak RSS %.1f MiB\n",
                  startupSeconds_ < 0 ? -1.0 : ms(startupSeconds_), static_cast<unsigned long long>(total_.count()),
                  ms(total_.percentile(50)), ms(total_.percentile(99)), ms(worst_),
                  static_cast<unsigned long long>(worstAt_), static_cast<unsigned long long>(late_),
                  static_cast<unsigned long long>(slow_), ms(update_.percentile(50)), ms(update_.percentile(99)),
                  ms(draw_.percentile(50)), ms(draw_.percentile(99)), static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::string out = buffer;
    // Unknown (negative) times were never added, so this line is left out when none was known.
    if (drawCpu_.count() > 0) {
        char cpu[128];
        std::snprintf(cpu, sizeof cpu, "perf: draw processor time p50 %.2f ms, p99 %.2f ms\n",
                      ms(drawCpu_.percentile(50)), ms(drawCpu_.percentile(99)));
        out += cpu;
    }
    if (!drawing_.empty()) out += "perf: " + drawing_ + "\n";
    return out;
}

}  // namespace slots
