/*
 * Shows the sign-in rewards by day and the online rewards by minutes, and lets the player claim
 * them. DailyReward holds the real state; this popup redraws from it after each claim, on a change
 * of day and when the online wait runs out. RedeemHelper decides whether rewards are shown and
 * paid as cash or as coins. showPopupDailyReward opens the popup and calls refresh, which also
 * starts the timers that onPopupAction cancels on close.
 */
#include "minigames/popup_daily_reward.hpp"

#include "ads/analytic_helper.hpp"
#include "minigames/daily_reward.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_coin_reward.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/event_manager.hpp"
#include "shell/text_conversions.hpp"
#include "shell/composite_format.hpp"

namespace slots {

namespace {
// The reward service's events of a sign-in and an online reward with cash on.
constexpr const char* kSignEvent = "SignPP";
constexpr const char* kOnlineEvent = "OnlineAM";
}  // namespace

PopupDailyReward::PopupDailyReward(std::string name) : Popup(std::move(name)) {}

// Rows are appended here in the order of DailyReward's lists, and the refresh methods use one
// index for both, so this must run once per instance.
bool PopupDailyReward::bind(TemplateBinder& binder) {
    signParent_ = binder.bind("window/sign_rows");
    onlineParent_ = binder.bind("window/online_rows");
    signState_ = binder.bind<ItemNode>("window/sign");
    buttonSign_ = binder.bind<Button>("window/sign/positive");
    buttonSigned_ = binder.bind<Button>("window/sign/negative");
    buttonClaim_ = binder.bind<Button>("window/button_claim");
    buttonAllClaimed_ = binder.bind("window/button_all_claimed");
    onlineBar_ = binder.bind<ProgressBar>("window/online_bar");
    onlineTime_ = binder.bind<Text>("window/online_time");
    auto* buttonClose = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    buttonSign_->setOnClick([this] { onClickButtonSignDailyReward(); });
    buttonSigned_->setOnClick([this] { onClickButtonSigned(); });
    buttonClaim_->setOnClick([this] { onClickButtonClaimOnlineReward(); });
    buttonClose->setOnClick([this] { close(); });
    for (int i = 0; i < DailyReward::kSignDays; ++i) {
        // Cards are 190 wide and 210 apart: day index 0 sits at x -630, index 1 at -420, with a
        // gap of 20 between them.
        signRows_.push_back(makeRow(*signParent_, i, -630.0f + static_cast<float>(i) * 210.0f, 0, Currency::PayPal));
    }
    for (int j = 0; j < static_cast<int>(DailyReward::listOnlineReward().size()); ++j) {
        onlineRows_.push_back(makeRow(*onlineParent_, j, -330.0f + static_cast<float>(j) * 220.0f, 0, Currency::Amazon));
    }
    return true;
}

// Builds an empty card; titles, amounts and visibility are filled in by the refresh methods. Only
// the cash icon is fixed here, by the currency passed in.
PopupDailyReward::Row PopupDailyReward::makeRow(Node& parent, int index, float x, float y, Currency cash) {
    Row row;
    auto& panel = parent.emplaceChild<Panel>(
        "row" + std::to_string(index),
        Fill{Color::rgb(0x3A2F7A), Color::rgb(0x1E1846), 18, 3, Color::rgb(0xFFD54F)});
    panel.setPosition({x, y});
    panel.setSize({190, 200});
    row.root = &panel;
    row.title = &panel.emplaceChild<Text>("title", "", TextStyle{30, Color::rgb(0xFFD54F), true});
    row.title->setPosition({0, -60});
    row.title->setSize({180, 70});
    row.amount = &panel.emplaceChild<Text>("amount", "", TextStyle{30, Color::rgb(0xFFFFFF), true});
    row.amount->setPosition({0, 50});
    row.amount->setSize({180, 40});
    row.cashIcon = &panel.emplaceChild<Image>("cash_icon", currencyIcon(cash));
    row.cashIcon->setPosition({0, -6});
    row.cashIcon->setSize({64, 64});
    // A half-transparent cover the size of the card. Its OK text is a child, so both appear and
    // vanish together.
    row.claimedMark = &panel.emplaceChild<Panel>("claimed", Fill{Color{0, 0, 0, 150}, std::nullopt, 18});
    row.claimedMark->setSize({190, 200});
    auto& check =
        row.claimedMark->emplaceChild<Text>("check", "<b>OK</b>", TextStyle{54, Color::rgb(0x7CFC9A), true});
    check.setSize({180, 80});
    return row;
}

void PopupDailyReward::refresh() {
    refreshSignGroup();
    refreshOnlineGroup();
    shownDay_ = wallClock().dayNumber();
    // A nonzero id means the day watch is already running, so repeated refreshes do not add
    // another.
    if (dayWatch_ != 0) return;
    // Checks once a second whether the day number has changed while the popup is open, and redraws
    // both groups if so. Returning true keeps the task repeating.
    dayWatch_ = scheduler().every(popupOwner_, 1.0, [this] {
        if (wallClock().dayNumber() == shownDay_) return true;
        shownDay_ = wallClock().dayNumber();
        refreshSignGroup();
        refreshOnlineGroup();
        return true;
    });
}

// A row is marked claimed when its day number is at most the signed day: with 2 days signed, Day 1
// and Day 2 are covered and Day 3 is open.
void PopupDailyReward::refreshSignGroup() {
    const int s = DailyReward::signedDay();
    const bool cash = RedeemHelper::isRdmEnabled();
    const auto& coins = DailyReward::listDailyRewardCoin();
    for (std::size_t i = 0; i < signRows_.size(); ++i) {
        Row& row = signRows_[i];
        row.title->setText(text::format("Day {0}", static_cast<int>(i) + 1));
        // With cash on a day pays what the reward service decides; it shows what that is now.
        row.amount->setText(cash ? RedeemCurrencyHelper::prizeText(Currency::PayPal, kSignEvent).value_or("")
                                 : TextConversions::formatCurrencyAmount(coins[i], "#,##0.##"));
        row.cashIcon->setVisible(cash);
        row.claimedMark->setVisible(s >= static_cast<int>(i) + 1);
    }
    // Switches between the button that signs and the one that only explains why signing is not
    // possible.
    signState_->show(DailyReward::canSign());
}

// The id is cleared along with the task, so a finished countdown is not cancelled again later
// under an old id.
void PopupDailyReward::stopCountdown() {
    scheduler().cancel(countdown_);
    countdown_ = 0;
}

// Formats a wait as minutes and seconds: 125 gives 02:05. Negative input reads 00:00.
std::string PopupDailyReward::timeText(std::int64_t seconds) {
    if (seconds < 0) return "00:00";
    return text::format("{0:00}:{1:00}", (seconds / 60) % 60, seconds % 60);
}

// Redraws the online rewards and restarts their countdown. The old countdown is stopped first,
// because this also runs after a claim or a day change while one may still be ticking.
void PopupDailyReward::refreshOnlineGroup() {
    stopCountdown();
    const OnlineRewardState state = DailyReward::onlineState();
    const bool cash = RedeemHelper::isRdmEnabled();
    const auto& rewards = DailyReward::listOnlineReward();
    for (std::size_t j = 0; j < onlineRows_.size(); ++j) {
        Row& row = onlineRows_[j];
        row.title->setText(text::format("{0}\nmins", rewards[j].mins));
        row.amount->setText(cash ? RedeemCurrencyHelper::prizeText(Currency::Amazon, kOnlineEvent).value_or("")
                                 : TextConversions::formatCurrencyAmount(rewards[j].coins, "#,##0.##"));
        row.cashIcon->setVisible(cash);
        row.claimedMark->setVisible(state.claimed[j]);
    }
    buttonAllClaimed_->setVisible(state.allClaimed);
    buttonClaim_->setVisible(!state.allClaimed);
    onlineBar_->setValue(state.progress);
    // With everything claimed there is nothing to wait for, so the time is blanked and no
    // countdown starts.
    if (state.allClaimed) {
        onlineTime_->setText("");
        return;
    }
    buttonClaim_->setEnabled(state.timeLeft <= 0);
    // The countdown works on this local copy and asks DailyReward again only when it reaches zero.
    // A wait of 3 shows 3, 2 and 1, and then triggers the redraw that enables the claim button.
    timeLeft_ = state.timeLeft;
    onlineTime_->setText(timeText(timeLeft_));
    if (timeLeft_ <= 0) return;
    countdown_ = scheduler().every(popupOwner_, 1.0, [this] {
        --timeLeft_;
        onlineTime_->setText(timeText(timeLeft_));
        if (timeLeft_ > 0) return true;
        // Cleared before the redraw, which would otherwise cancel the task that is running now.
        // The redraw may store a new countdown's id, so the member must not be touched after it;
        // returning false ends this task.
        countdown_ = 0;
        refreshOnlineGroup();
        return false;
    });
}

// sign returns the index of the day just signed, which also indexes the coin list. A negative
// result means nothing was signed, and the player gets the explaining toast instead of a reward.
void PopupDailyReward::onClickButtonSignDailyReward() {
    const int day = DailyReward::sign();
    if (day < 0) {
        onClickButtonSigned();
        return;
    }
    refreshSignGroup();
    if (RedeemHelper::isRdmEnabled()) {
        RedeemCurrencyHelper::showCollectWithEvent(Currency::PayPal, kSignEvent, {});
    } else {
        (void)showPopupCoinReward(DailyReward::listDailyRewardCoin()[static_cast<std::size_t>(day)]);
    }
    EventManager::triggerEvent(DailyRewardOnClaimEvent{});
    AnalyticHelper::logEventSignDailyReward();
}

// Tells apart a player who has to wait for tomorrow from one who has already signed every day.
void PopupDailyReward::onClickButtonSigned() {
    if (CanvasGlobal* canvas = CanvasGlobal::instance()) {
        canvas->showToast(DailyReward::signedDay() < DailyReward::kSignDays
                              ? "You've signed today, comeback tomorrow"
                              : "You've claimed all rewards",
                          1.5);
    }
}

// The claim comes first and its index picks the coin amount; a negative index means nothing was
// claimed, so neither reward nor event follows.
void PopupDailyReward::onClickButtonClaimOnlineReward() {
    const int index = DailyReward::claimOnline();
    if (index < 0) return;
    if (RedeemHelper::isRdmEnabled()) {
        RedeemCurrencyHelper::showCollectWithEvent(Currency::Amazon, kOnlineEvent, {});
    } else {
        (void)showPopupCoinReward(DailyReward::listOnlineReward()[static_cast<std::size_t>(index)].coins);
    }
    // Marks the claimed card and starts the wait for the next reward, if one is left.
    refreshOnlineGroup();
    EventManager::triggerEvent(DailyRewardOnClaimEvent{});
    AnalyticHelper::logEventClaimOnlineReward();
}

// Both timers end with the popup. Clearing dayWatch_ matters for a reopened popup, since refresh
// starts a new watch only when the id is zero.
void PopupDailyReward::onPopupAction(PopupAction action) {
    if (action == PopupAction::Closed) {
        stopCountdown();
        scheduler().cancel(dayWatch_);
        dayWatch_ = 0;
    }
}

// Refreshes on every call, even if the popup was already open; the refresh replaces the countdown
// and keeps the existing day watch. Returns null without a canvas or when opening fails.
PopupDailyReward* showPopupDailyReward() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupDailyReward>();
    if (popup != nullptr) popup->refresh();
    return popup;
}

}  // namespace slots
