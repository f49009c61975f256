/*
 * Keeps the spin being paid and a short list of recent spins as JSON text in the protected store,
 * and moves the coins they cost and win. Changes are first written to the store unsaved, by
 * notePayment or begin, and then commit makes the one save that also carries the coin movement, so
 * commit has to come last. The open record is the state that begin, pay, complete and
 * settleInterruptedSpin share: each reads it afresh from the store, and an empty one means that
 * nothing is owed. Reading is strict, so a damaged record is logged and treated as absent instead
 * of being paid from guessed numbers.
 */
#include "slot/spin_journal.hpp"

#include <algorithm>
#include <limits>
#include <ostream>
#include <utility>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/coin_sum.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"
#include "slot/jackpot.hpp"

namespace slots {

namespace {

// The keys must match those read in fromJson. A renamed "seq" would also stop writeLast from
// recognising the entry it should replace.
Json toJson(const JournaledSpin& s) {
    return Json{{"seq", s.seq},
                {"machine", s.machine},
                {"bet", s.bet},
                {"free", s.freeSpin},
                {"stops", s.stops},
                {"lineWin", s.lineWin},
                {"jackpots", s.jackpotWins},
                {"jackpotNames", s.jackpotNames},
                {"freeSpins", s.freeSpinsWon},
                {"paid", s.paid}};
}

// Thrown by the readers below and caught in fromJson, which turns it into a log line and an empty
// result.
struct BadRecord {
    std::string reason;
};

// A whole number that fits T and is not below `least`. The journal writes only such numbers; a
// float ("8.6e68"), a number beyond T or a text means the record is not one of ours.
template <class T>
T wholeNumber(const Json& value, const char* field, T least) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and reading one above the int64 maximum as signed would change it. A number that fails the
    // range test falls through to the throw.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (std::in_range<T>(v) && static_cast<T>(v) >= least) return static_cast<T>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (std::in_range<T>(v) && static_cast<T>(v) >= least) return static_cast<T>(v);
    }
    throw BadRecord{std::string(field) + " is not a whole number in range"};
}

template <class T>
T field(const Json& j, const char* name, T least) {
    const auto it = j.find(name);
    if (it == j.end()) throw BadRecord{std::string(name) + " is missing"};
    return wholeNumber<T>(*it, name, least);
}

// Only an absent field takes the fallback; one that is present but malformed still rejects the
// whole record.
template <class T>
T optionalField(const Json& j, const char* name, T least, T fallback) {
    const auto it = j.find(name);
    return it == j.end() ? fallback : wholeNumber<T>(*it, name, least);
}

template <class T>
std::vector<T> numbers(const Json& j, const char* name, T least, bool required) {
    const auto it = j.find(name);
    if (it == j.end()) {
        if (required) throw BadRecord{std::string(name) + " is missing"};
        return {};
    }
    if (!it->is_array()) throw BadRecord{std::string(name) + " is not a list"};
    std::vector<T> out;
    out.reserve(it->size());
    // One bad element rejects the list, and with it the record, so the entries that are kept never
    // shift position.
    for (const Json& v : *it) out.push_back(wholeNumber<T>(v, name, least));
    return out;
}

// Gives nothing for JSON that is not an object, without logging, since that is how a closed spin
// reads. BadRecord covers the number fields; Json::exception covers a missing machine or a text or
// flag of the wrong type.
std::optional<JournaledSpin> fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    try {
        JournaledSpin s;
        s.seq = field<std::uint64_t>(j, "seq", 0);
        s.machine = j.at("machine").get<std::string>();
        s.bet = field<std::int64_t>(j, "bet", 0);
        s.freeSpin = j.value("free", false);
        // Stops may be any int, so the lower bound is the type's own minimum rather than 0.
        s.stops = numbers<int>(j, "stops", std::numeric_limits<int>::min(), true);
        s.lineWin = field<std::int64_t>(j, "lineWin", 0);
        s.jackpotWins = numbers<std::int64_t>(j, "jackpots", 0, false);
        s.jackpotNames = j.value("jackpotNames", std::vector<std::string>{});
        s.freeSpinsWon = optionalField<int>(j, "freeSpins", 0, 0);
        // A record without "paid" counts as wholly unpaid.
        s.paid = optionalField<std::int64_t>(j, "paid", 0, 0);
        return s;
    } catch (const BadRecord& e) {
        log::error("spin journal: unreadable spin record: " + e.reason);
        return std::nullopt;
    } catch (const Json::exception& e) {
        log::error(std::string("spin journal: unreadable spin record: ") + e.what());
        return std::nullopt;
    }
}

