#pragma once

#include <string>
#include <vector>

namespace slots {

// A cash-out request that was sent but whose answer has not settled it yet: accepted (the balance is
// debited) or refused. Each is written before its request leaves, so a game killed or cut off while
// the server decides can ask again with the same request id and get the first answer.
struct UnsettledCashOut {
    std::string requestId;
    std::string email;
    std::string paypalAccount;
    std::string currency;
    std::string itemName;
    float itemValue = 0;
    float amount = 0;  // the currency's balance when the request was first sent
    std::string tag;   // who asked, so a late answer reaches the right order
};

// The list lives in the protected store beside the balances, outside the counters sent to the server.
class UnsettledCashOuts {
  public:
    static constexpr const char* kKey = "cash_outs_unsettled";

    [[nodiscard]] static std::vector<UnsettledCashOut> all();
    // Adds the request, or replaces the one with its id.
    static void put(const UnsettledCashOut& cashOut);
    static void remove(const std::string& requestId);
    // 32 hex digits from the system's generator: never repeated by a replayed game seed.
    [[nodiscard]] static std::string newRequestId();
};

}  // namespace slots
