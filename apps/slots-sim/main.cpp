// slots-sim: the designers' tool over the game's own slot engine.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "shell/text_format.hpp"
#include "slot/design_reports.hpp"
#include "slot/machine_loader.hpp"
#include "slot/slot_math.hpp"
#include "histogram_svg.hpp"
#include "mode_report.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A machine is named by its file or by its id under the assets' machines folder.
slots::MachineLoad load(const std::string& name) {
    std::filesystem::path file(name);
    if (!std::filesystem::exists(file)) file = slots::paths::assetsDir() / "machines" / (name + ".json");
    return slots::loadMachine(file);
}

std::string percent(double share) { return slots::text::formatNumber(share * 100.0, "0.0000") + " %"; }

void printTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
        }
        std::cout << line << '\n';
    }
}

void printTime(Clock::time_point started) {
    const double s = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << "run time: " << slots::text::formatNumber(s, "0.000") << " s\n";
}

int threadsOr(int requested) {
    return requested > 0 ? requested : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"slots-sim: the slot math of the game's machines"};
    app.require_subcommand(1);
    std::string machineName;
    int threads = 0;
    bool bruteForce = false;
    bool asJson = false;
    bool reference = false;
    std::uint64_t spins = 10'000'000;
    std::uint64_t seed = 1;
    std::string plot;

    auto* report = app.add_subcommand("report", "symbol hit table and pay table report");
    auto* calc = app.add_subcommand("calc", "exhaustive payout calculation and sampled play, positional rule");
    auto* rtp = app.add_subcommand("rtp", "exact return to player and full-cycle statistics of the live rules");
    auto* sim = app.add_subcommand("simulate", "Monte Carlo of the live rules");
    for (auto* sub : {report, calc, rtp, sim}) sub->add_option("machine", machineName, "machine file or id")->required();
    for (auto* sub : {calc, rtp, sim}) sub->add_option("--threads", threads, "worker threads (default: all cores)");
    rtp->add_flag("--brute-force", bruteForce, "also take the RTP from the full-cycle walk");
    std::int64_t lineBet = 100;
    bool everyLine = false;
    rtp->add_option("--line-bet", lineBet, "line bet the jackpots are valued at in the mode table (default 100)");
    rtp->add_flag("--every-line", everyLine, "list every line count in the mode table");
    bool modesOnly = false;
    rtp->add_flag("--modes-only", modesOnly, "print only the mode table");
    rtp->add_flag("--json", asJson, "with --modes-only: the mode table as JSON");
    sim->add_option("--spins", spins, "paid spins");
    sim->add_option("--seed", seed, "random seed");
    sim->add_flag("--json", asJson, "print the result as JSON");
    sim->add_option("--plot", plot, "write the histogram of win multipliers to this SVG file");
    sim->add_flag("--reference", reference, "play through the game's plain win search (same results, slower)");
    // A mode the game plays the machine in (without any of these: the machine as its file writes it).
    std::string cash;
    int playedLines = 0;
    bool addWild = false;
    std::vector<std::string> holds;
    sim->add_option("--cash", cash, "play as the game does with the cash economy off, on, or on in a first visit")
        ->check(CLI::IsMember({"off", "on", "first"}));
    sim->add_option("--lines", playedLines, "lines played (default every line)");
    sim->add_flag("--add-wild", addWild, "the add-wild booster active on every spin");
    sim->add_option("--hold", holds, "a held reel as REEL:STOP (1-based reel), repeatable");
    CLI11_PARSE(app, argc, argv);

    slots::log::setQuiet(true);
    const auto started = Clock::now();
    slots::MachineLoad loaded = load(machineName);
    if (!loaded) {
        std::cerr << loaded.error << '\n';
        return 2;
    }
    const slots::Machine& m = *loaded.machine;
    const int workers = threadsOr(threads);

    if (report->parsed()) {
        printTable(slots::symbolHitTable(m));
        std::cout << '\n';
        const auto pays = slots::payTableReport(m);
        printTable(pays.rows);
        for (const auto& line : pays.logLines) std::cout << line << '\n';
    } else if (calc->parsed()) {
        const auto all = slots::CalcWin(m, workers);
        for (const auto& line : all.logLines) std::cout << line << '\n';
        slots::Random random(seed);
        const auto test = slots::TestWin(m, random);
        for (const auto& line : test.logLines) std::cout << line << '\n';
    } else if (rtp->parsed()) {
        if (modesOnly) {
            const slots::ModeTable table = slots::modeTable(m, lineBet);
            if (asJson) {
                slots::Json j = slots::sim::modeJson(m, table);
                if (m.isMiniGame) j["prize"] = slots::sim::prizeJson(slots::miniGamePrize(m, lineBet));
                std::cout << j.dump(2) << '\n';
            } else {
                // The lucky spin charges nothing: its figure is its prize, not a return.
                std::cout << (m.isMiniGame ? slots::sim::prizeReport(slots::miniGamePrize(m, lineBet))
                                           : slots::sim::modeReport(m, table, everyLine));
                printTime(started);
            }
            return 0;
        }
        const auto exactStart = Clock::now();
        const auto exact = slots::exactReturn(m);
        const double exactMs = std::chrono::duration<double, std::milli>(Clock::now() - exactStart).count();
        std::cout << "machine: " << m.machineID << " (" << m.reels.size() << " reels, " << m.lines.size() << " lines)\n"
                  << "as its file writes it (every symbol on the strips, no arranged outcome, every line);\n"
                  << "the modes at the end are the machine as the game plays it\n";
        if (exact.exact) {
            std::cout << "line return:         " << percent(exact.lineReturn) << '\n'
                      << "scatter return:      " << percent(exact.scatterReturn) << '\n'
                      << "base game return:    " << percent(exact.baseReturn) << '\n'
                      << "free spins per spin: " << slots::text::formatNumber(exact.freeSpinsPerSpin, "0.000000") << '\n'
                      << "RTP (exact):         " << percent(exact.rtp) << "  in "
                      << slots::text::formatNumber(exactMs, "0.000") << " ms\n";
        } else {
            std::cout << "RTP (exact): not by combinatorics: " << exact.reason << '\n';
        }
        for (const auto& jp : slots::jackpotOdds(m)) {
            std::cout << "jackpot " << jp.name << ": " << (jp.exact ? "" : "at most ")
                      << slots::text::formatNumber(jp.probability * 100.0, "0.##########") << " % of spins";
            if (jp.probability > 0) std::cout << " (1 in " << slots::text::formatNumber(1.0 / jp.probability, "#,##0") << ")";
            std::cout << '\n';
        }
        const auto walkStart = Clock::now();
        const auto cycle = slots::fullCycle(m, workers);
        const double walkS = std::chrono::duration<double>(Clock::now() - walkStart).count();
        std::cout << "full cycle:          " << cycle.combinations << " combinations on " << workers << " threads in "
                  << slots::text::formatNumber(walkS, "0.000") << " s\n"
                  << "hit frequency:       " << percent(cycle.hitFrequency) << '\n'
                  << "volatility:          " << slots::text::formatNumber(cycle.stdDev, "0.0000")
                  << " total bets (standard deviation of one spin's win)\n"
                  << "max single-spin win: " << slots::text::formatNumber(cycle.maxWin, "0.00") << " total bets\n";
        if (bruteForce || !exact.exact) {
            std::cout << "RTP (full cycle):    " << percent(cycle.rtp) << '\n';
            if (exact.exact) {
                const double diff = std::abs(cycle.rtp - exact.rtp);
                std::cout << "difference:          " << slots::text::formatNumber(diff, "0.###E+0") << '\n';
                if (diff > 1e-12) {
                    std::cerr << "exact and full-cycle RTP disagree\n";
                    return 1;
                }
            }
        }
        std::cout << '\n'
                  << (m.isMiniGame ? slots::sim::prizeReport(slots::miniGamePrize(m, lineBet))
                                   : slots::sim::modeReport(m, slots::modeTable(m, lineBet), everyLine));
    } else if (sim->parsed()) {
        const bool bar = !asJson;
        auto progress = [&](std::uint64_t done) {
            if (!bar) return;
            const int width = 40;
            const double share = spins ? static_cast<double>(done) / static_cast<double>(spins) : 1.0;
            const int filled = static_cast<int>(share * width);
            std::fprintf(stderr, "\r[%s%s] %5.1f%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                         std::string(static_cast<std::size_t>(width - filled), '.').c_str(), share * 100.0);
            std::fflush(stderr);
        };
        const bool asPlayed = !cash.empty() || playedLines > 0 || addWild || !holds.empty();
        slots::PlayMode mode;
        mode.cashOn = cash == "on" || cash == "first";
        mode.firstVisit = cash == "first";
        mode.lines = playedLines;
        mode.addWild = addWild;
        for (const std::string& h : holds) {
            const auto colon = h.find(':');
            const int reel = colon == std::string::npos ? 0 : std::atoi(h.substr(0, colon).c_str());
            const int stop = colon == std::string::npos ? -1 : std::atoi(h.substr(colon + 1).c_str());
            if (reel < 1 || reel > m.reelsCount() || stop < 0) {
                std::cerr << "--hold " << h << ": expected REEL:STOP with a reel from 1 to " << m.reelsCount() << '\n';
                return 2;
            }
            mode.held.resize(m.reels.size(), -1);
            mode.held[static_cast<std::size_t>(reel - 1)] = stop;
        }
        if (asPlayed && reference) {
            std::cerr << "--reference plays the machine as written; it takes no mode\n";
            return 2;
        }
        const auto s = asPlayed ? slots::simulate(m, mode, spins, workers, seed, progress)
                                : slots::simulate(m, spins, workers, seed, progress, reference);
        if (bar) std::fprintf(stderr, "\n");
        const double perSecond = s.seconds > 0 ? static_cast<double>(s.totalSpins) / s.seconds : 0.0;
        const double low = s.rtp - 1.96 * s.stdError;
        const double high = s.rtp + 1.96 * s.stdError;
        if (asJson) {
            slots::Json j;
            j["machine"] = m.machineID;
            if (asPlayed) j["mode"] = mode.describe(m);
            j["paidSpins"] = s.paidSpins;
            j["totalSpins"] = s.totalSpins;
            j["threads"] = workers;
            j["seed"] = seed;
            j["reference"] = reference;
            j["rtp"] = s.rtp;
            j["stdError"] = s.stdError;
            j["ci95"] = {low, high};
            j["hitFrequency"] = s.hitFrequency;
            j["maxWin"] = s.maxWin;
            j["seconds"] = s.seconds;
            j["spinsPerSecond"] = perSecond;
            j["histogram"] = s.histogram;
            std::cout << j.dump(2) << '\n';
        } else {
            if (asPlayed) std::cout << "mode: " << mode.describe(m) << '\n';
            std::cout << "machine: " << m.machineID << ", " << s.paidSpins << " paid spins (" << s.totalSpins
                      << " with free spins), " << workers << " threads, seed " << seed << '\n'
                      << "RTP:              " << percent(s.rtp) << "  (95% CI " << percent(low) << " .. "
                      << percent(high) << ", standard error " << percent(s.stdError) << ")\n"
                      << "hit frequency:    " << percent(s.hitFrequency) << '\n'
                      << "max win:          " << slots::text::formatNumber(s.maxWin, "0.00") << " total bets\n"
                      << "spins per second: " << slots::text::formatNumber(perSecond, "#,##0") << '\n';
        }
        if (!plot.empty()) {
            std::ofstream out(plot);
            out << slots::sim::histogramSvg(m.machineID, s);
            if (!out) {
                std::cerr << "cannot write " << plot << '\n';
                return 1;
            }
        }
    }
    if (!asJson) printTime(started);
    return 0;
}
