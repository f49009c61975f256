/*
 * Grades a spin's win and runs the popups that celebrate big wins, free spins and wilds. Each show
 * function opens its popup on the global overlay, fills it and attaches the caller's callback, or
 * runs the callback at once when there is no popup. The big win popup then drives itself:
 * setAmount() starts the count, the end of the count or a tap leads to closing(), and the callback
 * follows the cash collect step. The other two wait for the player to press their button.
 */
#include "spin/celebrations.hpp"

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/particle_burst.hpp"
#include "platform/scene/text.hpp"
#include "progress/cash_features.hpp"
#include "progress/ui_coin_director.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {

constexpr const char* kCoinFormat = "#,##0";

// A callback that can only run once, however many copies of it are called.
std::function<void()> onceOnly(std::function<void()> fn) {
    // The copies share one function. It is emptied before it is called, so a call made from inside
    // it finds nothing left to run, and an empty `fn` does nothing.
    auto shared = std::make_shared<std::function<void()>>(std::move(fn));
    return [shared] {
        if (auto f = std::exchange(*shared, nullptr)) f();
    };
}

void bindBackground(TemplateBinder& binder, std::function<void()> onTap) {
    if (auto* background = binder.bind<Button>("background")) {
        background->setPressedScale(1.0f);
        background->setOnClick(std::move(onTap));
    }
}

}  // namespace

WinGrade winGradeFor(std::int64_t win, std::int64_t totalBet) {
    if (win <= 0 || totalBet <= 0) return WinGrade::None;
    // The highest grade is tested first, because a win above 7 bets is also above 5 and 3. With a
    // total bet of 100, a win of 700 is still Mega and 701 is Super.
    if (win > totalBet * kSuperWinRatio) return WinGrade::Super;
    if (win > totalBet * kMegaWinRatio) return WinGrade::Mega;
    if (win > totalBet * kBigWinRatio) return WinGrade::Big;
    return WinGrade::None;
}

const char* winGradeTemplate(WinGrade grade) {
    switch (grade) {
        case WinGrade::Super:
            return "PopupSuperWin";
        case WinGrade::Mega:
            return "PopupMegaWin";
        // None lands here too and gets the plain big win template.
        default:
            return PopupBigWin::kTypeName;
    }
}

PopupBigWin::PopupBigWin(std::string name)
    : Popup(std::move(name)),
      countTweenId_("bigwin_count@" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) {}

bool PopupBigWin::bind(TemplateBinder& binder) {
    textCoinAmount_ = binder.bind<Text>("window/amount");
    bindBackground(binder, [this] { onClickBackground(); });
    return binder.ok();
}

void PopupBigWin::setAmount(std::int64_t amount) {
    amount_ = amount;
    textCoinAmount_->setText("0");
    // Phase 0 means counting, the only phase in which a tap is accepted; closing() sets it back to
    // 1.
    phase_ = 0;
    if (Node* root = content(); root != nullptr) {
        if (auto* confetti = dynamic_cast<ParticleBurst*>(root->find("confetti"))) confetti->burst();
    }
    tweens().kill(countTweenId_);
    // No credit here: the spin paid this win before the popup opened.
    tweens()
        .progress(owner(), CashFeatures::enabled() ? kCountCash : kCountPlain, Ease::Linear,
                  [this, amount](float p) {
                      // The fraction is cut off: 999 at a quarter of the way shows 249.
                      const auto shown = static_cast<std::int64_t>(static_cast<double>(amount) * p);
                      textCoinAmount_->setText(text::formatNumber(shown, kCoinFormat));
                  })
        .delay(kCountDelay)
        .id(countTweenId_)
        .onComplete([this] { closing(); });
}

void PopupBigWin::onClickBackground() {
    // Once closing() has started, whether by the count's end or an earlier tap, further taps are
    // ignored, so the closing steps are not scheduled twice.
    if (phase_ != 0) return;
    // The count is stopped first, or it would write a smaller number over the full amount.
    tweens().kill(countTweenId_);
    textCoinAmount_->setText(text::formatNumber(amount_, kCoinFormat));
    closing();
}

