#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

// What a reward or an offer is paid in. The numbers are stored and compared; the names are written
// into texts and analytics. 2 is reserved.
enum class Currency : int { Ad = 0, Coin = 1, PayPal = 3, Amazon = 4, IPhone13 = 5 };

[[nodiscard]] std::string_view currencyName(Currency currency);
// The picture of a currency: a banknote for PayPal cash, a gift card for Amazon cash, a phone piece,
// a coin for the rest.
[[nodiscard]] std::string currencyIcon(Currency currency);

// One coin offer of the shop; the first is the free offer paid for with a rewarded ad.
struct CoinPack {
    std::string pid;
    Currency currency = Currency::Coin;
    std::int64_t amount = 0;
    std::string price;
};

}  // namespace slots
