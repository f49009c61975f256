// slots-sim: the designers' tool over the game's own slot engine.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "histogram_svg.hpp"
#include "machine_file.hpp"
#include "mode_report.hpp"
#include "par_render.hpp"
#include "par_sheet.hpp"
#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "progress_bar.hpp"
#include "shell/number_format.hpp"
#include "slot/cycle_walk.hpp"
#include "slot/design_reports.hpp"
#include "slot/monte_carlo.hpp"
#include "slot/slot_math.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Takes a fraction, not a percentage: 0.95 is printed as 95.0000 %.
std::string percent(double share) { return slots::text::formatNumber(share * 100.0, "0.0000") + " %"; }

void printTime(Clock::time_point started) {
    const double s = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << "run time: " << slots::text::formatNumber(s, "0.000") << " s\n";
}

// Zero or a negative request means one worker per hardware thread. hardware_concurrency may return
// 0 when it cannot tell, hence the floor of 1.
int threadsOr(int requested) {
    return requested > 0 ? requested : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The last word on --max-seconds: whatever is still running when the time is up ends the tool. The
// subcommands that can stop early with what they have found aim a little before it.
void startWatchdog(double seconds) {
    // The thread is detached, so a run that finishes earlier simply ends the process while it
    // sleeps. When it does fire, _Exit leaves without destructors or exit handlers and without
    // joining workers; that is why both output streams are flushed by hand first. Status 3 tells a
    // timeout from the other failures.
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        std::cout.flush();
        std::fprintf(stderr, "slots-sim: stopped at the time limit of %s s (--max-seconds)\n",
                     slots::text::formatNumber(seconds, "0.###").c_str());
        std::fflush(stderr);
        std::_Exit(3);
    }).detach();
}

// How long a walk over every combination may take when --max-seconds does not say.
constexpr double kDefaultWalkSeconds = 60.0;

// walk is empty both when the walk was judged too long and when it was cut short; estimate is
// filled in either way, so the caller can report it.
struct WalkOutcome {
    std::optional<slots::CycleWalk> walk;
    double estimate = 0.0;
};

// Walks the full cycle only if the estimate fits the time left, or the default budget when there
// is no deadline. With a deadline 90 s after the start and 5 s already spent, an estimate of 85 s
// is about the longest that is tried.
WalkOutcome walkIfAffordable(const slots::Machine& m, int workers, std::optional<Clock::time_point> deadline) {
    WalkOutcome out;
    out.estimate = slots::estimateCycleSeconds(m, workers);
    const double budget = deadline ? std::chrono::duration<double>(*deadline - Clock::now()).count() : kDefaultWalkSeconds;
    if (out.estimate > budget) return out;
    slots::sim::ProgressBar bar("full cycle");
    slots::CycleWalkOptions options;
    options.threads = workers;
    options.deadline = deadline;
    // The callback holds a reference to bar, which is declared before the walk and lives until
    // this function returns.
    if (bar.drawing()) options.progress = [&bar](double share) { bar.show(share); };
    out.walk = slots::walkCycle(m, options);
    // Callers average over the whole cycle as an exact figure, so a walk stopped by the deadline
    // is dropped rather than passed on as a partial count.
    if (!out.walk->complete) out.walk.reset();
    return out;
}

// asJson takes effect only together with modesOnly; bruteForce matters only without it, since
// modesOnly skips the figures it belongs to.
struct RtpArgs {
    bool bruteForce = false;
    std::int64_t lineBet = 100;
    bool everyLine = false;
    bool modesOnly = false;
    bool asJson = false;
};

int rtpFigures(const slots::Machine& m, int workers, bool bruteForce, std::optional<Clock::time_point> deadline,
               std::uint64_t seed);