void PopupBigWin::closing() {
    phase_ = 1;
    InstanceStack<UICoinDirector>::refreshAll();
    const bool cash = CashFeatures::enabled();
    // The steps run on the popup's own clock, not its visibility: the back key may have closed it.
    scheduler().after(owner(), cash ? 0.5 : 1.5, [this, cash] {
        close();
        // The collect step waits a little longer after close(): 0.1 s with cash on, 0.5 s without.
        scheduler().after(owner(), cash ? 0.1 : 0.5, [this] {
            CashFeatures::collect(Currency::PayPal, "BigWinPP", [popup = handle()] {
                // The popup may be gone by the time the collect step reports back, so it is looked
                // up through its handle and not through `this`. The listener is taken out before
                // it is called and cannot run twice.
                auto* self = dynamic_cast<PopupBigWin*>(popup.get());
                if (self == nullptr) return;
                if (auto listener = std::exchange(self->onChainClosedListener_, nullptr)) listener();
            });
        });
    });
}

bool PopupWinFreeSpin::bind(TemplateBinder& binder) {
    textSpinAmount1_ = binder.bind<Text>("window/amount");
    if (auto* start = binder.bind<Button>("window/start"))
        start->setOnClick([this] { onClickButtonStart(); });
    return binder.ok();
}

void PopupWinFreeSpin::setData(int numWinSpins) {
    numWinSpins_ = numWinSpins;
    textSpinAmount1_->setText(text::format("+{0}", numWinSpins));
}

bool PopupWinAddWild::bind(TemplateBinder& binder) {
    textIntro_ = binder.bind<Text>("window/intro");
    textAmount1_ = binder.bind<Text>("window/amount");
    if (auto* collect = binder.bind<Button>("window/collect"))
        collect->setOnClick([this] { onClickButtonCollect(); });
    return binder.ok();
}

void PopupWinAddWild::setData(int numWildAmount) {
    numWildAmount_ = numWildAmount;
    textIntro_->setText(text::format(kIntroFormat, numWildAmount));
    textAmount1_->setText(text::format("+{0}", numWildAmount));
}

void PopupWinAddWild::onClickButtonCollect() {
    // A second tap while the popup is closing stops here, so the wilds are handed over once.
    if (state() != State::Open) return;
    close();
    if (auto collected = std::exchange(onCollect_, nullptr)) collected(numWildAmount_);
}

PopupBigWin* showPopupBigWin(WinGrade grade, std::int64_t amount, std::function<void()> onChainClosed) {
    auto done = onceOnly(std::move(onChainClosed));
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup =
        canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupBigWin>(winGradeTemplate(grade));
    if (popup == nullptr) {
        done();
        return nullptr;
    }
    // The listener is in place before setAmount() starts the count that leads to it.
    popup->setOnChainClosedListener(done);
    popup->setAmount(amount);
    return popup;
}

PopupWinFreeSpin* showPopupWinFreeSpin(int count, std::function<void()> onClosed) {
    auto done = onceOnly(std::move(onClosed));
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupWinFreeSpin>();
    if (popup == nullptr) {
        done();
        return nullptr;
    }
    popup->setData(count);
    // The callback hangs on the popup's closing, not on the start button itself.
    popup->setOnClosedListener(done);
    return popup;
}

PopupWinAddWild* showPopupWinAddWild(int count, std::function<void(int)> onCollected) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupWinAddWild>();
    if (popup == nullptr) {
        // With no popup to collect from, the wilds are still handed over, in full and at once.
        if (onCollected) onCollected(count);
        return nullptr;
    }
    popup->setData(count);
    popup->setOnCollect(std::move(onCollected));
    return popup;
}

}  // namespace slots
