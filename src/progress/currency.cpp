/*
 * Gives a currency its name for texts and its picture path, through two switches that keep no
 * state.
 */
#include "progress/currency.hpp"

namespace slots {

std::string_view currencyName(Currency currency) {
    switch (currency) {
        case Currency::Ad: return "Ad";
        case Currency::Coin: return "Coin";
        case Currency::PayPal: return "PayPal";
        case Currency::Amazon: return "Amazon";
        case Currency::IPhone13: return "iPhone13";
    }
    // Reached only by a number outside the enum, such as the reserved 2.
    return "Unknown";
}

std::string currencyIcon(Currency currency) {
    switch (currency) {
        case Currency::PayPal: return "art/ui/icon_cash";
        case Currency::Amazon: return "art/ui/icon_gift_card";
        case Currency::IPhone13: return "art/ui/icon_phone_piece";
        default: return "art/ui/icon_coin";
    }
}

}  // namespace slots
