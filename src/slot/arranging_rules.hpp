#pragma once

#include <optional>
#include <vector>

#include "platform/core/random.hpp"
#include "slot/machine.hpp"

namespace slots {

// The rules that arrange a spin's outcome on top of the draw, in the order every spin applies them:
// the china cash rows, the add-wild booster, mysterious's free PayPal row, free Amazon row and first
// big win. The machine's conductor plays them with its random source; the slot math enumerates
// their odds. Both read them from here.

// What the rules depend on, as the spin starts.
struct ArrangeContext {
    bool rdmOn = false;           // the cash economy is on
    unsigned int spinCount = 0;   // spins on the machine since its screen opened, this one included
    bool addWild = false;         // the add-wild booster has spins left
    bool freePayPalDone = true;   // "free_pp"
    bool freeAmazonDone = true;   // "free_am"
    bool firstBigWinDone = true;  // "first_big_win"
};

// One arranged outcome: a row of `symbol` across the first `reels` reels (clamped to the machine's),
// all in one random row, or `symbol` in one random cell of one random reel.
struct ArrangeAction {
    enum class Kind { Row, RandomCell };
    Kind kind = Kind::Row;
    int symbol = -1;
    int reels = 0;
    bool operator==(const ArrangeAction&) const = default;
};

// A rule that applies to this spin. A sure rule has one alternative and draws nothing; a chance rule
// draws one uniform u and takes the first alternative whose `below` is above u, none past the last.
struct ArrangeRule {
    struct Alternative {
        double below = 1.0;
        ArrangeAction action;
        bool operator==(const Alternative&) const = default;
    };
    std::vector<Alternative> alternatives;
    bool chance = false;
    const char* flag = nullptr;  // the persisted flag the rule sets once it has fired
    bool usesAddWild = false;    // the rule uses up one spin of the add-wild booster

    // The alternative this spin takes, or none.
    [[nodiscard]] const ArrangeAction* pick(Random& random) const;
    // Two rules that arrange alike (whatever flag they set).
    [[nodiscard]] bool arrangesLike(const ArrangeRule& o) const {
        return alternatives == o.alternatives && chance == o.chance && usesAddWild == o.usesAddWild;
    }
};

// The rules of this spin, in order.
[[nodiscard]] std::vector<ArrangeRule> arrangingRules(const Machine& machine, const ArrangeContext& context);

// Where an action stops the reels: `arranged` holds per reel the stop an earlier rule set, or none
// for the drawn stop. A reel the action names takes a stop where the symbol shows in the chosen row
// (picked evenly among the strip's places of the symbol), or its drawn stop again when its strip has
// no such place; later actions overwrite earlier ones.
void arrange(const Machine& machine, const ArrangeAction& action, Random& random,
             std::vector<std::optional<int>>& arranged);

// The stop that shows strip entry `place` in row `rowOffset` counted from the bottom.
[[nodiscard]] int stopShowing(const Reel& reel, int place, int rowOffset);

// The strip's places of a symbol, in strip order.
[[nodiscard]] std::vector<int> placesOf(const Reel& reel, int symbol);

// The lucky spin steers every other spin to a win: with even odds every reel stops on the first
// place of one symbol drawn from the first reel's strip, so all reels show it in the bottom row;
// otherwise the draw is free.
inline constexpr double kLuckySpinSteeredShare = 0.5;
// The stops that line every reel up on `symbol`, or none when a reel lacks it.
[[nodiscard]] std::optional<std::vector<int>> steeredStops(const Machine& machine, int symbol);
// The next lucky spin's stops, or none for a free draw.
[[nodiscard]] std::optional<std::vector<int>> steerLuckySpin(const Machine& machine, Random& random);

// Whether the cash symbols leave the strips when the machine opens: always with the cash economy
// off, and on mysterious once both free cash rows were given.
[[nodiscard]] bool cashSymbolsLeaveStrips(const Machine& machine, bool rdmOn, bool freePayPalDone,
                                          bool freeAmazonDone);
// Takes "Amazon" and "PayPal" off every strip.
void removeCashSymbols(Machine& machine);

}  // namespace slots
