#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/node.hpp"
#include "progress/currency.hpp"
#include "shell/instance_stack.hpp"

namespace slots {

class Text;
class Button;

// A cash balance on screen: the balance text, the icon that flying cash lands on, and the button
// into the cash-out popups. The balance is already credited when an effect starts; the widget only
// catches up with it.
class CurrencyUIDirector : public Node {
public:
    static constexpr double kCollectFxDuration = 0.9;
    static constexpr int kFlyingIcons = 15;
    static constexpr double kSpawnInterval = 0.03;
    static constexpr double kCountStepPerIcon = 0.05;
    static constexpr double kJumpDuration = 0.45;
    static constexpr double kIconLinger = 0.3;
    static constexpr const char* kValueFormat = "{0}{1:#,##0.#0}";

    CurrencyUIDirector(std::string name, Currency currency, Vec2 size);
    ~CurrencyUIDirector() override;

    void refresh();
    void showCollectingFx(Vec2 worldPos, float amount, int flyingCount, std::function<void()> onComplete);
    void showCollectNonFx(float amount, std::function<void()> onComplete);

    [[nodiscard]] Currency currency() const { return currency_; }
    [[nodiscard]] Text* textValueUI() const { return textValueUI_; }
    [[nodiscard]] Node& icon() const { return *icon_; }
    // Parent and starting point of the flying icons.
    [[nodiscard]] Node& canvasTransform() const { return *canvasTransform_; }
    [[nodiscard]] Button& buttonCashOut() const { return *buttonCashOut_; }
    [[nodiscard]] int flyingIcons() const;

    float fxRadius = 400;
    std::string prefix = "<size=30>$</size>";

    void update(float dt) override;

    // Lets screen templates place the balances: "type": "currency_pp", "currency_am", "iphone_piece".
    static void registerWidgets();

protected:
    virtual void setListed(bool listed) = 0;
    virtual void refreshAllOfType() = 0;
    [[nodiscard]] virtual double nonFxDelay() const = 0;
    [[nodiscard]] virtual double nonFxDuration() const = 0;
    virtual void onClickCashOut() = 0;

private:
    void countText(float amount, double delay, double duration, std::function<void()> onComplete);
    void spawnIcon(Vec2 localPos);
    void showValue(float value);

    Currency currency_;
    Text* textValueUI_ = nullptr;
    Node* icon_ = nullptr;
    Node* canvasTransform_ = nullptr;
    Button* buttonCashOut_ = nullptr;
    bool listed_ = false;
    std::uint64_t soundFrame_ = UINT64_MAX;
};

// The PayPal balance; its button leads to the 24-hour cash-out.
class CurrencyUIDirectorPP final : public CurrencyUIDirector {
public:
    explicit CurrencyUIDirectorPP(std::string name = "currency_pp", Vec2 size = {360, 90});
    void onClickButtonCashOutPP();

private:
    void setListed(bool listed) override { listed ? entry_.show() : entry_.hide(); }
    void refreshAllOfType() override { InstanceStack<CurrencyUIDirectorPP>::refreshAll(); }
    [[nodiscard]] double nonFxDelay() const override { return 0.2; }
    [[nodiscard]] double nonFxDuration() const override { return 0.8; }
    void onClickCashOut() override { onClickButtonCashOutPP(); }

    InstanceStack<CurrencyUIDirectorPP>::Entry entry_{*this};
};

// The Amazon balance; its button opens the Amazon cash-out popup.
class CurrencyUIDirectorAM final : public CurrencyUIDirector {
public:
    explicit CurrencyUIDirectorAM(std::string name = "currency_am", Vec2 size = {360, 90});
    void onClickButtonCashOutAM();

private:
    void setListed(bool listed) override { listed ? entry_.show() : entry_.hide(); }
    void refreshAllOfType() override { InstanceStack<CurrencyUIDirectorAM>::refreshAll(); }
    [[nodiscard]] double nonFxDelay() const override { return 0.0; }
    [[nodiscard]] double nonFxDuration() const override { return 1.0; }
    void onClickCashOut() override { onClickButtonCashOutAM(); }

    InstanceStack<CurrencyUIDirectorAM>::Entry entry_{*this};
};

}  // namespace slots
