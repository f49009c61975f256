#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/preferences.hpp"
#include "slot/machine.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots {

// A progressive jackpot of one machine: it grows after every spin, is won when its symbol (or any
// symbol) fills exactly its number of cells, and falls back to its start amount once paid.
class JackPot {
public:
    // The amount lives in the protected store, sealed like the coins it pays. Without a store the
    // jackpot neither loads nor saves and starts at its start amount. `olderStore` is where earlier
    // versions kept it, unsealed: an amount found only there is moved over once.
    JackPot(JackPotData data, std::string machineID, ProtectedPreferences* store, Preferences* olderStore = nullptr);

    [[nodiscard]] static std::string key(std::string_view machineID, std::string_view jpName);
    [[nodiscard]] static std::int64_t getJackpotAmount(const ProtectedPreferences& store, std::string_view machineID,
                                                       std::string_view jpName, std::int64_t defaultValue);

    void load();
    // What one spin adds: incValue, or that percentage of the start amount (truncated).
    [[nodiscard]] std::int64_t increment() const;
    // The most this jackpot can hold after the spins the journal counts: its start amount plus one
    // increment a spin. A loaded amount above it was not grown by play.
    [[nodiscard]] std::int64_t mostAfterSpins(std::uint64_t spins) const;
    void increase();
    void add(std::int64_t count);
    void setCount(std::int64_t count);
    void resetAmount() { setCount(data_.startAmount); }

    void searchWin(const Window& window);
    [[nodiscard]] bool haveWin() const {
        return winSymbols && static_cast<int>(winSymbols->size()) == data_.symbolsCount;
    }
    void resetWin() { winSymbols.reset(); }

    [[nodiscard]] std::int64_t amount() const { return amount_; }
    [[nodiscard]] const JackPotData& data() const { return data_; }
    [[nodiscard]] const std::string& machineID() const { return machineID_; }

    bool active = true;
    std::optional<std::vector<Cell>> winSymbols;
    std::function<void(std::int64_t)> changeEvent;
    std::function<void(std::int64_t)> loadEvent;
    // The machine-wide broadcast (machine id, jackpot name, amount) the lobby displays listen to.
    std::function<void(const std::string&, const std::string&, std::int64_t)> changeJackpotEvent;

private:
    JackPotData data_;
    std::string machineID_;
    ProtectedPreferences* store_;
    Preferences* olderStore_;
    std::int64_t amount_ = 0;
};

// Reads a stored amount: a decimal integer, optionally signed and surrounded by white space.
[[nodiscard]] std::optional<std::int64_t> parseStoredAmount(std::string_view text);

}  // namespace slots