// Parses without exceptions. Empty or unreadable text gives a null value, so callers must test for
// an object or array before using it.
Json parsed(const std::string& text) {
    if (text.empty()) return {};
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        log::error("spin journal: an unreadable record was ignored");
        return {};
    }
    return j;
}

// A closed spin is stored as empty text, which parsed() and fromJson() read back as no spin.
void writeOpen(const std::optional<JournaledSpin>& spin) {
    protectedPrefs().setString(SpinJournal::kOpenKey, spin ? toJson(*spin).dump() : std::string());
}

// Keeps the newest copy of the spin in the recall list.
void writeLast(const JournaledSpin& spin) {
    Json list = parsed(protectedPrefs().getString(SpinJournal::kLastKey));
    if (!list.is_array()) list = Json::array();
    // The last entry is replaced when it has this spin's number, so a spin paid in several parts
    // still takes one place. The type checks come before the reads because the stored list may
    // hold anything.
    if (!list.empty() && list.back().is_object() && list.back().contains("seq") &&
        list.back()["seq"].is_number_unsigned() && list.back()["seq"].get<std::uint64_t>() == spin.seq) {
        list.back() = toJson(spin);
    } else {
        list.push_back(toJson(spin));
    }
    while (list.size() > SpinJournal::kKeptSpins) list.erase(list.begin());
    protectedPrefs().setString(SpinJournal::kLastKey, list.dump());
}

// Changes the stored total without saving; the caller's commit does that.
void addLong(const char* key, std::int64_t amount) {
    protectedPrefs().setLong(key, coins::add(protectedPrefs().getLong(key, 0), amount));
}

// Moves coins and whatever was written to the store in one save. CoinHelper saves the whole store;
// without coins to move the save is made here.
void commit(std::int64_t coins) {
    // A free spin's zero bet and a payment of nothing move no coins, yet the journal changes
    // written before them still need a save.
    if (coins != 0) {
        CoinHelper::update(coins);
    } else if (!protectedPrefs().save()) {
        log::error("spin journal: the journal could not be saved; it is kept for the next save");
    }
}

// Writes the payment of `amount` of the open spin (closing it when fully paid) without saving.
std::int64_t notePayment(JournaledSpin& spin, std::int64_t amount) {
    // The floor of 0 keeps the clamp's upper bound from falling below its lower one. With a win of
    // 1300 and 1000 paid, 300 is owed, so an amount of 1300 credits 300 and closes the spin, while
    // 100 leaves it open with 1100 paid.
    const std::int64_t owed = std::max<std::int64_t>(0, spin.win() - spin.paid);
    const std::int64_t credit = std::clamp<std::int64_t>(amount, 0, owed);
    spin.paid += credit;
    addLong(SpinJournal::kTotalWinsKey, credit);
    writeLast(spin);
    writeOpen(spin.paid >= spin.win() ? std::nullopt : std::optional<JournaledSpin>(spin));
    return credit;
}

}  // namespace

std::int64_t JournaledSpin::win() const {
    std::int64_t w = lineWin;
    // Negative jackpot entries count as 0, so they cannot eat into the line win.
    for (const std::int64_t j : jackpotWins) w = coins::add(w, std::max<std::int64_t>(0, j));
    return w;
}

JournaledSpin SpinJournal::begin(JournaledSpin spin) {
    if (auto previous = open()) {
        log::warn("spin journal: spin " + std::to_string(previous->seq) +
                  " was still open; paying what it owes");
        // Asking for the full win is enough, as notePayment cuts it to what is still owed. This
        // must happen before the new spin is written, because writeOpen overwrites the single open
        // record.
        commit(notePayment(*previous, previous->win()));
    }
    spin.seq = static_cast<std::uint64_t>(protectedPrefs().getLong(kSeqKey, 0)) + 1;
    spin.paid = 0;
    protectedPrefs().setLong(kSeqKey, static_cast<std::int64_t>(spin.seq));
    addLong(kTotalBetsKey, spin.bet);
    writeLast(spin);
    // A spin that wins nothing is never left open: its debit is its only save, and a later
    // complete() finds nothing to pay.
    writeOpen(spin.win() > 0 ? std::optional<JournaledSpin>(spin) : std::nullopt);
    commit(-spin.bet);
    return spin;
}

