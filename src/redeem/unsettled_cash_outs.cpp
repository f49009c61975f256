#include "redeem/unsettled_cash_outs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/crypto/secure_random.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

namespace {
std::string textOf(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float amountOf(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return NAN;
    return it->get<float>();
}

Json toJson(const UnsettledCashOut& c) {
    return Json{{"requestId", c.requestId},
                {"email", c.email},
                {"paypalAccount", c.paypalAccount},
                {"currency", c.currency},
                {"itemName", c.itemName},
                {"itemValue", c.itemValue},
                {"amount", c.amount},
                {"tag", c.tag}};
}

void write(const std::vector<UnsettledCashOut>& list) {
    if (list.empty()) {
        protectedPrefs().deleteKey(UnsettledCashOuts::kKey);
        return;
    }
    Json array = Json::array();
    for (const auto& c : list) array.push_back(toJson(c));
    protectedPrefs().setString(UnsettledCashOuts::kKey, array.dump());
}
}  // namespace

std::vector<UnsettledCashOut> UnsettledCashOuts::all() {
    std::vector<UnsettledCashOut> list;
    const std::string text = protectedPrefs().getString(kKey, "");
    if (text.empty()) return list;
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        log::warn("the unsettled cash-outs could not be read; they are left as they are");
        return list;
    }
    for (const auto& entry : doc) {
        if (!entry.is_object()) continue;
        UnsettledCashOut c;
        c.requestId = textOf(entry, "requestId");
        c.email = textOf(entry, "email");
        c.paypalAccount = textOf(entry, "paypalAccount");
        c.currency = textOf(entry, "currency");
        c.itemName = textOf(entry, "itemName");
        c.itemValue = amountOf(entry, "itemValue");
        c.amount = amountOf(entry, "amount");
        c.tag = textOf(entry, "tag");
        if (c.requestId.empty() || c.currency.empty() || !std::isfinite(c.itemValue) ||
            !std::isfinite(c.amount)) {
            log::warn("an unsettled cash-out entry is incomplete and is skipped");
            continue;
        }
        list.push_back(std::move(c));
    }
    return list;
}

void UnsettledCashOuts::put(const UnsettledCashOut& cashOut) {
    auto list = all();
    const auto same = std::find_if(list.begin(), list.end(), [&](const UnsettledCashOut& c) {
        return c.requestId == cashOut.requestId;
    });
    if (same != list.end()) {
        *same = cashOut;
    } else {
        list.push_back(cashOut);
    }
    write(list);
}

void UnsettledCashOuts::remove(const std::string& requestId) {
    auto list = all();
    std::erase_if(list, [&](const UnsettledCashOut& c) { return c.requestId == requestId; });
    write(list);
}

std::string UnsettledCashOuts::newRequestId() {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(crypto::secureRandom64()),
                  static_cast<unsigned long long>(crypto::secureRandom64()));
    return text;
}

}  // namespace slots
