/*
 * Draws the win histogram of a simulation as an SVG text with fixed pixel geometry. The labels are
 * built first, because their number sets the bar width; then come the frame and title, the grid
 * lines with their percentages, and one bar and label per bucket. Grid and bars use the same
 * logarithmic mapping, so a bar's top can be read against the lines.
 */
#include "histogram_svg.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "shell/number_format.hpp"

namespace slots::sim {

std::string histogramSvg(const std::string& title, const SimulationStats& stats) {
    const auto& edges = winHistogramEdges();
    // Bucket 0 is "no win" and each edge opens one bucket after it, so n edges give n + 1 labels;
    // the last one is open-ended.
    std::vector<std::string> labels{"no win"};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const std::string from = text::toText(edges[i]);
        labels.push_back(i + 1 < edges.size() ? from + "–" + text::toText(edges[i + 1]) : "≥ " + from);
    }
    // The first winning bucket is renamed to show just its upper bound, which needs at least two
    // edges. The "<" is written as an entity because labels go into the markup unescaped.
    labels[1] = "&lt; " + text::toText(edges[1]);

    // At least 1, so that a run without paid spins does not divide by zero.
    const double total = static_cast<double>(std::max<std::uint64_t>(stats.paidSpins, 1));
    const double floorLog = -8.0;  // one in a hundred million
    const int width = 900;
    const int height = 460;
    const int left = 100;
    const int bottom = 380;
    const int top = 50;
    const double barWidth = static_cast<double>(width - left - 20) / static_cast<double>(labels.size());

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    svg << "<text x=\"" << width / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">" << title
        << ": wins per paid spin, in total bets (" << text::formatNumber(static_cast<std::int64_t>(stats.paidSpins), "#,##0")
        << " spins, RTP " << text::formatNumber(stats.rtp * 100.0, "0.00") << " %)</text>\n";
    for (int decade = 0; decade >= static_cast<int>(floorLog); --decade) {
        // Maps 0 to the top and floorLog to the bottom: decade -4 (0.01 %) lies halfway, at 50 +
        // 330 * 4 / 8 = 215.
        const double y = top + (bottom - top) * (static_cast<double>(-decade) / -floorLog);
        svg << "<line x1=\"" << left << "\" x2=\"" << width - 20 << "\" y1=\"" << y << "\" y2=\"" << y
            << "\" stroke=\"#ddd\"/>\n";
        svg << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">"
            << text::formatNumber(std::pow(10.0, decade) * 100.0, "0.########") << " %</text>\n";
    }
    for (std::size_t b = 0; b < labels.size(); ++b) {
        // Buckets the statistics do not have count as empty; they keep their label but get no bar.
        const double share = static_cast<double>(b < stats.histogram.size() ? stats.histogram[b] : 0) / total;
        const double x = left + barWidth * static_cast<double>(b);
        if (share > 0.0) {
            // Empty buckets are skipped above because log10(0) is minus infinity. Shares below the
            // floor are clamped to it and end with height 0 instead of running below the axis. A
            // share of 0.01 gives l = -2, so y = 50 + 330 * 2 / 8 = 132.5.
            const double l = std::max(std::log10(share), floorLog);
            const double y = top + (bottom - top) * (-l / -floorLog);
            svg << "<rect x=\"" << x + 4 << "\" y=\"" << y << "\" width=\"" << barWidth - 8 << "\" height=\""
                << bottom - y << "\" fill=\"" << (b == 0 ? "#999" : "#d9822b") << "\"><title>"
                << text::formatNumber(share * 100.0, "0.######") << " %</title></rect>\n";
        }
        svg << "<text x=\"" << x + barWidth / 2 << "\" y=\"" << bottom + 18 << "\" text-anchor=\"middle\">"
            << labels[b] << "</text>\n";
    }
    svg << "<text x=\"" << width / 2 << "\" y=\"" << bottom + 50
        << "\" text-anchor=\"middle\">win ÷ total bet (share of paid spins, log scale)</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace slots::sim
