#pragma once

#include <memory>
#include <optional>
#include <string>

#include "redeem/can_show_result.hpp"
#include "redeem/coin_rule.hpp"
#include "redeem/redeem_config.hpp"

namespace slots {

// Decides, per game event, whether cash may pop now; every decision is counted.
class EventPopManager {
  public:
    virtual ~EventPopManager() = default;
    [[nodiscard]] virtual const std::string& getEventName() const = 0;
    virtual CanShowResult canShowAndCount(const std::string& currency, bool isFloat,
                                          const ValueLimit& limit) = 0;
};

class BaseEventPopManager : public EventPopManager {
  public:
    BaseEventPopManager(PopRule rule, std::unique_ptr<CoinRule> coin)
        : popRule(std::move(rule)), coinRule(std::move(coin)) {}

    [[nodiscard]] const std::string& getEventName() const override { return popRule.eventName; }
    CanShowResult canShowAndCount(const std::string& currency, bool isFloat,
                                  const ValueLimit& limit) override;
    // nullopt allows; a text refuses, with that reason.
    [[nodiscard]] virtual std::optional<std::string> judge() = 0;
    virtual void count(const CanShowResult& result) = 0;

    PopRule popRule;
    std::unique_ptr<CoinRule> coinRule;
};

// Pops with a chance of `rate` percent.
class EventWithRate final : public BaseEventPopManager {
  public:
    EventWithRate(PopRule rule, std::unique_ptr<CoinRule> coin, int value)
        : BaseEventPopManager(std::move(rule), std::move(coin)), rate(value) {}
    [[nodiscard]] std::optional<std::string> judge() override;
    void count(const CanShowResult&) override {}

    int rate;
};

// After a shown pop, skips the next `interval` requests.
class EventWithInterval final : public BaseEventPopManager {
  public:
    EventWithInterval(PopRule rule, std::unique_ptr<CoinRule> coin, int value)
        : BaseEventPopManager(std::move(rule), std::move(coin)), interval(value) {}
    [[nodiscard]] std::optional<std::string> judge() override;
    void count(const CanShowResult& result) override;

    int interval;
    int coolDown = 0;
};

// After a shown pop, refuses until more than `interval` seconds have passed.
class EventWithCoolDown final : public BaseEventPopManager {
  public:
    EventWithCoolDown(PopRule rule, std::unique_ptr<CoinRule> coin, int value)
        : BaseEventPopManager(std::move(rule), std::move(coin)), interval(value) {}
    [[nodiscard]] std::optional<std::string> judge() override;
    void count(const CanShowResult& result) override;

    int interval;
    std::int64_t lastTs = 0;
};

}  // namespace slots
