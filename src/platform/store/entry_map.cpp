/*
 * Keeps typed values by key in memory beside a log of unsaved edits, with one flag for each key
 * and type. Setting and erasing update both, pending() turns the log into the work of a save, and
 * markSaved() empties it once that work is done. Loading fills the values and leaves the log
 * alone.
 */
#include "platform/store/entry_map.hpp"

#include <algorithm>

namespace slots {

namespace {
// Types are numbered from 1, so Int (1) uses slot 0 and Bool (5) slot 4.
std::size_t slot(ValueType type) {
    return static_cast<std::size_t>(type) - 1;
}
}  // namespace

const Value* EntryMap::find(std::string_view key, ValueType type) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    const auto& value = it->second[slot(type)];
    return value ? &*value : nullptr;
}

bool EntryMap::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void EntryMap::set(std::string_view key, ValueType type, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Slots{}).first;
    it->second[slot(type)] = std::move(value);
    changes_[{std::string(key), type}] = true;
}

void EntryMap::erase(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    for (std::size_t i = 0; i < kValueTypeCount; ++i) {
        // Overwrites an earlier "write" flag, so a value set and then erased is saved as a
        // removal.
        if (it->second[i]) changes_[{it->first, static_cast<ValueType>(i + 1)}] = false;
    }
    values_.erase(it);
}

// The wipe covers edits logged so far; those made afterwards are logged anew and written after it.
void EntryMap::clear() {
    values_.clear();
    changes_.clear();
    wipe_ = true;
}

void EntryMap::load(std::string key, ValueType type, Value value) {
    values_[std::move(key)][slot(type)] = std::move(value);
}

void EntryMap::drop(std::string key, ValueType type) {
    // A value already present under this key and type wins, and no removal is logged.
    if (find(key, type) == nullptr) changes_[{std::move(key), type}] = false;
}

PendingChanges EntryMap::pending() const {
    PendingChanges out;
    out.wipe = wipe_;
    for (const auto& [id, write] : changes_) {
        if (!write) {
            out.removed.push_back(id);
            continue;
        }
        if (const Value* value = find(id.first, id.second))
            out.written.push_back({id.first, id.second, *value});
    }
    return out;
}

void EntryMap::markSaved() {
    changes_.clear();
    wipe_ = false;
}

}  // namespace slots
