/*
 * Keeps the reward service's values in the protected preferences under prefixed keys, together
 * with a text registry of those keys and their types. Each setter writes the value and then
 * registers its key, and getAll walks the registry to read everything back with the getter that
 * fits the type. The setters do not save; changes are written out when save is called.
 */
#include "redeem/redeem_store.hpp"

#include "platform/store/preferences.hpp"
#include "redeem/redeem_base.hpp"

namespace slots {

namespace {
// The name "all_keys" must stay unused, because with the prefix it becomes the registry's own key.
std::string fullKey(std::string_view name) {
    return std::string(RedeemStore::kKeyPrefix) + std::string(name);
}
}  // namespace

int RedeemStore::getInt(std::string_view name, int fallback) {
    return protectedPrefs().getInt(fullKey(name), fallback);
}

void RedeemStore::setInt(std::string_view name, int value) {
    const std::string key = fullKey(name);
    protectedPrefs().setInt(key, value);
    registerKey(key, kTypeInt);
}

void RedeemStore::addInt(std::string_view name, int delta) {
    // A name not stored yet counts as 0, so the first add stores delta itself. Going through
    // setInt also registers the key.
    setInt(name, getInt(name, 0) + delta);
}

float RedeemStore::getFloat(std::string_view name, float fallback) {
    return protectedPrefs().getFloat(fullKey(name), fallback);
}

void RedeemStore::setFloat(std::string_view name, float value) {
    const std::string key = fullKey(name);
    protectedPrefs().setFloat(key, value);
    registerKey(key, kTypeFloat);
}

void RedeemStore::addFloat(std::string_view name, float delta) {
    setFloat(name, getFloat(name, 0.0f) + delta);
}

std::string RedeemStore::getString(std::string_view name, std::string_view fallback) {
    return protectedPrefs().getString(fullKey(name), fallback);
}

void RedeemStore::setString(std::string_view name, std::string_view value) {
    const std::string key = fullKey(name);
    protectedPrefs().setString(key, value);
    registerKey(key, kTypeString);
}

bool RedeemStore::save() {
    const bool saved = protectedPrefs().save();
    if (!saved) RedeemBase::log("the store could not be saved; changes are kept for the next save");
    return saved;
}

// The type is part of the entry, so a name written first as int and then as float is listed twice,
// as "RDM_a#1,RDM_a#3,". Keys must not contain a comma, which is where getAll cuts.
void RedeemStore::registerKey(const std::string& key, int type) {
    RedeemBase::log("add key " + key);
    const std::string entry = key + "#" + std::to_string(type) + ",";
    const std::string registry = protectedPrefs().getString(kAllKeys, "");
    // Entries are matched whole: "RDM_a#1," must not count as present inside "XRDM_a#1,".
    const std::string framed = "," + registry;
    // The comma put in front lets the very first entry match as well.
    if (framed.find("," + entry) != std::string::npos) return;
    const std::string updated = registry + entry;
    RedeemBase::log("save " + std::string(kAllKeys) + " " + updated);
    // Written directly, since setString would prefix the key again and list the registry in
    // itself.
    protectedPrefs().setString(kAllKeys, updated);
}

std::vector<std::pair<std::string, std::string>> RedeemStore::getAll() {
    std::vector<std::pair<std::string, std::string>> all;
    const std::string registry = protectedPrefs().getString(kAllKeys, "");
    std::size_t start = 0;
    while (start < registry.size()) {
        std::size_t end = registry.find(',', start);
        if (end == std::string::npos) end = registry.size();
        const std::string entry = registry.substr(start, end - start);
        start = end + 1;
        // The last '#' separates the type, so a key may contain one itself: "RDM_a#b#1" gives the
        // key "RDM_a#b" and type 1.
        const auto hash = entry.rfind('#');
        if (entry.empty() || hash == std::string::npos) continue;
        const std::string key = entry.substr(0, hash);
        const std::string type = entry.substr(hash + 1);
        if (type == "1") {
            all.emplace_back(key, std::to_string(protectedPrefs().getInt(key, 0)));
        } else if (type == "2") {
            all.emplace_back(key, protectedPrefs().getString(key, ""));
        } else if (type == "3") {
            all.emplace_back(key, RedeemBase::floatToString(protectedPrefs().getFloat(key, 0.0f)));
        }
    }
    return all;
}

}  // namespace slots
