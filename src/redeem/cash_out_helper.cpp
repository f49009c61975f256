#include "redeem/cash_out_helper.hpp"

#include <chrono>

#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/text_conversions.hpp"

namespace slots {

namespace {

ProtectedPreferences& store() { return protectedPrefs(); }

void save() { (void)store().save(); }

text::DateTime readDate(const std::string& key) {
    if (!store().hasKey(key)) return text::kEarliestDateTime;
    return text::readDateTime(store().getString(key));
}

// For the 24-hour windows a missing start means "now": the window has just begun.
text::DateTime readDateOrNow(std::string_view key) {
    if (!store().hasKey(key)) return CashOutHelper::now();
    return text::readDateTime(store().getString(key));
}

void writeDate(std::string_view key, text::DateTime t) {
    store().setString(key, text::formatDateTime(t));
    save();
}

int readCounter(const std::string& key) {
    const int stored = store().getInt(key, -1);
    return stored < 0 ? RedeemApi::getShowAdNumber() : stored;
}

void writeInt(std::string_view key, int value) {
    store().setInt(key, value);
    save();
}

}  // namespace

std::string CashOutHelper::itemKey(std::string_view base, Currency currency, int index) {
    return std::string(base) + std::string(currencyName(currency)) + std::to_string(index);
}

text::DateTime CashOutHelper::now() {
    return std::chrono::time_point_cast<std::chrono::seconds>(wallClock().now());
}

RedeemItemStatus CashOutHelper::getRedeemItemStatus(Currency currency, int index) {
    return static_cast<RedeemItemStatus>(store().getInt(itemKey(kItemStatus, currency, index), 0));
}

void CashOutHelper::setRedeemItemStatus(Currency currency, int index, RedeemItemStatus status) {
    writeInt(itemKey(kItemStatus, currency, index), static_cast<int>(status));
}

text::DateTime CashOutHelper::getDateStartDelivery(Currency currency, int index) {
    return readDate(itemKey(kDateStartDelivery, currency, index));
}

void CashOutHelper::setDateStartDelivery(Currency currency, int index, text::DateTime t) {
    writeDate(itemKey(kDateStartDelivery, currency, index), t);
}

int CashOutHelper::getNumAdsOnDelivery(Currency currency, int index) {
    return readCounter(itemKey(kNumAdsOnDelivery, currency, index));
}

void CashOutHelper::setNumAdsOnDelivery(Currency currency, int index, int count) {
    writeInt(itemKey(kNumAdsOnDelivery, currency, index), count);
}

text::DateTime CashOutHelper::getDateStartOrder(Currency currency, int index) {
    return readDate(itemKey(kDateStartOrder, currency, index));
}

void CashOutHelper::setDateStartOrder(Currency currency, int index, text::DateTime t) {
    writeDate(itemKey(kDateStartOrder, currency, index), t);
}

int CashOutHelper::getNumAdsOnOrder(Currency currency, int index) {
    return readCounter(itemKey(kNumAdsOnOrder, currency, index));
}

void CashOutHelper::setNumAdsOnOrder(Currency currency, int index, int count) {
    writeInt(itemKey(kNumAdsOnOrder, currency, index), count);
}

text::DateTime CashOutHelper::getDateRedeemed(Currency currency, int index) {
    return readDate(itemKey(kDateRedeemed, currency, index));
}

void CashOutHelper::setDateRedeemed(Currency currency, int index, text::DateTime t) {
    writeDate(itemKey(kDateRedeemed, currency, index), t);
}

int CashOutHelper::getNumBreakPbOnDelivery(Currency currency, int index) {
    const int stored = store().getInt(itemKey(kNumBreakPbOnDelivery, currency, index), -1);
    return stored < 0 ? getBreakPiggyBankNumber() : stored;
}

int CashOutHelper::getBreakPiggyBankNumber() {
    return store().getInt(kBreakPiggyBankNumber, 0);
}

void CashOutHelper::increaseBreakPiggyBankNumber() {
    writeInt(kBreakPiggyBankNumber, getBreakPiggyBankNumber() + 1);
}

void CashOutHelper::setDataOnRedeemAnItem(Currency currency, int index) {
    store().setString(itemKey(kDateStartDelivery, currency, index), text::formatDateTime(now()));
    store().setInt(itemKey(kNumAdsOnDelivery, currency, index), RedeemApi::getShowAdNumber());
    store().setInt(itemKey(kItemStatus, currency, index), static_cast<int>(RedeemItemStatus::Delivery));
    store().setInt(itemKey(kNumBreakPbOnDelivery, currency, index), getBreakPiggyBankNumber());
    save();
}

void CashOutHelper::clearDataOnRedeemAnItem(Currency currency, int index) {
    store().deleteKey(itemKey(kDateStartDelivery, currency, index));
    store().deleteKey(itemKey(kNumAdsOnDelivery, currency, index));
    store().deleteKey(itemKey(kNumBreakPbOnDelivery, currency, index));
    store().setInt(itemKey(kItemStatus, currency, index), static_cast<int>(RedeemItemStatus::Redeem));
    save();
}

std::string CashOutHelper::exchangeSecondsToFormattedTime(std::int64_t seconds) {
    return TextConversions::formatTimerHours(seconds, "{0:00}:{1:00}:{2:00}");
}

std::string CashOutHelper::exchangeSecondsToFormattedTime2(std::int64_t seconds) {
    return TextConversions::formatTimerHours(seconds, "{0:00}h {1:00}m {2:00}s");
}

Redeem24hStatus CashOutHelper::get24hStatus() {
    return static_cast<Redeem24hStatus>(store().getInt(kRdm24hStatus, 0));
}

void CashOutHelper::set24hStatus(Redeem24hStatus status) {
    writeInt(kRdm24hStatus, static_cast<int>(status));
}

text::DateTime CashOutHelper::getDateStart24hRedeem() {
    if (!store().hasKey(kDateStart24hRedeemed)) {
        const text::DateTime t = now();
        setDateStart24hRedeem(t);
        return t;
    }
    return text::readDateTime(store().getString(kDateStart24hRedeemed));
}

void CashOutHelper::setDateStart24hRedeem(text::DateTime t) {
    writeDate(kDateStart24hRedeemed, t);
    ServerTimeHelper::markTimestamp(kDateStart24hRedeemedStime);
}

std::optional<std::string> CashOutHelper::get24hRedeemEmail() {
    if (!store().hasKey(k24hRedeemEmail)) return std::nullopt;
    return store().getString(k24hRedeemEmail);
}

void CashOutHelper::set24hRedeemEmail(std::string_view account) {
    store().setString(k24hRedeemEmail, account);
    save();
}

float CashOutHelper::getAmountCashOut24h() {
    return store().getFloat(kAmountCashOut24h, 0.0f);
}

void CashOutHelper::setAmountCashOut24h(float amount) {
    store().setFloat(kAmountCashOut24h, amount);
    save();
}

text::DateTime CashOutHelper::getDateStartPending24h() {
    if (!store().hasKey(kDateStart24hPending)) log::info("raw date pending = null");
    return readDateOrNow(kDateStart24hPending);
}

void CashOutHelper::setDateStartPending24h(text::DateTime t) {
    writeDate(kDateStart24hPending, t);
    ServerTimeHelper::markTimestamp(kDateStart24hPendingStime);
}

int CashOutHelper::getNumAdsOn24hPending() {
    return readCounter(std::string(kNumAdsOn24hPending));
}

void CashOutHelper::setNumAdsOn24hPending(int count) {
    writeInt(kNumAdsOn24hPending, count);
}

text::DateTime CashOutHelper::getDateStartProcessing24h() {
    return readDateOrNow(kDateStart24hProcessing);
}

void CashOutHelper::setDateStartProcessing24h(text::DateTime t) {
    writeDate(kDateStart24hProcessing, t);
}

int CashOutHelper::getNumAdsOn24hProcessing() {
    return readCounter(std::string(kNumAdsOn24hProcessing));
}

void CashOutHelper::setNumAdsOn24hProcessing(int count) {
    writeInt(kNumAdsOn24hProcessing, count);
}

text::DateTime CashOutHelper::getDateStartSuccessful24h() {
    return readDateOrNow(kDateStart24hSuccessful);
}

void CashOutHelper::setDateStartSuccessful24h(text::DateTime t) {
    writeDate(kDateStart24hSuccessful, t);
}

}  // namespace slots
