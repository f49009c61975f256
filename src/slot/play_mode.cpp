/*
 * Turns a play mode into what the slot math works on: a copy of the machine with its strips and
 * lines cut to the mode, and a weighted list of the ways a spin's reels can be set.
 * machineAsPlayed comes first, because spinScenarios and heldStop index stops on the strips it
 * returns. spinScenarios then starts from one free spin, lets the arranging rules split it and
 * puts the hold on top. Both take their flags from arrangeContext, and nothing is kept between
 * calls.
 */
#include "slot/play_mode.hpp"

#include <algorithm>

namespace slots {

namespace {

// The spins a first visit to mysterious arranges (1, 3 and 5) are over from this one on.
constexpr unsigned int kSteadySpin = 6;

// Splits every scenario by where `action` puts the reels.
std::vector<StopScenario> applyAction(const Machine& m, const std::vector<StopScenario>& in, const ArrangeAction& action,
                                      double weight) {
    std::vector<StopScenario> out;
    // A negative symbol places nothing, so the scenarios pass through with their share of the
    // odds. The same exit keeps m.reels.front() below from running on a machine without reels.
    if (action.symbol < 0 || m.reels.empty()) {
        for (StopScenario s : in) {
            s.weight *= weight;
            out.push_back(std::move(s));
        }
        return out;
    }
    // Replaces whatever an earlier rule put on this reel. A symbol at several places gives several
    // stops; one missing from the strip leaves the list empty, which means a free draw.
    auto placeOn = [&](StopScenario& s, int reel, int rowOffset) {
        const Reel& r = m.reels[static_cast<std::size_t>(reel)];
        auto& stops = s.stops[static_cast<std::size_t>(reel)];
        stops.clear();
        for (int place : placesOf(r, action.symbol)) stops.push_back(stopShowing(r, place, rowOffset));
    };
    for (const StopScenario& s : in) {
        if (action.kind == ArrangeAction::Kind::Row) {
            const int rows = m.reels.front().windowSize;
            const int reels = std::clamp(action.reels, 0, m.reelsCount());
            for (int a = 0; a < rows; ++a) {
                StopScenario next = s;
                // With 3 rows and a weight of 0.3, a scenario of weight 1 becomes three of 0.1.
                next.weight *= weight / rows;
                for (int r = 0; r < reels; ++r) placeOn(next, r, a);
                out.push_back(std::move(next));
            }
            continue;
        }
        const int reelCount = m.reelsCount();
        for (int r = 0; r < reelCount; ++r) {
            const int rows = m.reels[static_cast<std::size_t>(r)].windowSize;
            for (int a = 0; a < rows; ++a) {
                StopScenario next = s;
                // The reel is picked first and then its row, so taller windows are not favoured:
                // on 5 reels of 3 rows each cell gets 1/5/3 of the weight.
                next.weight *= weight / reelCount / rows;
                placeOn(next, r, a);
                out.push_back(std::move(next));
            }
        }
    }
    return out;
}

}  // namespace

int PlayMode::linesPlayed(const Machine& machine) const {
    const auto all = static_cast<int>(machine.lines.size());
    return lines > 0 ? std::min(lines, all) : all;
}

int PlayMode::heldCount() const {
    return static_cast<int>(std::count_if(held.begin(), held.end(), [](int s) { return s >= 0; }));
}

int PlayMode::holdMultiplier(const Machine& machine) const {
    return machine.hold.present ? machine.hold.multiplierFor(heldCount()) : 1;
}

ArrangeContext PlayMode::arrangeContext() const {
    ArrangeContext c;
    c.rdmOn = cashOn;
    c.spinCount = kSteadySpin;
    c.addWild = addWild;
    c.freePayPalDone = !firstVisit;
    c.freeAmazonDone = !firstVisit;
    c.firstBigWinDone = !firstVisit;
    return c;
}

std::string PlayMode::describe(const Machine& machine) const {
    std::string s = asWritten ? "as written" : cashOn ? (firstVisit ? "cash on, first visit" : "cash on") : "cash off";
    const int n = linesPlayed(machine);
    s += ", " + std::to_string(n) + (n == 1 ? " line" : " lines");
    if (addWild) s += ", add-wild";
    if (heldCount() > 0) {
        s += ", hold";
        // Reels are printed from 1 and stops as stored, not wrapped: held {-1, 17, 5} reads "2:17
        // 3:5".
        for (std::size_t r = 0; r < held.size(); ++r) {
            if (held[r] >= 0) s += " " + std::to_string(r + 1) + ":" + std::to_string(held[r]);
        }
    }
    return s;
}

int heldStop(const Machine& played, const PlayMode& mode, std::size_t reel) {
    // Needs an entry of 0 or more for the reel. Stop 40 on a strip of 36 symbols becomes 4; an
    // empty strip gives 0 instead of a division by zero.
    const auto n = static_cast<int>(played.reels[reel].symbOrder.size());
    return n > 0 ? mode.held[reel] % n : 0;
}

Machine machineAsPlayed(const Machine& machine, const PlayMode& mode) {
    Machine played = machine;
    const ArrangeContext c = mode.arrangeContext();
    const auto has = [&played](std::string_view name) {
        return std::any_of(played.slotIcons.begin(), played.slotIcons.end(),
                           [name](const SlotIcon& icon) { return icon.name == name; });
    };
    // A machine without cash symbols has nothing to take off (and nothing to log about it).
    if (!mode.asWritten && (has(kSymbolNamePayPal) || has(kSymbolNameAmazon)) &&
        cashSymbolsLeaveStrips(played, c.rdmOn, c.freePayPalDone, c.freeAmazonDone))
        removeCashSymbols(played);
    const int lines = mode.linesPlayed(played);
    if (lines < static_cast<int>(played.lines.size())) played.lines.resize(static_cast<std::size_t>(lines));
    return played;
}

std::vector<StopScenario> spinScenarios(const Machine& played, const PlayMode& mode) {
    std::vector<StopScenario> scenarios(1);
    scenarios.front().stops.resize(played.reels.size());
    const std::vector<ArrangeRule> rules =
        mode.asWritten ? std::vector<ArrangeRule>{} : arrangingRules(played, mode.arrangeContext());
    for (const ArrangeRule& rule : rules) {
        std::vector<StopScenario> next;
        double taken = 0.0;
        for (const ArrangeRule::Alternative& alt : rule.alternatives) {
            // `below` is a running bound, not a chance of its own: bounds of 0.2 and 0.5 give
            // shares of 0.2 and 0.3, and the other 0.5 goes to the unchanged scenarios after the
            // loop.
            const double share = rule.chance ? std::max(0.0, std::min(alt.below, 1.0) - taken) : 1.0;
            taken = std::max(taken, std::min(alt.below, 1.0));
            if (share <= 0.0) continue;
            for (StopScenario& s : applyAction(played, scenarios, alt.action, share)) next.push_back(std::move(s));
            if (!rule.chance) break;
        }
        if (rule.chance && taken < 1.0) {
            for (StopScenario s : scenarios) {
                s.weight *= 1.0 - taken;
                next.push_back(std::move(s));
            }
        }
        // A rule that yields no scenario leaves the list as it was.
        if (!next.empty()) scenarios = std::move(next);
    }
    // The hold goes last so that it overrides the rules. A `held` whose length differs from the
    // reel count is ignored.
    if (mode.held.size() == played.reels.size()) {
        for (StopScenario& s : scenarios) {
            for (std::size_t r = 0; r < mode.held.size(); ++r) {
                if (mode.held[r] >= 0) s.stops[r] = {heldStop(played, mode, r)};
            }
        }
    }
    return scenarios;
}

}  // namespace slots
