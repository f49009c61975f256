#include "redeem/redeem_currency_helper.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/log.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem/ui_director_iphone_piece.hpp"
#include "shell/composite_format.hpp"
#include "shell/instance_stack.hpp"

namespace slots {

namespace {

constexpr int kFlyingIcons = 15;

// The completion of one offer, run once however many ways the flow ends.
std::function<void()> once(std::function<void()> fn) {
    auto slot = std::make_shared<std::function<void()>>(std::move(fn));
    return [slot] {
        auto call = std::exchange(*slot, nullptr);
        if (call) call();
    };
}

// Credited amounts of open cards not yet counted into the widgets, per currency.
std::map<Currency, float>& heldBack() {
    static std::map<Currency, float> held;
    return held;
}

void holdBack(Currency currency, float value) {
    heldBack()[currency] += value;
}

void release(Currency currency, float value) {
    float& held = heldBack()[currency];
    held = std::max(0.0f, held - value);
}

// What an open card keeps of its offer until it has closed.
struct OpenOffer {
    CanShowResult re;
    Currency currency;
    std::function<void()> onComplete;
    bool isWatchedAd = false;
    bool collected = false;
};

bool cardIsShown() {
    const CashCard& card = RedeemCurrencyHelper::cashCard();
    return card.isShown && card.isShown();
}

bool openCard(const std::shared_ptr<OpenOffer>& offer, std::function<void(Vec2)> onCollect,
              std::function<void()> onClosed) {
    const CashCard& card = RedeemCurrencyHelper::cashCard();
    if (!card.show) return false;
    return card.show(CashCardOffer{offer->re.value, offer->currency, offer->re.pickCondition, std::move(onCollect),
                                   std::move(onClosed)});
}

void refreshOtherWidgets(Currency currency) {
    switch (currency) {
        case Currency::PayPal: InstanceStack<CurrencyUIDirectorAM>::refreshAll(); break;
        case Currency::Amazon: InstanceStack<CurrencyUIDirectorPP>::refreshAll(); break;
        case Currency::IPhone13: InstanceStack<UIDirectorIphonePiece>::refreshAll(); break;
        default: break;
    }
}

template <class Widget>
void flyInto(float value) {
    if (Widget* widget = InstanceStack<Widget>::instance()) {
        widget->showCollectingFx(widget->canvasTransform().worldCenter(), value, Widget::kFlyingIcons, nullptr);
    }
}

}  // namespace

float RedeemCurrencyHelper::cashPP() { return RedeemApi::getCash("PayPal"); }
float RedeemCurrencyHelper::cashAM() { return RedeemApi::getCash("Amazon"); }
float RedeemCurrencyHelper::ipp() { return RedeemApi::getCash("iPhone13"); }

float RedeemCurrencyHelper::shownBalance(Currency currency) {
    const auto held = heldBack().find(currency);
    return balance(currency) - (held == heldBack().end() ? 0.0f : held->second);
}

void RedeemCurrencyHelper::resetHeldBack() {
    heldBack().clear();
}

float RedeemCurrencyHelper::balance(Currency currency) {
    switch (currency) {
        case Currency::PayPal: return cashPP();
        case Currency::Amazon: return cashAM();
        case Currency::IPhone13: return ipp();
        default: return 0;
    }
}

std::optional<std::string> RedeemCurrencyHelper::prizeText(Currency currency, const std::string& eventName) {
    if (!RedeemHelper::isRdmEnabled()) return std::nullopt;
    const auto range = RedeemApi::amountRange(std::string(redeemName(currency)), eventName);
    if (!range) return std::nullopt;
    return prizeText(currency, range->minLimit, range->maxLimit);
}

std::string RedeemCurrencyHelper::prizeText(Currency currency, float min, float max) {
    const bool pieces = currency == Currency::IPhone13;
    if (min == max) return text::format(pieces ? "{0:#,##0.##} pieces" : "${0:#,##0.##}", min);
    return text::format(pieces ? "{0:#,##0.##}-{1:#,##0.##} pieces" : "${0:#,##0.##}-{1:#,##0.##}", min, max);
}

void RedeemCurrencyHelper::showCollectWithEvent(Currency currency, const std::string& eventName,
                                                std::function<void()> onComplete) {
    auto done = once(std::move(onComplete));
    if (!RedeemHelper::isRdmEnabled()) {
        done();
        return;
    }
    const CanShowResult re = RedeemApi::showCollectWithEvent(std::string(redeemName(currency)), eventName);
    log::info(text::format("showCollectWithEvent: eventName = {0}, currency = {1}, condition = {2}, canShow = {3}",
                           eventName, re.currency.value_or(""), pickConditionName(re.pickCondition), re.canShow));
    if (!re.canShow) {
        log::info("fail to pop.reason is:" + re.reason);
        done();
        return;
    }

    auto offer = std::make_shared<OpenOffer>(OpenOffer{re, currency, done});
    switch (re.pickCondition) {
        case PickCondition::Ad: {
            // Nothing is credited until the player has watched the ad and collects.
            if (cardIsShown()) break;
            const bool shown = openCard(
                offer,
                [offer](Vec2 at) {
                    if (std::exchange(offer->collected, true)) return;
                    RedeemApi::collectCash(offer->re);
                    showCollectFx(offer->currency, at, offer->re.value);
                },
                [offer] { offer->onComplete(); });
            if (shown) return;
            break;
        }
        case PickCondition::Direct: {
            RedeemApi::collectCash(re);
            if (cardIsShown()) {
                refreshCashWidgets();
                break;
            }
            // Credited now, counted in when the player collects.
            holdBack(currency, re.value);
            const bool shown = openCard(
                offer,
                [offer](Vec2 at) {
                    if (std::exchange(offer->collected, true)) return;
                    release(offer->currency, offer->re.value);
                    showCollectFx(offer->currency, at, offer->re.value);
                },
                [offer] {
                    offer->onComplete();
                    if (std::exchange(offer->collected, true)) return;
                    release(offer->currency, offer->re.value);
                    showCollectNonFx(offer->currency, offer->re.value);
                });
            if (shown) return;
            release(currency, re.value);
            showCollectNonFx(currency, re.value);
            break;
        }
        case PickCondition::DoubleRule: {
            // The first half is the player's whatever happens; the ad doubles it. The widgets count
            // the whole of it in once, when the card is done.
            RedeemApi::collectCash(re);
            if (cardIsShown()) {
                refreshCashWidgets();
                break;
            }
            holdBack(currency, re.value);
            const bool shown = openCard(
                offer,
                [offer](Vec2 at) {
                    if (std::exchange(offer->collected, true)) return;
                    RedeemApi::collectCash(offer->re);
                    release(offer->currency, offer->re.value);
                    showCollectFx(offer->currency, at, offer->re.value * 2);
                    offer->isWatchedAd = true;
                },
                [offer] {
                    offer->onComplete();
                    if (offer->isWatchedAd) return;
                    release(offer->currency, offer->re.value);
                    showCollectNonFx(offer->currency, offer->re.value);
                });
            if (shown) return;
            release(currency, re.value);
            showCollectNonFx(currency, re.value);
            break;
        }
        case PickCondition::Nopop:
            RedeemApi::collectCash(re);
            showCollectNonFx(currency, re.value);
            break;
        default:
            log::info("unknow pick condition " + std::string(pickConditionName(re.pickCondition)));
            break;
    }
    done();
}

void RedeemCurrencyHelper::showCollectFx(Currency currency, Vec2 /*position*/, float value) {
    switch (currency) {
        case Currency::PayPal: flyInto<CurrencyUIDirectorPP>(value); break;
        case Currency::Amazon: flyInto<CurrencyUIDirectorAM>(value); break;
        case Currency::IPhone13:
            if (auto* widget = InstanceStack<UIDirectorIphonePiece>::instance()) {
                widget->showCollectingFx(widget->canvasTransform().worldCenter(), value, nullptr);
            }
            break;
        default: return;
    }
    refreshOtherWidgets(currency);
}

void RedeemCurrencyHelper::showCollectNonFx(Currency currency, float value) {
    switch (currency) {
        case Currency::PayPal:
            if (auto* widget = InstanceStack<CurrencyUIDirectorPP>::instance()) widget->showCollectNonFx(value, nullptr);
            break;
        case Currency::Amazon:
            if (auto* widget = InstanceStack<CurrencyUIDirectorAM>::instance()) widget->showCollectNonFx(value, nullptr);
            break;
        case Currency::IPhone13:
            if (auto* widget = InstanceStack<UIDirectorIphonePiece>::instance()) widget->showCollectNonFx(value, nullptr);
            break;
        default: return;
    }
    refreshOtherWidgets(currency);
}

void RedeemCurrencyHelper::refreshCashWidgets() {
    InstanceStack<CurrencyUIDirectorPP>::refreshAll();
    InstanceStack<CurrencyUIDirectorAM>::refreshAll();
}

}  // namespace slots
