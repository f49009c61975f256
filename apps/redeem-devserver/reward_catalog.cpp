/*
 * Turns a JSON reward configuration into items grouped by currency, and keeps the text it came
 * from. Loading reads a file and hands its contents to the parser, which checks the structure from
 * the outside in and gives up at the first problem, leaving a message in the error string. Lookups
 * afterwards work on the parsed items alone, while the kept text is what gets sent out.
 */
#include "reward_catalog.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

namespace slots::devserver {

namespace {
// The whole string must be the number: "12.5" gives 12.5, but "12.5 USD" stops before the end and
// gives nothing, as does an empty string. from_chars ignores the locale, so the decimal separator
// is a point on each machine.
std::optional<double> readDecimal(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The returned pointer points into object, so the parsed document must outlive it. On failure,
// error gets the path of the key, such as "data.mulit_currency".
const Json* member(const Json& object, const char* key, Json::value_t type, std::string& error,
                   const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->type() != type) {
        error = where + "." + key + " is missing or of the wrong type";
        return nullptr;
    }
    return &*it;
}
}  // namespace

std::optional<RewardCatalog> RewardCatalog::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto catalog = fromText(buffer.str(), error);
    if (!catalog) error = file.string() + ": " + error;
    return catalog;
}

std::optional<RewardCatalog> RewardCatalog::fromText(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the is_object()
    // test below also catches.
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const Json* success = member(doc, "isSuccess", Json::value_t::boolean, error, "document");
    if (!success) return std::nullopt;

    RewardCatalog catalog;
    catalog.text_ = text;  // as written, so the game sees the designers' key order
    // Such a document needs no data, so the catalog ends up without currencies and hasCurrency()
    // is false for each name.
    if (!success->get<bool>()) return catalog;

    const Json* data = member(doc, "data", Json::value_t::object, error, "document");
    if (!data) return std::nullopt;
    const Json* currencies = member(*data, "mulit_currency", Json::value_t::array, error, "data");
    if (!currencies) return std::nullopt;
    for (const Json& entry : *currencies) {
        if (!entry.is_object()) {
            error = "a currency entry is not an object";
            return std::nullopt;
        }
        const Json* name = member(entry, "currency", Json::value_t::string, error, "currency");
        if (!name) return std::nullopt;
        const std::string where = name->get<std::string>();
        const Json* items = member(entry, "item_configs", Json::value_t::array, error, where);
        if (!items) return std::nullopt;
        std::vector<Item> list;
        for (const Json& item : *items) {
            if (!item.is_object()) {
                error = where + " has an item that is not an object";
                return std::nullopt;
            }
            const Json* value = member(item, "value", Json::value_t::string, error, where + " item");
            if (!value) return std::nullopt;
            const auto amount = readDecimal(value->get<std::string>());
            if (!amount) {
                error = where + " item value \"" + value->get<std::string>() + "\" is not a decimal number";
                return std::nullopt;
            }
            const auto itemName = item.find("item_name");
            // An item without a text name is kept under an empty name; its value has been checked
            // all the same.
            list.push_back(
                {itemName != item.end() && itemName->is_string() ? itemName->get<std::string>() : "",
                 *amount});
        }
        // These parts are not stored. They are checked so that a document lacking them is turned
        // down here and not handed out.
        for (const char* key : {"pop_rules", "item_configs"}) {
            if (!member(entry, key, Json::value_t::array, error, where)) return std::nullopt;
        }
        if (!member(entry, "cash_rule", Json::value_t::object, error, where)) return std::nullopt;
        // A currency listed twice keeps the items of its last entry.
        catalog.items_[where] = std::move(list);
    }
    return catalog;
}

// The first item with the name wins. The pointer refers to the catalog's own storage and is valid
// as long as the catalog is.
const RewardCatalog::Item* RewardCatalog::findItem(const std::string& currency,
                                                   const std::string& name) const {
    const auto it = items_.find(currency);
    if (it == items_.end()) return nullptr;
    for (const Item& item : it->second) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

}  // namespace slots::devserver