// Prints the figures of the machine as written, then the mode table. A nonzero status from
// rtpFigures ends the command before the table and becomes the exit status.
int rtpCommand(const slots::Machine& m, int workers, const RtpArgs& a, std::optional<Clock::time_point> deadline,
               std::uint64_t seed) {
    if (!a.modesOnly) {
        const int status = rtpFigures(m, workers, a.bruteForce, deadline, seed);
        if (status != 0) return status;
        std::cout << '\n';
    }
    const slots::ModeTable table = slots::modeTable(m, a.lineBet);
    if (a.modesOnly && a.asJson) {
        slots::Json j = slots::sim::modeJson(m, table);
        if (m.isMiniGame) j["prize"] = slots::sim::prizeJson(slots::miniGamePrize(m, a.lineBet));
        std::cout << j.dump(2) << '\n';
        return 0;
    }
    // The lucky spin charges nothing: its figure is its prize, not a return.
    std::cout << (m.isMiniGame ? slots::sim::prizeReport(slots::miniGamePrize(m, a.lineBet))
                               : slots::sim::modeReport(m, table, a.everyLine));
    return 0;
}

// Gets the return in up to three ways: by combinatorics, by walking the full cycle when
// affordable, and by Monte Carlo when neither of those gave a figure. Returns 1 only when the
// combinatorial and full-cycle results disagree, otherwise 0.
int rtpFigures(const slots::Machine& m, int workers, bool bruteForce, std::optional<Clock::time_point> deadline,
               std::uint64_t seed) {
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
                  << "RTP (exact):         " << percent(exact.rtp) << "  in " << slots::text::formatNumber(exactMs, "0.000")
                  << " ms\n";
    } else {
        std::cout << "RTP (exact): not by combinatorics: " << exact.reason << '\n';
    }
    for (const auto& jp : slots::jackpotOdds(m)) {
        // Odds that are not exact are printed as an upper bound. The "1 in" form is left out at
        // probability 0, where the division has no meaning.
        std::cout << "jackpot " << jp.name << ": " << (jp.exact ? "" : "at most ")
                  << slots::text::formatNumber(jp.probability * 100.0, "0.##########") << " % of spins";
        if (jp.probability > 0) std::cout << " (1 in " << slots::text::formatNumber(1.0 / jp.probability, "#,##0") << ")";
        std::cout << '\n';
    }
    const WalkOutcome walked = walkIfAffordable(m, workers, deadline);
    const double lines = static_cast<double>(m.lines.size());
    const std::uint64_t combinations = slots::cycleCombinations(m);
    if (!walked.walk) {
        std::cout << "full cycle:          " << combinations << " combinations, not walked: it would take about "
                  << slots::text::formatNumber(walked.estimate, "#,##0.0") << " s on " << workers << " threads\n";
        // With an exact RTP already printed there is nothing to sample for; just the hit
        // frequency, volatility and maximum win, which need the walk, are left out.
        if (exact.exact) return 0;
        // No exact figure: the best the time allows, with its error.
        slots::MonteCarloOptions mo;
        // A count no run will reach, so the deadline is what ends the sampling: the one from
        // --max-seconds, or ten seconds from now without it.
        mo.paidSpins = UINT64_MAX / 2;
        mo.threads = workers;
        mo.seed = seed;
        mo.deadline = deadline.value_or(Clock::now() + std::chrono::seconds(10));
        const slots::MonteCarloRun mc = slots::runMonteCarlo(m, mo);
        const double n = static_cast<double>(std::max<std::uint64_t>(mc.paidSpins, 1));
        // Mean and standard deviation come from the running sums of wins and squared wins. The
        // difference of the two terms can round to slightly below zero, so it is clamped before
        // the square root.
        const long double mean = static_cast<long double>(mc.chainCoins) / n;
        const long double sd = std::sqrt(std::max(0.0L, static_cast<long double>(mc.chainCoins2) / n - mean * mean));
        // Wins are in coins at one coin per line, so dividing by the line count gives total bets:
        // a mean of 19 coins on 20 lines is 95 %. The standard error is the deviation over the
        // square root of the number of paid spins, so four times the spins halve it.
        std::cout << "RTP (Monte Carlo):   " << percent(static_cast<double>(mean) / lines) << "  (standard error "
                  << percent(static_cast<double>(sd / std::sqrt(n)) / lines) << ", " << mc.paidSpins << " paid spins, seed "
                  << seed << ")\n";
        return 0;
    }
    const slots::CycleWalk& w = *walked.walk;
    // The sums are divided in long double because the difference of squares below loses digits,
    // and the comparison with the exact RTP allows very little error.
    const auto count = static_cast<long double>(w.walked);
    const long double meanWin = static_cast<long double>(w.coins) / count;
    const long double meanWin2 = static_cast<long double>(w.coins2) / count;
    const double freeSpins = static_cast<double>(static_cast<long double>(w.spins) / count);
    const double base = static_cast<double>(meanWin) / lines;
    // Each spin returns base and brings freeSpins more spins that behave the same, so the total is
    // base * (1 + f + f² + ...) = base / (1 - f). With base 0.72 and f = 0.2 that is 0.9. From one
    // free spin per spin upwards the series has no finite sum.
    const double cycleRtp = freeSpins < 1.0 ? base / (1.0 - freeSpins) : INFINITY;
    std::cout << "full cycle:          " << w.combinations << " combinations on " << workers << " threads in "
              << slots::text::formatNumber(w.seconds, "0.000") << " s\n"
              << "hit frequency:       " << percent(static_cast<double>(w.hits) / static_cast<double>(w.walked)) << '\n'
              << "volatility:          "
              << slots::text::formatNumber(static_cast<double>(std::sqrt(std::max(0.0L, meanWin2 - meanWin * meanWin))) / lines, "0.0000")
              << " total bets (standard deviation of one spin's win)\n"
              << "max single-spin win: " << slots::text::formatNumber(static_cast<double>(w.maxCoins) / lines, "0.00")
              << " total bets\n";
    // Without a combinatorial figure the walk is the source of the RTP, so it is printed even when
    // --brute-force was not given.
    if (bruteForce || !exact.exact) {
        std::cout << "RTP (full cycle):    " << percent(cycleRtp) << (exact.exact ? "" : "  (exact, multipliers included)") << '\n';
        if (exact.exact) {
            const double diff = std::abs(cycleRtp - exact.rtp);
            std::cout << "difference:          " << slots::text::formatNumber(diff, "0.###E+0") << '\n';
            // Both figures are meant to be the same number, so the tolerance covers floating-point
            // rounding and no more. A larger gap fails the command, which lets a script notice it.
            if (diff > 1e-12) {
                std::cerr << "exact and full-cycle RTP disagree\n";
                return 1;
            }
        }
    }
    return 0;
}

