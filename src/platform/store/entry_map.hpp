#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace slots {

// The type half of an entry's identity. The numbers are written to disk and go into the seals, so
// they never change.
enum class ValueType : std::uint8_t { Int = 1, Float = 2, String = 3, Long = 4, Bool = 5 };
inline constexpr std::size_t kValueTypeCount = 5;

// Int, Long and Bool hold the integer alternative, Float the float, String the string.
using Value = std::variant<std::int64_t, float, std::string>;

struct Entry {
    std::string key;
    ValueType type{};
    Value value;
};

// What a save has to write since the last successful one. When `wipe` is set every stored entry
// goes first (deleteAll), then `removed`, then `written`.
struct PendingChanges {
    bool wipe = false;
    std::vector<std::pair<std::string, ValueType>> removed;
    std::vector<Entry> written;

    [[nodiscard]] bool empty() const { return !wipe && removed.empty() && written.empty(); }
};

// The in-memory half of a store: typed values by key, and the changes not yet saved.
class EntryMap {
public:
    [[nodiscard]] const Value* find(std::string_view key, ValueType type) const;
    [[nodiscard]] bool hasKey(std::string_view key) const;

    void set(std::string_view key, ValueType type, Value value);
    void erase(std::string_view key);
    void clear();

    // A value read from disk: present, but nothing to save.
    void load(std::string key, ValueType type, Value value);
    // A row on disk that was not loaded: removed from the disk at the next save.
    void drop(std::string key, ValueType type);

    [[nodiscard]] PendingChanges pending() const;
    void markSaved();

private:
    using Slots = std::array<std::optional<Value>, kValueTypeCount>;
    // true: write the current value; false: delete the stored one.
    using Changes = std::map<std::pair<std::string, ValueType>, bool>;

    std::map<std::string, Slots, std::less<>> values_;
    Changes changes_;
    bool wipe_ = false;
};

}  // namespace slots
