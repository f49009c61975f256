/*
 * Runs the mission popup, with a tab and a task panel for each day, a countdown for the current
 * day and a button that depends on whether the whole mission is done. The widgets are built once
 * in bind; showPopup3DayMission then opens the popup and calls onShown, which loads progress from
 * MissionHelper and picks today's tab. Each refreshGroups recomputes the complete flags kept in
 * groups_, and the prize and restore handlers decide from those flags rather than from fresh
 * progress. Timers are tied to missionOwner_, and the coin prize is paid only after the popup has
 * closed.
 */
#include "minigames/popup_3day_mission.hpp"

#include <algorithm>

#include "ads/ad_placements.hpp"
#include "ads/analytic_helper.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "minigames/mission_helper.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_coin_reward.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem/ui_who_withdrew.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/text_conversions.hpp"

namespace slots {

namespace {

constexpr int kTickerLines = 3;

}  // namespace

Popup3DayMission::Popup3DayMission(std::string name) : Popup(std::move(name)) {}

// All lookups come first and are checked together, so no widget is used unless every one was
// bound. The groups are appended here, so this must run once per instance; a second run would add
// extra groups.
bool Popup3DayMission::bind(TemplateBinder& binder) {
    groupParent_ = binder.bind("window/groups");
    tickerParent_ = binder.bind("window/ticker");
    buttonWithdraw_ = binder.bind<Button>("window/button_withdraw");
    buttonRedeem_ = binder.bind<Button>("window/button_redeem");
    buttonUncompleted_ = binder.bind<Button>("window/button_uncompleted");
    introRdm_ = binder.bind("window/intro_rdm");
    introCoin_ = binder.bind("window/intro_coin");
    auto* buttonClose = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    buttonWithdraw_->setOnClick([this] { onClickButtonWithdraw(); });
    buttonRedeem_->setOnClick([this] { onClickButtonRedeem(); });
    buttonUncompleted_->setOnClick([this] { onClickButtonWithdrawUncompleted(); });
    buttonClose->setOnClick([this] { close(); });
    // A group's position in groups_ is its day index, and the rest of the class relies on that
    // when it indexes by day.
    for (int day = 0; day < MissionHelper::kDays; ++day) groups_.push_back(makeGroup(day));
    ticker_ = &tickerParent_->emplaceChild<WhoWithdrewTicker>("who_withdrew", kTickerLines);
    return true;
}

// Creates the widgets of one day and returns pointers to them; texts that depend on progress or
// time stay empty until refreshGroups and tick fill them.
Popup3DayMission::Group Popup3DayMission::makeGroup(int day) {
    Group group;
    auto& tab = groupParent_->emplaceChild<Button>("tab" + std::to_string(day));
    tab.setBackground(Fill{Color::rgb(0x5A547E), Color::rgb(0x3A2F7A), 20});
    // Days 0, 1 and 2 land at x -400, 0 and 400; with a width of 360 that leaves a gap of 40
    // between tabs.
    tab.setPosition({-400.0f + 400.0f * static_cast<float>(day), -250});
    tab.setSize({360, 80});
    tab.setOnClick([this, day] { onClickGroupTask(day); });
    group.tab = &tab;
    // This highlight covers the full tab, and selectTab shows it on the chosen day only.
    auto& selected =
        tab.emplaceChild<Panel>("selected", Fill{Color::rgb(0xFFC83C), Color::rgb(0xE08A00), 20});
    selected.setSize({360, 80});
    group.tabSelected = &selected;
    auto& label = tab.emplaceChild<Text>("label", text::format("DAY {0}", day + 1),
                                         TextStyle{38, Color::rgb(0xFFFFFF), true});
    label.setSize({340, 70});

    auto& root = groupParent_->emplaceChild<Panel>(
        "group" + std::to_string(day), Fill{Color::rgb(0x2A2360), std::nullopt, 20, 3, Color::rgb(0xFFD54F)});
    root.setPosition({0, 20});
    root.setSize({1200, 420});
    group.root = &root;
    // The countdown and the ended text share one spot, and refreshGroups shows exactly one of
    // them.
    group.countdown = &root.emplaceChild<Text>("countdown", "", TextStyle{36, Color::rgb(0xFFE27A), true});
    group.countdown->setPosition({0, -170});
    group.countdown->setSize({600, 50});
    group.ended = &root.emplaceChild<Text>("ended", "Ended", TextStyle{36, Color::rgb(0xB8B0E8), true});
    group.ended->setPosition({0, -170});
    group.ended->setSize({600, 50});
    // Rows follow the order of this task list, and refreshGroups reads the list again and uses the
    // same index for both. The list must therefore not grow after the rows are built.
    const auto& tasks = MissionHelper::listDailyMission()[static_cast<std::size_t>(day)].tasks;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Tasks 0, 1 and 2 get y values of -70, 40 and 150.
        const float y = -70.0f + 110.0f * static_cast<float>(i);
        Row row;
        row.description = &root.emplaceChild<Text>("task" + std::to_string(i), tasks[i].description(),
                                                   TextStyle{36, Color::rgb(0xFFFFFF)});
        row.description->setPosition({-250, y});
        row.description->setSize({600, 60});
        row.progress = &root.emplaceChild<Text>("progress" + std::to_string(i), "",
                                                TextStyle{36, Color::rgb(0xFFFFFF), true});
        row.progress->setPosition({250, y});
        row.progress->setSize({250, 60});
        row.doneMark = &root.emplaceChild<Text>("done" + std::to_string(i), "<b>DONE</b>",
                                                TextStyle{34, Color::rgb(0x7CFC9A)});
        row.doneMark->setPosition({470, y});
        row.doneMark->setSize({160, 60});
        group.rows.push_back(row);
    }
    return group;
}