// seed is also the random seed of calc, rtp and par, since --seed is bound to this one field. An
// empty plot means no histogram is written.
struct SimulateArgs {
    std::uint64_t spins = 10'000'000;
    std::uint64_t seed = 1;
    bool asJson = false;
    bool reference = false;
    bool drawsOnly = false;
    std::string plot;
};

// What a run found, printed (or as JSON) the same way whether it played the file or a mode.
int reportSimulation(const slots::Machine& m, const slots::SimulationStats& s, bool complete, int workers,
                     const SimulateArgs& a, const std::optional<slots::PlayMode>& mode) {
    // The rate counts free spins as well as paid ones; a run too short to measure shows 0 instead
    // of dividing by zero.
    const double perSecond = s.seconds > 0 ? static_cast<double>(s.totalSpins) / s.seconds : 0.0;
    // 1.96 standard errors to each side give the 95 % interval of a normal distribution: RTP 0.95
    // with error 0.001 runs from 0.94804 to 0.95196.
    const double low = s.rtp - 1.96 * s.stdError;
    const double high = s.rtp + 1.96 * s.stdError;
    if (a.asJson) {
        slots::Json j;
        j["machine"] = m.machineID;
        // The key is absent, not null, when the machine was played as written, so readers of the
        // JSON have to test for it.
        if (mode) j["mode"] = mode->describe(m);
        j["paidSpins"] = s.paidSpins;
        j["totalSpins"] = s.totalSpins;
        j["complete"] = complete;
        j["threads"] = workers;
        j["seed"] = a.seed;
        j["reference"] = a.reference;
        j["rtp"] = s.rtp;
        j["stdError"] = s.stdError;
        j["ci95"] = {low, high};
        j["hitFrequency"] = s.hitFrequency;
        j["maxWinPerPaidSpin"] = s.maxWin;
        j["seconds"] = s.seconds;
        j["spinsPerSecond"] = perSecond;
        j["histogram"] = s.histogram;
        std::cout << j.dump(2) << '\n';
    } else {
        std::cout << "machine: " << m.machineID << (mode ? ", " + mode->describe(m) : std::string()) << ", "
                  << s.paidSpins << " paid spins (" << s.totalSpins << " with free spins), " << workers
                  << " threads, seed " << a.seed << '\n';
        if (!complete) std::cout << "stopped at the time limit after " << s.paidSpins << " of " << a.spins << " paid spins\n";
        std::cout << "RTP:              " << percent(s.rtp) << "  (95% CI " << percent(low) << " .. " << percent(high)
                  << ", standard error " << percent(s.stdError) << ")\n"
                  << "hit frequency:    " << percent(s.hitFrequency) << '\n'
                  << "max win per paid spin with its free spins: " << slots::text::formatNumber(s.maxWin, "0.00")
                  << " total bets\n"
                  << "spins per second: " << slots::text::formatNumber(perSecond, "#,##0") << '\n';
    }
    // The plot is written beside either form of output. A file that cannot be opened leaves the
    // stream failed and the insertion does nothing, so the one test after writing catches that
    // case too.
    if (!a.plot.empty()) {
        std::ofstream out(a.plot);
        out << slots::sim::histogramSvg(m.machineID, s);
        if (!out) {
            std::cerr << "cannot write " << a.plot << '\n';
            return 1;
        }
    }
    return 0;
}