void SpinJournal::pay(std::int64_t amount) {
    auto spin = open();
    if (!spin || amount <= 0) return;
    commit(notePayment(*spin, amount));
}

// Returns the coins credited by this call alone, which is 0 when no spin is open.
std::int64_t SpinJournal::complete() {
    auto spin = open();
    if (!spin) return 0;
    const std::int64_t credit = notePayment(*spin, spin->win());
    commit(credit);
    return credit;
}

std::optional<JournaledSpin> SpinJournal::open() {
    return fromJson(parsed(protectedPrefs().getString(kOpenKey)));
}

std::vector<JournaledSpin> SpinJournal::lastSpins() {
    std::vector<JournaledSpin> out;
    const Json list = parsed(protectedPrefs().getString(kLastKey));
    if (!list.is_array()) return out;
    for (const Json& j : list) {
        // Unreadable entries are skipped, so the result can be shorter than the stored list.
        if (auto s = fromJson(j)) out.push_back(std::move(*s));
    }
    return out;
}

std::int64_t SpinJournal::totalBets() {
    return protectedPrefs().getLong(kTotalBetsKey, 0);
}

std::int64_t SpinJournal::totalWins() {
    return protectedPrefs().getLong(kTotalWinsKey, 0);
}

std::optional<SettledSpin> settleInterruptedSpin() {
    CoinHelper::initCoins();
    // This copy is taken before complete(), which clears the open record; the jackpot names and
    // the message below are drawn from it.
    auto spin = SpinJournal::open();
    if (!spin) return std::nullopt;
    SettledSpin settled;
    settled.paidNow = SpinJournal::complete();
    // A jackpot the spin won was paid now, so it must not stand at its old amount to be won again.
    // A stored amount below the start amount is raised to it when the machine next opens; one still
    // where earlier versions kept it is reset there too, so it cannot move over at its old amount.
    bool reset = false;
    for (const std::string& name : spin->jackpotNames) {
        const std::string key = JackPot::key(spin->machine, name);
        if (prefs().hasKey(key)) {
            prefs().setString(key, "0");
            if (!prefs().save()) log::error("spin journal: the reset jackpots could not be saved");
        }
        if (!protectedPrefs().hasKey(key)) continue;
        protectedPrefs().setString(key, "0");
        reset = true;
    }
    if (reset && !protectedPrefs().save()) log::error("spin journal: the reset jackpots could not be saved");
    // The copy still holds the old paid figure, so it is brought up to date by hand: 1000 paid
    // before and 300 now gives 1300. The message names the whole win, not just the part paid now.
    spin->paid += settled.paidNow;
    settled.spin = *spin;
    settled.message = text::format("Your last spin was interrupted. Its win of {0} coins was paid.",
                                   text::formatNumber(settled.spin.win(), "#,##0"));
    log::info("spin journal: spin " + std::to_string(spin->seq) + " on " + spin->machine + " settled, " +
              std::to_string(settled.paidNow) + " coins paid");
    return settled;
}

void writeLastSpins(std::ostream& out) {
    const auto spins = SpinJournal::lastSpins();
    if (spins.empty()) out << "No spins yet.\n";
    for (const JournaledSpin& s : spins) {
        out << "#" << s.seq << " " << s.machine << (s.freeSpin ? " free" : "") << " bet " << s.bet
            << " stops";
        for (const int stop : s.stops) out << ' ' << stop;
        out << " win " << s.win();
        if (!s.jackpotWins.empty()) {
            out << " (jackpots";
            for (const auto j : s.jackpotWins) out << ' ' << j;
            out << ")";
        }
        if (s.freeSpinsWon > 0) out << " free spins " << s.freeSpinsWon;
        if (s.paid < s.win()) out << " unpaid " << (s.win() - s.paid);
        out << '\n';
    }
    // When no balance is stored, 1000000 is printed in its place.
    out << "total bets " << SpinJournal::totalBets() << " total wins " << SpinJournal::totalWins()
        << " balance " << protectedPrefs().getLong("Coins", 1'000'000) << '\n';
}

}  // namespace slots
