/*
 * Maps each currency to the fixed word that stands for it in text, with "Unknown" for numbers
 * outside the enum, such as 2.
 */
#include "progress/currency.hpp"

namespace slots {

std::string_view currencyName(Currency currency) {
    switch (currency) {
        case Currency::Ad: return "Ad";
        case Currency::Coin: return "Coin";
        case Currency::PayPal: return "PayPal";
        case Currency::Amazon: return "Amazon";
        case Currency::iPhone13: return "iPhone13";
    }
    return "Unknown";
}

}  // namespace slots