// Without a mode the machine as its file writes it; with one, as the game plays it in that mode.
int simulateCommand(const slots::Machine& m, int workers, const SimulateArgs& a, std::optional<Clock::time_point> deadline,
                    const std::optional<slots::PlayMode>& mode) {
    // Refused before anything is played, with the same status 2 as an unknown machine or a bad
    // --hold.
    if (mode && a.reference) {
        std::cerr << "--reference plays the machine as written; it takes no mode\n";
        return 2;
    }
    slots::sim::ProgressBar bar("simulate");
    slots::MonteCarloOptions mo;
    mo.paidSpins = a.spins;
    mo.threads = workers;
    mo.seed = a.seed;
    mo.deadline = deadline;
    mo.reference = a.reference;
    mo.drawsOnly = a.drawsOnly;
    if (bar.drawing() && !a.asJson) {
        // Zero requested spins show as a full bar, avoiding 0 / 0. The callback refers to locals,
        // so it must not be called after this function returns.
        mo.progress = [&](std::uint64_t done) { bar.show(a.spins ? static_cast<double>(done) / static_cast<double>(a.spins) : 1.0); };
    }
    // A mode plays the machine as the game does (cash rule, lines) through the scenarios its
    // arranging rules and held reels make; without one, the machine as its file writes it.
    const slots::Machine played = mode ? slots::modeMonteCarlo(m, *mode, mo) : m;
    // With a mode, mo goes through modeMonteCarlo before the run, and the stake that turns the run
    // into statistics is then read from mo instead of the machine. Keep that order, and use the
    // same mo for both calls.
    const slots::MonteCarloRun run = slots::runMonteCarlo(played, mo);
    const slots::SimulationStats s = mode ? slots::toSimulationStats(mo.stake, run) : slots::toSimulationStats(m, run);
    // The report gets m, not played, so the output carries the name of the machine that was asked
    // for.
    return reportSimulation(m, s, run.complete, workers, a, mode);
}

}  // namespace

