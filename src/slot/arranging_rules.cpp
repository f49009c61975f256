/*
 * Chooses the outcomes laid over a spin's drawn stops and turns them into reel positions.
 * arrangingRules() lists the rules that apply, pick() settles which alternative of a rule is
 * taken, and arrange() writes that action into a per-reel list of stops which later actions may
 * overwrite. The lucky spin takes a separate path that yields stops for all reels at once or none.
 * Taking the cash symbols off the strips leaves the cash rows with no place to land.
 */
#include "slot/arranging_rules.hpp"

#include <algorithm>

namespace slots {

namespace {

// With `chance` left false, pick() takes this alternative without drawing, so the 1.0 is never
// compared with a random number.
ArrangeRule sure(ArrangeAction action, const char* flag = nullptr) {
    ArrangeRule rule;
    rule.alternatives.push_back({1.0, action});
    rule.flag = flag;
    return rule;
}

ArrangeAction row(const Machine& machine, std::string_view name, int reels) {
    return {ArrangeAction::Kind::Row, machine.findSymbolId(name), reels};
}

}  // namespace

// The thresholds are tried in order, so they must rise. With 0.15 and 0.6, u = 0.1 takes the
// first, 0.4 the second and 0.7 none. The pointer leads into this rule's own vector and lasts only
// as long as that stays unchanged.
const ArrangeAction* ArrangeRule::pick(Random& random) const {
    if (!chance) return alternatives.empty() ? nullptr : &alternatives.front().action;
    const double u = random.unit();
    for (const Alternative& a : alternatives) {
        if (u < a.below) return &a.action;
    }
    return nullptr;
}

std::vector<ArrangeRule> arrangingRules(const Machine& machine, const ArrangeContext& context) {
    std::vector<ArrangeRule> rules;
    // China: a cash row on reels 1 to 3 on 60 % of spins, Amazon on 15 %, PayPal on 45 %.
    if (context.rdmOn && machine.machineID == kMachineIdChina) {
        ArrangeRule china;
        china.chance = true;
        china.alternatives.push_back({0.15, row(machine, kSymbolNameAmazon, 3)});
        china.alternatives.push_back({0.6, row(machine, kSymbolNamePayPal, 3)});
        rules.push_back(std::move(china));
    }
    // The add-wild booster puts the machine's own wild into a random cell.
    if (context.addWild) {
        // Without a wild the symbol is -1 and arrange() returns before it draws or changes a stop.
        const int wild = machine.useWild ? machine.wildId : -1;
        ArrangeRule booster = sure({ArrangeAction::Kind::RandomCell, wild, 1});
        booster.usesAddWild = true;
        rules.push_back(std::move(booster));
    }
    if (!context.rdmOn || machine.machineID != kMachineIdMysterious) return rules;
    // A newcomer's first visit to mysterious: PayPal on the first spin, the first big win on the
    // third, Amazon on the fifth, each on every reel it can reach.
    if (context.spinCount == 1 && !context.freePayPalDone) {
        // The 10 is only an upper bound: arrange() clamps it to the machine's reel count.
        rules.push_back(sure(row(machine, kSymbolNamePayPal, 10), "free_pp"));
    }
    if (context.spinCount == 5 && !context.freeAmazonDone) {
        rules.push_back(sure(row(machine, kSymbolNameAmazon, 10), "free_am"));
    }
    if (context.spinCount == 3 && !context.firstBigWinDone) {
        rules.push_back(sure(row(machine, kSymbolNameFirstBigWin, 5), "first_big_win"));
    }
    return rules;
}

// C++ keeps the sign of a remainder, hence the correction: on a strip of 20, place 1 in row 3
// gives -2, which becomes stop 18. The strip must not be empty.
int stopShowing(const Reel& reel, int place, int rowOffset) {
    const auto n = static_cast<int>(reel.symbOrder.size());
    const int stop = (place - rowOffset) % n;
    return stop < 0 ? stop + n : stop;
}

std::vector<int> placesOf(const Reel& reel, int symbol) {
    std::vector<int> places;
    for (std::size_t k = 0; k < reel.symbOrder.size(); ++k) {
        if (reel.symbOrder[k] == symbol) places.push_back(static_cast<int>(k));
    }
    return places;
}

void arrange(const Machine& machine, const ArrangeAction& action, Random& random,
             std::vector<std::optional<int>>& arranged) {
    if (action.symbol < 0 || machine.reels.empty()) return;
    // Growing the list keeps the stops that earlier actions set; new entries start out empty.
    arranged.resize(machine.reels.size());
    auto place = [&](int reel, int rowOffset) {
        const Reel& r = machine.reels[static_cast<std::size_t>(reel)];
        const std::vector<int> places = placesOf(r, action.symbol);
        auto& slot = arranged[static_cast<std::size_t>(reel)];
        if (places.empty()) {
            // This also drops a stop that an earlier action set for the reel.
            slot.reset();
            return;
        }
        slot = stopShowing(r, places[random.below(static_cast<std::uint32_t>(places.size()))], rowOffset);
    };
    if (action.kind == ArrangeAction::Kind::Row) {
        const int reels = std::clamp(action.reels, 0, machine.reelsCount());
        // One row is drawn for all the reels, so the symbols line up; only the place on each strip
        // is drawn per reel.
        const auto offset =
            static_cast<int>(random.below(static_cast<std::uint32_t>(machine.reels.front().windowSize)));
        for (int r = 0; r < reels; ++r) place(r, offset);
        return;
    }
    const auto reel = static_cast<int>(random.below(static_cast<std::uint32_t>(machine.reels.size())));
    const auto offset = static_cast<int>(
        random.below(static_cast<std::uint32_t>(machine.reels[static_cast<std::size_t>(reel)].windowSize)));
    place(reel, offset);
}

std::optional<std::vector<int>> steeredStops(const Machine& machine, int symbol) {
    std::vector<int> stops;
    for (const Reel& reel : machine.reels) {
        const auto it = std::find(reel.symbOrder.begin(), reel.symbOrder.end(), symbol);
        // A reel without the symbol cannot line up with the others: the spin is left to the draw.
        if (it == reel.symbOrder.end()) return std::nullopt;
        stops.push_back(static_cast<int>(it - reel.symbOrder.begin()));
    }
    return stops;
}

// The draw is over places, not symbols: a symbol on four places of the first strip comes up four
// times as often as one on a single place. If another reel lacks it, the spin falls back to a free
// draw.
std::optional<std::vector<int>> steerLuckySpin(const Machine& machine, Random& random) {
    if (machine.reels.empty() || machine.reels[0].symbOrder.empty()) return std::nullopt;
    if (random.unit() >= kLuckySpinSteeredShare) return std::nullopt;
    const auto& first = machine.reels[0].symbOrder;
    return steeredStops(machine, first[static_cast<std::size_t>(random.range(0, static_cast<int>(first.size())))]);
}

bool cashSymbolsLeaveStrips(const Machine& machine, bool rdmOn, bool freePayPalDone, bool freeAmazonDone) {
    return !rdmOn || (freePayPalDone && freeAmazonDone && machine.machineID == kMachineIdMysterious);
}

void removeCashSymbols(Machine& machine) {
    removeSymbolFromInAllReel(machine, kSymbolNameAmazon);
    removeSymbolFromInAllReel(machine, kSymbolNamePayPal);
}

}  // namespace slots
