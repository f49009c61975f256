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
    [[nodiscard]] static std::int64_t GetJPAmount(const ProtectedPreferences& store, std::string_view machineID,
                                                  std::string_view jpName, std::int64_t defaultValue);

    void Load();
    // What one spin adds: incValue, or that percentage of the start amount (truncated).
    [[nodiscard]] std::int64_t Increment() const;
    // The most this jackpot can hold after the spins the journal counts: its start amount plus one
    // increment a spin. A loaded amount above it was not grown by play.
    [[nodiscard]] std::int64_t MostAfterSpins(std::uint64_t spins) const;
    void Increase();
    void Add(std::int64_t count);
    void SetCount(std::int64_t count);
    void ResetAmount() { SetCount(data_.startAmount); }

    void SearchWin(const Window& window);
    [[nodiscard]] bool HaveWin() const {
        return WinSymbols && static_cast<int>(WinSymbols->size()) == data_.symbolsCount;
    }
    void ResetWin() { WinSymbols.reset(); }

    [[nodiscard]] std::int64_t Amount() const { return amount_; }
    [[nodiscard]] const JackPotData& data() const { return data_; }
    [[nodiscard]] const std::string& machineID() const { return machineID_; }

    bool active = true;
    std::optional<std::vector<Cell>> WinSymbols;
    std::function<void(std::int64_t)> ChangeEvent;
    std::function<void(std::int64_t)> LoadEvent;
    // The machine-wide broadcast (machine id, jackpot name, amount) the lobby displays listen to.
    std::function<void(const std::string&, const std::string&, std::int64_t)> ChangeJackpotEvent;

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