// Parses the options, starts the time limit, loads the machine and runs the one chosen subcommand.
// Status 1 means an output file could not be written or the RTP figures disagree, 2 an unusable
// machine, hold or mix of options, 3 the watchdog; errors in parsing return the option library's
// own codes.
int main(int argc, char** argv) {
    CLI::App app{"slots-sim: the slot math of the game's machines"};
    app.require_subcommand(1);
    std::string machineName;
    int threads = 0;
    RtpArgs rtpArgs;
    double maxSeconds = 0.0;
    SimulateArgs sim;
    slots::sim::ParOptions par;
    std::string html;
    bool parJson = false;
    // Starts from the game's defaults, and the flags below write straight into it; an option that
    // is not given leaves the default in place.
    slots::PlayMode mode = slots::sim::gameDefaultMode();
    std::string cash = "off";
    std::string hold;

    auto* report = app.add_subcommand("report", "symbol hit table and pay table report");
    auto* calc = app.add_subcommand("calc", "exhaustive payout calculation and sampled play, positional rule");
    auto* rtp = app.add_subcommand("rtp", "exact return to player and full-cycle statistics of the live rules");
    auto* simulate = app.add_subcommand("simulate", "Monte Carlo of the live rules");
    auto* parCmd = app.add_subcommand("par", "the designers' probability and accounting report (text, --json, --html)");
    // Several subcommands share the same variables. They cannot overwrite each other, because
    // exactly one subcommand is accepted per run.
    for (auto* sub : {report, calc, rtp, simulate, parCmd}) {
        sub->add_option("machine", machineName, "machine file or id")->required();
        sub->add_option("--max-seconds", maxSeconds, "stop within this many seconds (0: no limit)")->check(CLI::NonNegativeNumber);
    }
    for (auto* sub : {calc, rtp, simulate, parCmd}) sub->add_option("--threads", threads, "worker threads (default: all cores)");
    for (auto* sub : {calc, rtp, simulate, parCmd}) sub->add_option("--seed", sim.seed, "random seed");
    rtp->add_flag("--brute-force", rtpArgs.bruteForce, "also take the RTP from the full-cycle walk");
    rtp->add_option("--line-bet", rtpArgs.lineBet, "line bet the jackpots are valued at in the mode table (default 100)");
    rtp->add_flag("--every-line", rtpArgs.everyLine, "list every line count in the mode table");
    rtp->add_flag("--modes-only", rtpArgs.modesOnly, "print only the mode table");
    rtp->add_flag("--json", rtpArgs.asJson, "with --modes-only: the mode table as JSON");
    simulate->add_option("--spins", sim.spins, "paid spins");
    simulate->add_flag("--json", sim.asJson, "print the result as JSON");
    simulate->add_option("--plot", sim.plot, "write the histogram of win multipliers to this SVG file");
    simulate->add_flag("--reference", sim.reference, "play through the game's plain win search (same results, slower)");
    simulate->add_flag("--draws-only", sim.drawsOnly, "only draw the stops, the floor under the spins per second (no figures)");
    parCmd->add_option("--spins", par.monteCarloSpins, "paid spins of the Monte Carlo beside the exact figures");
    parCmd->add_option("--line-bet", par.lineBet, "coins per line the jackpots are valued at")->check(CLI::PositiveNumber);
    parCmd->add_flag("--json", parJson, "print the report as JSON");
    parCmd->add_option("--html", html, "also write the report as a page with its plots to this file");
    parCmd->add_flag("--as-written", mode.asWritten, "the machine file as written, without the game's cash and arranging rules");
    // The mode the game plays: par's default is the game's; simulate plays the file as written unless told.
    for (auto* sub : {simulate, parCmd}) {
        // Kept as text so that the allowed words can be checked while parsing; it becomes
        // mode.cashOn further down.
        sub->add_option("--cash", cash, "the cash economy: off (the game's default) or on")->check(CLI::IsMember({"on", "off"}));
        sub->add_flag("--first-visit", mode.firstVisit, "with cash on: a visit before the free cash rows were given");
        sub->add_option("--lines", mode.lines, "lines played (default: every line)")->check(CLI::NonNegativeNumber);
        sub->add_flag("--add-wild", mode.addWild, "the add-wild booster is active");
        sub->add_option("--hold", hold, "held reels and the stops they keep, as REEL:STOP,... (reels from 1)");
    }
    // This macro returns from main by itself on bad options and on --help, so nothing below runs
    // with half-read arguments.
    CLI11_PARSE(app, argc, argv);

    slots::log::setQuiet(true);
    const auto started = Clock::now();
    std::optional<Clock::time_point> deadline;
    // The limit is set before the machine is loaded, so loading counts against it. With
    // --max-seconds 10 the deadline lies 9 s after the start and the watchdog fires at about 10 s.
    // The report and calc branches do not receive the deadline, so for them the watchdog is the
    // only limit.
    if (maxSeconds > 0) {
        startWatchdog(maxSeconds);
        // Aim to finish with what has been found a little before the watchdog.
        deadline = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds * 0.9));
    }
    slots::MachineLoad loaded = slots::sim::loadNamedMachine(machineName);
    if (!loaded) {
        std::cerr << loaded.error << '\n';
        return 2;
    }
    // m refers to the machine held through loaded, which must therefore stay in scope for the rest
    // of main.
    const slots::Machine& m = *loaded.machine;
    const int workers = threadsOr(threads);
    bool timed = true;
    int status = 0;

    if (report->parsed()) {
        std::vector<std::vector<std::string>> hits = slots::symbolHitTable(m);
        std::cout << slots::sim::alignedTable(hits) << '\n';
        const auto pays = slots::payTableReport(m);
        std::cout << slots::sim::alignedTable(pays.rows);
        for (const auto& line : pays.logLines) std::cout << line << '\n';
    } else if (calc->parsed()) {
        const auto all = slots::calcWin(m, workers);
        for (const auto& line : all.logLines) std::cout << line << '\n';
        // Seeded from --seed, 1 by default, so the sampled play does not vary with the clock.
        slots::Random random(sim.seed);
        const auto test = slots::testWin(m, random);
        for (const auto& line : test.logLines) std::cout << line << '\n';
    } else if (rtp->parsed()) {
        status = rtpCommand(m, workers, rtpArgs, deadline, sim.seed);
    } else if (simulate->parsed() || parCmd->parsed()) {
        // Completes the mode for simulate and par alike. cashOn has to be set before the holds are
        // read, because parseHold checks them against the machine as played in this very mode.
        mode.cashOn = cash == "on";
        if (!hold.empty()) {
            std::string problem;
            mode.held = slots::sim::parseHold(hold, slots::machineAsPlayed(m, mode), problem);
            if (!problem.empty()) {
                std::cerr << "--hold " << hold << ": " << problem << '\n';
                return 2;
            }
        }
    }
    if (simulate->parsed()) {
        bool asPlayed = false;
        // Naming any of these options, even with its default value, switches simulate to the
        // machine as the game plays it: "--cash off" is not the same as leaving --cash out.
        for (const char* o : {"--cash", "--first-visit", "--lines", "--add-wild", "--hold"}) asPlayed = asPlayed || simulate->count(o) > 0;
        status = simulateCommand(m, workers, sim, deadline, asPlayed ? std::optional<slots::PlayMode>(mode) : std::nullopt);
        // The run time line would break the JSON on standard output, so it is left out there; the
        // JSON carries its own seconds field.
        timed = !sim.asJson;
    } else if (parCmd->parsed()) {
        par.threads = workers;
        par.seed = sim.seed;
        par.deadline = deadline;
        // The sheet is computed once and each output format is rendered from it, so the text or
        // JSON and the HTML page show the same run.
        const slots::sim::ParSheet sheet = slots::sim::parSheet(m, mode, par);
        if (parJson) {
            std::cout << slots::sim::sheetJson(sheet).dump(2) << '\n';
            timed = false;
        } else {
            std::cout << slots::sim::sheetText(sheet);
        }
        // The page comes in addition to what was printed. If it cannot be written, the command
        // returns 1 at once, after the report has been printed but without the run time.
        if (!html.empty()) {
            std::ofstream out(html);
            out << slots::sim::sheetHtml(sheet);
            if (!out) {
                std::cerr << "cannot write " << html << '\n';
                return 1;
            }
        }
    }
    if (timed) printTime(started);
    std::cout.flush();
    return status;
}
