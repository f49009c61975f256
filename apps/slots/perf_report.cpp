#include "perf_report.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/log.hpp"

namespace slots {

double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(samples.size()));
    const auto index =
        static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(samples.size()))) - 1;
    return samples[index];
}

void PerfReport::addFrame(double updateSeconds, double drawSeconds) {
    // Logged as it happens, so the log lines around it tell what the slow frame loaded or opened.
    if (updateSeconds + drawSeconds > kLateFrameSeconds && ++slowLogged_ <= kSlowFramesLogged) {
        char line[128];
        std::snprintf(line, sizeof line, "perf: frame %zu took %.1f ms (update %.1f, draw %.1f)",
                      update_.size(), (updateSeconds + drawSeconds) * 1000.0, updateSeconds * 1000.0,
                      drawSeconds * 1000.0);
        log::info(line);
    }
    update_.push_back(updateSeconds);
    draw_.push_back(drawSeconds);
}

void PerfReport::markInteractive() {
    if (startupSeconds_ >= 0) return;
    startupSeconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
}

std::string PerfReport::text() const {
    std::vector<double> total(update_.size());
    for (std::size_t i = 0; i < total.size(); ++i) total[i] = update_[i] + draw_[i];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto worstAt = std::max_element(total.begin(), total.end());
    const double worst = total.empty() ? 0.0 : *worstAt;
    const auto slow =
        std::count_if(total.begin(), total.end(), [](double t) { return t > kSlowFrameSeconds; });
    const auto late =
        std::count_if(total.begin(), total.end(), [](double t) { return t > kLateFrameSeconds; });
    char buffer[640];
    const auto ms = [](double s) { return s * 1000.0; };
    std::snprintf(buffer, sizeof buffer,
                  "perf: start-up to first interactive frame %.0f ms\n"
                  "perf: %zu frames, frame p50 %.2f ms, p99 %.2f ms, worst %.2f ms (frame %td), "
                  "%td over 16.7 ms, %td over 50 ms\n"
                  "perf: update p50 %.2f ms, p99 %.2f ms\n"
                  "perf: draw   p50 %.2f ms, p99 %.2f ms\n"
                  "perf: peak RSS %.1f MiB\n",
                  startupSeconds_ < 0 ? -1.0 : ms(startupSeconds_), total.size(), ms(percentile(total, 50)),
                  ms(percentile(total, 99)), ms(worst), worstAt - total.begin(), late, slow,
                  ms(percentile(update_, 50)), ms(percentile(update_, 99)), ms(percentile(draw_, 50)),
                  ms(percentile(draw_, 99)), static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::string out = buffer;
    if (!drawing_.empty()) out += "perf: " + drawing_ + "\n";
    return out;
}

}  // namespace slots
