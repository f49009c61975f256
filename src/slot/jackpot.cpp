/*
 * Keeps one growing amount per machine and jackpot name, held in the store as decimal text, and
 * finds the window cells that win it. load() brings the amount in and holds it between the start
 * amount and what the counted spins could have added. Later changes through increase(), add() and
 * resetAmount() all end in setCount(), which stores the text and then runs the callbacks.
 * searchWin() reads only the window and leaves its cells in winSymbols for haveWin(), without
 * touching the amount.
 */
#include "slot/jackpot.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/log.hpp"
#include "progress/coin_sum.hpp"
#include "slot/spin_journal.hpp"

namespace slots {

std::optional<std::int64_t> parseStoredAmount(std::string_view text) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops early and a number beyond 64 bits sets ec, and
    // both give no value rather than a partial one.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

JackPot::JackPot(JackPotData data, std::string machineID, ProtectedPreferences* store, Preferences* olderStore)
    : data_(std::move(data)), machineID_(std::move(machineID)), store_(store), olderStore_(olderStore) {
    // A negative increment counts as none. A group in searchWin() has at least one cell, so a
    // symbol count below 1 could never match.
    data_.incValue = std::max<std::int64_t>(0, data_.incValue);
    data_.symbolsCount = std::max(1, data_.symbolsCount);
    amount_ = data_.startAmount;
}

std::string JackPot::key(std::string_view machineID, std::string_view jpName) {
    return std::string(machineID) + "_vq_slot_jackpot_" + std::string(jpName);
}

std::int64_t JackPot::getJackpotAmount(const ProtectedPreferences& store, std::string_view machineID,
                                       std::string_view jpName, std::int64_t defaultValue) {
    const std::string k = key(machineID, jpName);
    log::debug("get jp: " + k);
    const auto stored = parseStoredAmount(store.getString(k));
    // Text that does not parse gives the default, and a stored amount below the default is raised
    // to it.
    return std::max(defaultValue, stored.value_or(defaultValue));
}

void JackPot::load() {
    if (store_) {
        const std::string k = key(machineID_, data_.jpName);
        log::debug("Load jp: " + k);
        std::optional<std::int64_t> stored = parseStoredAmount(store_->getString(k));
        // The older store is consulted only while the protected one has no entry under this key,
        // so a leftover copy cannot replace a newer amount.
        const bool moving = !store_->hasKey(k) && olderStore_ != nullptr && olderStore_->hasKey(k);
        if (moving) {
            stored = parseStoredAmount(olderStore_->getString(k));
            log::info("jackpot " + k + " moves to the protected store");
        }
        amount_ = std::max(data_.startAmount, stored.value_or(data_.startAmount));
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge number of spins and lift the limit.
        const auto spins = static_cast<std::uint64_t>(std::max<std::int64_t>(0, store_->getLong(SpinJournal::kSeqKey, 0)));
        if (const std::int64_t most = mostAfterSpins(spins); amount_ > most) {
            log::warn("jackpot " + k + ": the saved amount is more than " + std::to_string(spins) +
                      " spins can have grown it; it reads as " + std::to_string(most));
            amount_ = most;
        }
        // Writes back only when the text was unreadable, the limits changed the amount, or it came
        // from the older store.
        if (!stored || *stored != amount_ || moving) store_->setString(k, std::to_string(amount_));
        // The unsealed copy goes once the sealed one is on disk (or was already there).
        if (olderStore_ != nullptr && olderStore_->hasKey(k) && (!moving || store_->save())) {
            olderStore_->deleteKey(k);
            (void)olderStore_->save();
        }
    } else {
        amount_ = data_.startAmount;
    }
    if (loadEvent) loadEvent(amount_);
}

std::int64_t JackPot::mostAfterSpins(std::uint64_t spins) const {
    // Capping before the cast keeps a huge unsigned count from turning negative. With a start of
    // 1000 and an increment of 5, 200 spins allow 2000.
    const auto count = static_cast<std::int64_t>(std::min<std::uint64_t>(spins, coins::kMost));
    return coins::add(data_.startAmount, coins::multiply(std::max<std::int64_t>(0, increment()), count));
}

std::int64_t JackPot::increment() const {
    return data_.increment();
}

void JackPot::increase() {
    setCount(coins::add(amount_, increment()));
}

void JackPot::add(std::int64_t count) {
    setCount(coins::add(amount_, count));
}

void JackPot::setCount(std::int64_t count) {
    const std::int64_t next = std::max(data_.startAmount, count);
    // An unchanged amount is neither stored nor announced, so resetting a jackpot already at its
    // start is silent.
    if (next == amount_) return;
    amount_ = next;
    // Stored before the callbacks run, so a listener that reads the store again gets the new
    // amount.
    if (store_) store_->setString(key(machineID_, data_.jpName), std::to_string(amount_));
    if (changeEvent) changeEvent(amount_);
    if (changeJackpotEvent) changeJackpotEvent(machineID_, data_.jpName, amount_);
}

void JackPot::searchWin(const Window& window) {
    winSymbols.reset();
    if (!active) return;
    // Groups in order of first appearance: reels left to right, cells top to bottom.
    std::vector<int> order;
    std::vector<std::vector<Cell>> groups;
    for (int reel = 0; reel < window.reels; ++reel) {
        for (int cell = 0; cell < window.rows[reel]; ++cell) {
            const int id = window.at(reel, cell);
            // A symbol's position in order is also its group's position in groups, so the two must
            // grow together.
            const auto it = std::find(order.begin(), order.end(), id);
            if (it == order.end()) {
                order.push_back(id);
                groups.push_back({Cell{reel, cell}});
            } else {
                groups[static_cast<std::size_t>(it - order.begin())].push_back(Cell{reel, cell});
            }
        }
    }
    for (std::size_t g = 0; g < order.size(); ++g) {
        // An id of -1 accepts any symbol, and then the first group of the right size wins.
        if (data_.jpSymbolId != -1 && order[g] != data_.jpSymbolId) continue;
        if (static_cast<int>(groups[g].size()) == data_.symbolsCount) {
            winSymbols = std::move(groups[g]);
            return;
        }
        // Each symbol has one group, so once the required symbol's group has the wrong size no
        // later one can match.
        if (data_.jpSymbolId != -1) return;
    }
}

}  // namespace slots
