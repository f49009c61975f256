#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace slots {

// Why a store cannot keep what the game does.
enum class StoreProblem {
    None,
    DiskFull,     // the disk (or the player's quota) has no room left
    ReadOnly,     // the data folder or the file may not be written
    CannotWrite,  // another failure of the file or the disk
    NoSealKey,    // the key that seals protected values can be neither read nor made
};
// For the player: "the disk is full", ...
[[nodiscard]] std::string_view describe(StoreProblem problem);

// A key-value store of the player's state. An entry is (key, type): a key written as int and then
// as string holds two separate entries, and each getter reads only its own type. hasKey is true when
// the key exists with any type. Changes live in memory until save(), which writes them all in one
// transaction; a failed save keeps them in memory for the next one.
class Preferences {
public:
    virtual ~Preferences() = default;

    [[nodiscard]] virtual bool hasKey(std::string_view key) const = 0;
    [[nodiscard]] virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    [[nodiscard]] virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    [[nodiscard]] virtual std::string getString(std::string_view key,
                                                std::string_view fallback = {}) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;  // every type of the key
    virtual void deleteAll() = 0;
    [[nodiscard]] virtual bool save() = 0;

    // None while saves reach the disk; otherwise why they do not (the file opened read-only, the
    // last save failed). Stores in memory have none.
    [[nodiscard]] virtual StoreProblem problem() const { return StoreProblem::None; }
    // Tries again to reach the disk (the file opened for writing once it can be) and saves what
    // waits; problem() tells how it went.
    virtual void retry() { (void)save(); }
};

// The store for values that guard the economy (coins, supplies, cash-out phases): also long and
// bool, and every value sealed so that an edited value reads as absent.
class ProtectedPreferences : public Preferences {
public:
    [[nodiscard]] virtual std::int64_t getLong(std::string_view key, std::int64_t fallback = 0) const = 0;
    [[nodiscard]] virtual bool getBool(std::string_view key, bool fallback = false) const = 0;
    virtual void setLong(std::string_view key, std::int64_t value) = 0;
    virtual void setBool(std::string_view key, bool value) = 0;

    // True when `key` was saved but neither its value nor its last good copy passes its seal, and
    // nothing has been written under it since: it reads as absent, and what it guarded must fall
    // back to its smallest sane value rather than its default (no edit may pay).
    [[nodiscard]] virtual bool failedSeal(std::string_view key) const = 0;
};

// The game's two stores. Start-up installs the SQLite ones (installGameStores in game_stores.hpp); tests
// install in-memory ones. Until then, and for a null argument, each is a fresh in-memory store.
Preferences& prefs();
ProtectedPreferences& protectedPrefs();
void installStores(std::unique_ptr<Preferences> plain, std::unique_ptr<ProtectedPreferences> sealed);

}  // namespace slots
