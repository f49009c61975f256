#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/entry_map.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

// The typed getters and setters every store shares; a concrete store decides only how a save
// reaches the disk. `Interface` is Preferences or ProtectedPreferences.
template <class Interface>
class EntryStore : public Interface {
public:
    // True for a value of any type, so getInt can still return its fallback for a key that exists,
    // for instance one holding only a string.
    [[nodiscard]] bool hasKey(std::string_view key) const override { return entries_.hasKey(key); }

    // Ints are kept as 64-bit integers. What setInt stored fits when narrowed back.
    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const override {
        const Value* v = entries_.find(key, ValueType::Int);
        return v ? static_cast<int>(std::get<std::int64_t>(*v)) : fallback;
    }
    [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override {
        const Value* v = entries_.find(key, ValueType::Float);
        return v ? std::get<float>(*v) : fallback;
    }
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const override {
        const Value* v = entries_.find(key, ValueType::String);
        return v ? std::get<std::string>(*v) : std::string(fallback);
    }

    void setInt(std::string_view key, int value) override {
        entries_.set(key, ValueType::Int, static_cast<std::int64_t>(value));
    }
    void setFloat(std::string_view key, float value) override { entries_.set(key, ValueType::Float, value); }
    void setString(std::string_view key, std::string_view value) override {
        entries_.set(key, ValueType::String, std::string(value));
    }
    // Removes the key's values of every type, not just one.
    void deleteKey(std::string_view key) override { entries_.erase(key); }
    void deleteAll() override { entries_.clear(); }

    // With nothing changed it succeeds without calling write(). The changes are marked saved only
    // after write() succeeds, so a failed save is retried in full by the next one, along with
    // anything set in between.
    [[nodiscard]] bool save() override {
        const PendingChanges changes = entries_.pending();
        if (changes.empty()) return true;
        if (!write(changes)) return false;
        entries_.markSaved();
        return true;
    }

protected:
    // Writes the changes as one unit; false leaves them pending for the next save.
    [[nodiscard]] virtual bool write(const PendingChanges& changes) = 0;

    // Open to derived stores, which can fill it through load() without marking the values as
    // changed.
    EntryMap entries_;
};

// The protected store adds long and bool to the shared types.
class ProtectedEntryStore : public EntryStore<ProtectedPreferences> {
public:
    [[nodiscard]] bool failedSeal(std::string_view key) const override {
        return failedSeals_.contains(key) && !entries_.hasKey(key);
    }

    [[nodiscard]] std::int64_t getLong(std::string_view key, std::int64_t fallback = 0) const override {
        const Value* v = entries_.find(key, ValueType::Long);
        return v ? std::get<std::int64_t>(*v) : fallback;
    }
    // Bools share the integer alternative: setBool stores 1 or 0, and any nonzero value reads as
    // true.
    [[nodiscard]] bool getBool(std::string_view key, bool fallback = false) const override {
        const Value* v = entries_.find(key, ValueType::Bool);
        return v ? std::get<std::int64_t>(*v) != 0 : fallback;
    }
    void setLong(std::string_view key, std::int64_t value) override {
        entries_.set(key, ValueType::Long, value);
    }
    void setBool(std::string_view key, bool value) override {
        entries_.set(key, ValueType::Bool, std::int64_t{value ? 1 : 0});
    }

protected:
    // Keys whose value and copy both failed their seals when the store was read.
    std::set<std::string, std::less<>> failedSeals_;
};

}  // namespace slots
