/*
 * Turns the plain text of a cash-out request into a record and judges that record against the
 * reward catalog. The two steps are separate because they fail differently: readCashoutRequest
 * rejects a body that is no request at all, while refusalOf gives a reason meant for the player.
 * Neither touches the ledger or keeps state, so the caller adds the review id and the time and
 * does the recording.
 */
#include "cashout_request.hpp"

#include <cmath>

#include "platform/core/json.hpp"

namespace slots::devserver {

namespace {
// Accounts are e-mail addresses; anything longer than the longest legal address is not one.
constexpr std::size_t kMaxAccountLength = 254;
// The game's request ids are 32 hex digits; anything much longer is not one.
constexpr std::size_t kMaxRequestIdLength = 64;

// Amounts are doubles, so they are compared to within half a cent: 12.50 equals 12.504 but not
// 12.51.
bool sameAmount(double a, double b) {
    return std::fabs(a - b) < 0.005;
}

std::string stringOr(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<CashoutRecord> readCashoutRequest(std::string_view plainBody, std::string& why) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const Json request = Json::parse(plainBody.begin(), plainBody.end(), nullptr, false);
    if (!request.is_object()) {
        why = "the body is not a JSON object";
        return std::nullopt;
    }
    const auto cash = request.find("cashInfo");
    if (cash == request.end() || !cash->is_object()) {
        why = "cashInfo is missing";
        return std::nullopt;
    }
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto it = cash->find(key);
        if (it == cash->end() || !it->is_number()) return std::nullopt;
        return it->get<double>();
    };
    const auto balance = number("amount");
    const auto itemValue = number("itemValue");
    if (!balance || !itemValue) {
        why = "cashInfo.amount and cashInfo.itemValue must be numbers";
        return std::nullopt;
    }
    CashoutRecord record;
    record.requestId = stringOr(request, "requestId");
    // Text fields that are missing or not strings become empty and pass on to refusalOf; of the
    // text fields, only an overlong request id is rejected here.
    if (record.requestId.size() > kMaxRequestIdLength) {
        why = "requestId is too long";
        return std::nullopt;
    }
    record.currency = stringOr(*cash, "itemCurrency");
    record.itemName = stringOr(*cash, "itemName");
    record.itemValue = *itemValue;
    record.balance = *balance;
    record.account = stringOr(*cash, "paypalAccount");
    record.email = stringOr(*cash, "email");
    record.gameId = stringOr(request, "gameId");
    record.deviceId = stringOr(request, "deviceId");
    if (const auto a = request.find("achievement"); a != request.end()) record.achievement = a->dump();
    return record;
}

std::optional<std::string> refusalOf(const CashoutRecord& request, const RewardCatalog& catalog) {
    // The account comes first and the e-mail stands in when it is empty. Both are members of the
    // request, so the reference stays valid.
    const std::string& account = request.account.empty() ? request.email : request.account;
    if (account.empty() || account.size() > kMaxAccountLength || account.find('@') == std::string::npos) {
        return "please enter a valid account e-mail";
    }
    if (!catalog.hasCurrency(request.currency)) return "unknown currency " + request.currency;
    if (request.itemName == "AllAmount") {
        // A whole-balance cash-out has no catalog item, so its value must be positive and equal
        // the balance: 300 of 300 passes, 299 of 300 does not.
        if (request.itemValue <= 0 || !sameAmount(request.itemValue, request.balance)) {
            return "the amount does not match the balance";
        }
    } else {
        const auto* item = catalog.findItem(request.currency, request.itemName);
        if (item == nullptr) return "unknown item " + request.itemName;
        if (!sameAmount(item->value, request.itemValue)) return "the item value does not match";
    }
    // The same half cent of slack: a balance of 99.996 buys an item of 100, one of 99.99 does not.
    if (request.balance + 0.005 < request.itemValue) return "the balance is too low for this item";
    return std::nullopt;
}

}  // namespace slots::devserver
