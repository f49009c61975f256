#include "redeem/event_pop_manager.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/random.hpp"
#include "redeem/redeem_base.hpp"

namespace slots {

namespace {
std::int64_t nowTs() {
    return RedeemBase::toTimestamp(wallClock().now());
}
}  // namespace

CanShowResult BaseEventPopManager::canShowAndCount(const std::string& currency, bool isFloat,
                                                   const ValueLimit& limit) {
    CanShowResult result;
    if (const auto reason = judge()) {
        result = CanShowResult::fail(*reason);
    } else {
        const CoinRuleType type = coinRule->getCoinRuleType();
        const float v = coinRule->getValue(limit);
        if (v > 0) {
            // Half now, and the other half for watching an ad; rounding comes after the halving.
            const bool halve = popRule.pickCondition == PickCondition::DoubleRule;
            result =
                CanShowResult::success(currency, isFloat, popRule.pickCondition, type, halve ? v * 0.5f : v);
        } else {
            result = CanShowResult::fail("block by value " + RedeemBase::floatToString(v));
        }
    }
    count(result);
    return result;
}

std::optional<std::string> EventWithRate::judge() {
    const int r = gameRandom().range(0, 100);
    if (r < rate) return std::nullopt;
    return "block by rate " + std::to_string(r) + " " + std::to_string(rate);
}

std::optional<std::string> EventWithInterval::judge() {
    if (coolDown == 0) return std::nullopt;
    return "block by interval " + std::to_string(coolDown);
}

void EventWithInterval::count(const CanShowResult& result) {
    if (result.canShow) {
        coolDown = interval;
    } else if (coolDown > 0) {
        // A refusal by the value check while nothing is being skipped leaves the counter at 0: going
        // below it would block the event for the rest of the run.
        coolDown -= 1;
    }
}

std::optional<std::string> EventWithCoolDown::judge() {
    const std::int64_t now = nowTs();
    if (lastTs + interval < now) return std::nullopt;
    return "block by time " + std::to_string(lastTs) + " " + std::to_string(interval) + " " +
           std::to_string(now);
}

void EventWithCoolDown::count(const CanShowResult& result) {
    if (result.canShow) lastTs = nowTs();
}

}  // namespace slots