// Reads the flags cached by the last refreshGroups. They start out false, so a popup that has not
// been refreshed yet does not offer the prize.
bool Popup3DayMission::allComplete() const {
    return std::all_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.complete; });
}

void Popup3DayMission::onShown() {
    // This guard lasts for one showing only; the Done state stored through MissionHelper is what
    // blocks a second prize in later showings.
    prizeTaken_ = false;
    ticker_->show();
    refreshGroups();
    const int today = MissionHelper::currentDayIndex();
    if (today < MissionHelper::kDays) selectTab(today);
    AnalyticHelper::logEventOpen3DayMission();
}

// Rebuilds everything that depends on progress or on the current day, then restarts the countdown.
// It can be called repeatedly because the old repeating task is cancelled first, so two never run
// side by side.
void Popup3DayMission::refreshGroups() {
    scheduler().cancel(countdown_);
    countdown_ = 0;
    const int today = MissionHelper::currentDayIndex();
    for (int day = 0; day < MissionHelper::kDays; ++day) {
        Group& group = groups_[static_cast<std::size_t>(day)];
        const auto& tasks = MissionHelper::listDailyMission()[static_cast<std::size_t>(day)].tasks;
        // A day counts as complete until one task falls short, so a day with no tasks would be
        // complete.
        group.complete = true;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const int progress = MissionHelper::getTaskProgress(tasks[i].type, day);
            // Progress is capped for display: 7 done out of 5 reads 5 / 5, while the done mark
            // below compares the uncapped number.
            group.rows[i].progress->setText(
                text::format("{0} / {1}", std::min(progress, tasks[i].value), tasks[i].value));
            group.rows[i].doneMark->setVisible(progress >= tasks[i].value);
            if (progress < tasks[i].value) group.complete = false;
        }
        group.countdown->setVisible(day == today);
        group.ended->setVisible(day != today);
    }
    // Exactly one of the three buttons ends up visible: withdraw when all is done and cash is on,
    // redeem when all is done and cash is off, and the uncompleted button otherwise.
    const bool all = allComplete();
    const bool cash = RedeemHelper::isRdmEnabled();
    buttonWithdraw_->setVisible(all && cash);
    buttonRedeem_->setVisible(all && !cash);
    buttonUncompleted_->setVisible(!all);
    introRdm_->setVisible(cash);
    introCoin_->setVisible(!cash);
    // Once the day index reaches kDays there is no current day, so no countdown is started.
    if (today < MissionHelper::kDays) {
        // Called directly as well, because the repeating task would leave the countdown text stale
        // for its first second.
        tick();
        countdown_ = scheduler().every(missionOwner_, 1.0, [this] { tick(); });
    }
}

void Popup3DayMission::tick() {
    const int today = MissionHelper::currentDayIndex();
    if (today >= MissionHelper::kDays) return;
    // A day ends when the elapsed time reaches its index plus one, times the day length. Day index
    // 1 thus ends at two day lengths; with 100 seconds to go, left is 100. Values below zero are
    // clamped to zero.
    const long long left = std::max<long long>(
        0, static_cast<long long>(today + 1) * MissionHelper::kDaySeconds - MissionHelper::elapsedSeconds());
    Group& group = groups_[static_cast<std::size_t>(today)];
    group.countdown->setText(TextConversions::formatTimerHours(left, "{0:00}:{1:00}:{2:00}"));
    // With no time left the repeating task stops, and a single refresh follows one second later.
    // That refresh starts a new countdown if a mission day remains, and today's tab is then
    // selected.
    if (left <= 0) {
        scheduler().cancel(countdown_);
        countdown_ = 0;
        scheduler().after(missionOwner_, 1.0, [this] {
            refreshGroups();
            const int day = MissionHelper::currentDayIndex();
            if (day < MissionHelper::kDays) selectTab(day);
        });
    }
}

// Only switches visibility and records the choice; whether a day may be opened is checked by the
// caller. An index outside the range would hide every panel.
void Popup3DayMission::selectTab(int day) {
    selected_ = day;
    for (int i = 0; i < MissionHelper::kDays; ++i) {
        Group& group = groups_[static_cast<std::size_t>(i)];
        group.tabSelected->setVisible(i == day);
        group.root->setVisible(i == day);
    }
}

// Earlier days and today can be opened, later ones only give a toast. With today at index 1, tabs
// 0 and 1 open and tab 2 is refused.
void Popup3DayMission::onClickGroupTask(int day) {
    if (day > MissionHelper::currentDayIndex()) {
        if (CanvasGlobal* canvas = CanvasGlobal::instance())
            canvas->showToast("Please wait until the countdown ends", 1.5);
        return;
    }
    selectTab(day);
}

// The cash path of the prize. Done is stored before the collect flow starts, so a repeated press
// is refused by both the flag and the stored state.
void Popup3DayMission::onClickButtonWithdraw() {
    // The prize is handed out once, whichever button is pressed and however often.
    if (!allComplete() || prizeTaken_ ||
        MissionHelper::get3DayMissionProgressEnum() == MissionProgressEnum::Done)
        return;
    prizeTaken_ = true;
    MissionHelper::set3DayMissionProgressEnum(MissionProgressEnum::Done);
    RedeemCurrencyHelper::showCollectWithEvent(Currency::PayPal, "FixTaskPP", {});
    close();
}

// The coin path uses the same guards as the cash path but does not pay here; it leaves a flag for
// onPopupAction.
void Popup3DayMission::onClickButtonRedeem() {
    if (!allComplete() || prizeTaken_ ||
        MissionHelper::get3DayMissionProgressEnum() == MissionProgressEnum::Done)
        return;
    prizeTaken_ = true;
    // Recorded now rather than once the popup has gone, so closing the game meanwhile cannot leave
    // the prize both paid and still on offer.
    MissionHelper::set3DayMissionProgressEnum(MissionProgressEnum::Done);
    // Set before close, because onPopupAction reads it when the Closed action arrives.
    payCoinsOnClose_ = true;
    close();
}

// Offers to restore the earliest unfinished day before today. With today at index 2, day 0
// complete and day 1 not, missed becomes 1. Unfinished tasks of today alone lead to the toast,
// since today can still be played.
void Popup3DayMission::onClickButtonWithdrawUncompleted() {
    const int today = MissionHelper::currentDayIndex();
    int missed = -1;
    // The cap keeps the index inside groups_ when the mission days are over and today is kDays or
    // more.
    for (int day = 0; day < std::min(today, MissionHelper::kDays); ++day) {
        if (!groups_[static_cast<std::size_t>(day)].complete) {
            missed = day;
            break;
        }
    }
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return;
    if (missed < 0) {
        canvas->showToast("You've not completed all tasks in 3 days", 1.5);
        return;
    }
    auto listener = canvas->showDialogTwoButton("Restore Tasks",
                                                "You've not finished all tasks of the previous day. Do you "
                                                "want to watch an ad video to restore previous tasks?",
                                                "No, Thanks", "Yes");
    if (!listener) return;
    // The ad may finish after the popup has been destroyed, so the callback keeps a handle instead
    // of this. The restore is applied before the handle is checked, so it counts even when the
    // popup is gone; only the redraw is skipped then.
    listener->setActionOnRightButtonClick([popup = handle(), missed] {
        requestRewardedAd(ad_placement::kRestorePreviousTask, [popup, missed] {
            MissionHelper::restoreToDayIndex(missed);
            auto* self = dynamic_cast<Popup3DayMission*>(popup.get());
            if (self == nullptr) return;
            scheduler().after(self->missionOwner_, 0.1, [self, missed] {
                self->refreshGroups();
                self->selectTab(missed);
            });
        });
    });
}

// The ticker stops as soon as closing begins, while the countdown and the coin payment wait for
// the close to finish.
void Popup3DayMission::onPopupAction(PopupAction action) {
    if (action == PopupAction::PreClose) ticker_->hide();
    if (action != PopupAction::Closed) return;
    scheduler().cancel(countdown_);
    if (payCoinsOnClose_) {
        // Cleared before the reward popup opens, so another Closed action cannot pay the coins
        // again.
        payCoinsOnClose_ = false;
        (void)showPopupCoinReward(MissionHelper::kCoinAmountRedeem);
    }
}

// The popup is destroyed rather than kept hidden for reuse, so raw pointers into it must not be
// held past this point.
void Popup3DayMission::disablePopup() {
    Popup::disablePopup();
    destroy();
}

// Returns null without a canvas or when the popup cannot be opened. Calling it while the popup is
// already up returns that popup without running onShown, so the prize guard is not reset and no
// second open event is logged.
Popup3DayMission* showPopup3DayMission() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return nullptr;
    // A cached popup that is no longer open is dropped from the cache, so that the new opening
    // does not pick up one on its way out.
    if (auto* closing = dynamic_cast<Popup3DayMission*>(canvas->cached(Popup3DayMission::kTypeName));
        closing != nullptr && closing->state() != Popup::State::Open) {
        canvas->clearPopupCache(Popup3DayMission::kTypeName);
    }
    // Must be read before opening, since afterwards the popup would count as shown.
    const bool fresh = !canvas->isAlreadyShown<Popup3DayMission>();
    auto* popup = canvas->openPopupInternal<Popup3DayMission>();
    if (popup != nullptr && fresh) popup->onShown();
    return popup;
}

}  // namespace slots
