/*
 * Builds the lobby scene and keeps it up to date: the machine cards, the mini-game buttons with
 * their badges, the bottom bar and the wheel's countdown. The constructor binds the template and
 * only then registers for events; the first update() calls start(), which begins the timers, the
 * tutorial and the picture loading. After that, events and a once-a-second check for a new day
 * refresh the badges, the cash display and the countdown. Choosing an unlocked card selects its
 * machine, starts decoding its pictures and fades to the machine screen. registerLobbyScene() ties
 * the scene and the mini-game entrances into the rest of the game.
 */
#include "spin/lobby_controller.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "ads/ad_manager.hpp"
#include "minigames/minigames_install.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/asset_arrival.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/texture_preload.hpp"
#include "platform/scene/ui_template.hpp"
#include "platform/store/preferences.hpp"
#include "progress/cash_features.hpp"
#include "progress/popup_setting.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "redeem/popup_redeem_iphone.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/scene_helper.hpp"
#include "shell/text_conversions.hpp"
#include "shell/tutorial_director.hpp"
#include "shell/tutorial_flags.hpp"
#include "slot/jackpot_info.hpp"
#include "slot/machine_loader.hpp"
#include "spin/machine_screen.hpp"
#include "spin/mini_slot_controller.hpp"
#include "spin/popup_shop_coin.hpp"

namespace slots {

namespace {

using Gate = MiniGameGates::Gate;

struct MetaPath {
    Gate gate;
    const char* path;
};

// Where each mini-game button sits in the lobby's template.
constexpr MetaPath kMetaButtons[] = {
    {Gate::Wheel, "meta/wheel"},         {Gate::LuckySpin, "meta/lucky_spin"},
    {Gate::Plinko, "meta/plinko"},       {Gate::Scratch, "meta/scratch"},
    {Gate::DailyLogin, "bottom_bar/daily_login"}, {Gate::Mission, "bottom_bar/mission"},
    {Gate::PhonePrize, "bottom_bar/iphone"},      {Gate::Stamps, "bottom_bar/stamps"},
};

constexpr const char* kBottomBarOrder[] = {"daily_login", "mission", "iphone", "stamps"};

// A machine's pictures live under its id, which is not always its file's name.
std::string machineArtFolder(const std::string& machine) {
    const MachineLoad load = loadMachine(paths::assetsDir() / "machines" / (machine + ".json"));
    // When the machine's file cannot be loaded, the folder is guessed from the file's name.
    return load ? load.machine->artFolder() : "art/" + machine;
}

// The celebration titles: a machine's first big win, free spins or level-up draws one.
constexpr const char* kCelebrationTitles[] = {"art/ui/title_big_win", "art/ui/title_mega_win",
                                              "art/ui/title_super_win", "art/ui/title_free_spins",
                                              "art/ui/title_level_up"};

constexpr std::uintmax_t kPreloadBytesPerFrame = 300 * 1024;

// Pictures asked for ahead a group a frame, so that no frame pays for many.
void preloadAGroupAFrame(std::vector<std::vector<std::string>> groups) {
    // The owner lives as long as the program, so groups still waiting are loaded even after the
    // scene that asked for them is gone. Preloading a machine relies on this, since the lobby is
    // left meanwhile.
    static const Owner owner;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Group 0 comes after 1/60 s, group 1 after 2/60 s and so on, which spreads them one to a
        // frame at 60 frames a second.
        scheduler().after(owner, static_cast<double>(i + 1) / 60.0, [names = std::move(groups[i])] {
            for (const std::string& name : names) preloadTexture(name);
        });
    }
}

// The machine's pictures are decoded during the fade to black, a group a frame, instead of all on
// the machine screen's first frame (its backdrop alone is 16 ms of PNG); the celebration titles go
// with the last group.
void preloadMachinePictures(const std::string& machine) {
    // Where pictures stream in, the chosen machine's come next.
    hurryAssets(machineArtFolder(machine));
    auto groups = textureGroups(paths::assetsDir(), {machineArtFolder(machine)}, kPreloadBytesPerFrame);
    // The titles join the last group, so there has to be one even when the machine has no pictures
    // to load.
    if (groups.empty()) groups.emplace_back();
    for (const char* title : kCelebrationTitles) groups.back().emplace_back(title);
    preloadAGroupAFrame(std::move(groups));
}

// The lobby opens the mini-games and the stamp album, which the machine's side panel opens too:
// their pictures (10 MiB decoded, the wheel's and plinko board's the largest) are decoded in the
// background once the lobby has shown, instead of held up for on each popup's first frame
// (10-15 ms).
void preloadPopupPictures(const Owner& owner) {
    constexpr double kAfterLobbyShows = 0.5;
    // Only this wait belongs to the lobby's owner; once it is over, the groups run on the
    // preloader's own.
    scheduler().after(owner, kAfterLobbyShows, [] {
        preloadAGroupAFrame(textureGroups(paths::assetsDir(), {"art/minigames", "art/stamps"}, kPreloadBytesPerFrame));
    });
}

// A machine's jackpots, read once a run from its file: the lobby shows them on its card.
struct MachineJackpots {
    std::string machineID;
    std::vector<JackPotData> jackpots;
};

const MachineJackpots& machineJackpots(const std::string& machine) {
    static std::map<std::string, MachineJackpots, std::less<>> cache;
    // A machine whose file failed to load is remembered too, with an empty list, and is not read
    // again during this run. References handed out stay valid as more machines are added, because
    // a std::map does not move its entries.
    if (const auto it = cache.find(machine); it != cache.end()) return it->second;
    MachineJackpots entry;
    if (const MachineLoad load = loadMachine(paths::assetsDir() / "machines" / (machine + ".json"))) {
        entry.machineID = load.machine->machineID;
        entry.jackpots = load.machine->jackPots;
    }
    return cache.emplace(machine, std::move(entry)).first->second;
}

// The card's jackpot plates across its top, each with its name and its live amount.
void addJackpotPlates(Node& card, const ThemeInfo& theme) {
    const MachineJackpots& machine = machineJackpots(ThemeHelper::machineOfScene(theme.sceneIndex));
    if (machine.jackpots.empty()) return;
    auto& row = card.emplaceChild<Node>("jackpots");
    row.setPosition({0, -232});
    const auto count = static_cast<float>(machine.jackpots.size());
    for (std::size_t i = 0; i < machine.jackpots.size(); ++i) {
        const JackPotData& jp = machine.jackpots[i];
        auto& plate = row.emplaceChild<Panel>(
            jp.jpName, Fill{Color::rgb(0x3E2723), Color::rgb(0x120806), 18, 3, Color::rgb(0xFFD54F)});
        plate.setSize({196, 70});
        // Centres the row on the card: three plates sit at -206, 0 and 206, two at -103 and 103.
        // The step of 206 leaves a gap of 10 between plates 196 wide.
        plate.setPosition({(static_cast<float>(i) - (count - 1) / 2) * 206, 0});
        auto& name = plate.emplaceChild<Text>("name", "<b>" + jp.jpName + "</b>",
                                              TextStyle{20, Color::rgb(0xFFD54F), true});
        name.setSize({190, 26});
        name.setPosition({0, -18});
        auto& amount = plate.addChild(std::make_unique<JackPotInfo>(
            "amount", jp.jpName, machine.machineID, jp.startAmount, protectedPrefs(), Vec2{190, 36},
            TextStyle{30, Color::rgb(0xFFFFFF), true}, jp.coinsFormat));
        amount.setPosition({0, 13});
    }
}

void openMachineScene(int sceneIndex) {
    const std::string machine = ThemeHelper::machineOfScene(sceneIndex);
    // An index without a machine is logged and the player stays in the lobby; nothing has been
    // selected or faded yet.
    if (machine.empty()) {
        log::error("lobby: no machine has the scene index " + std::to_string(sceneIndex));
        return;
    }
    selectMachine(machine);
    preloadMachinePictures(machine);
    SceneHelper::performSceneTransition(kSceneGame, 0.3, 0.1, 0.3);
}

}  // namespace

void preloadLobbyPictures() {
    preloadAGroupAFrame(textureGroups(paths::assetsDir(), {"art/lobby"}, kPreloadBytesPerFrame));
}

// Wraps one machine card of the template. A tap anywhere on the card and a click on its play
// button both lead to onClick(), and a card lacking the state, lock text or play button simply
// goes without it.
ThemeRow::ThemeRow(Node& root, std::function<void(int)> onSelect) : root_(root), onSelect_(std::move(onSelect)) {
    state_ = dynamic_cast<ItemNode*>(root.findPath("state"));
    lockedText_ = dynamic_cast<Text*>(root.findPath("state/negative/lock/level"));
    root.setInteractive(true);
    root.setOnTap([this] { onClick(); });
    if (auto* play = dynamic_cast<Button*>(root.findPath("state/positive/play"))) play->setOnClick([this] { onClick(); });
}

void ThemeRow::setIndex(int index) {
    const auto& list = ThemeHelper::listTheme();
    // An index outside the theme list leaves the card as it was.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    themeInfo_ = list[static_cast<std::size_t>(index)];
    if (lockedText_ != nullptr) lockedText_->setText(text::format(kLockedFormat, themeInfo_.unlockingValue));
    refresh();
}

void ThemeRow::refresh() {
    if (state_ != nullptr) state_->show(ThemeHelper::isThemeUnlocked(themeInfo_));
}

void ThemeRow::onClick() {
    // The lock is checked again at the click rather than taken from what the card shows, which is
    // only as recent as the last refresh().
    if (ThemeHelper::isThemeUnlocked(themeInfo_)) {
        if (onSelect_) onSelect_(themeInfo_.sceneIndex);
        return;
    }
    if (auto* canvas = CanvasGlobal::instance()) canvas->showToast(text::format(kUnlockToast, themeInfo_.unlockingValue), 1.5);
}

// all_ keeps every button in bar order for good, while list_ is what layout() currently shows.
// list_ is copied from all_ and not from the parameter, which has been moved away, so all_ has to
// be declared before it.
LobbyBottomAligner::LobbyBottomAligner(Node& bar, Button* buttonIphone, std::vector<Node*> listAllButton)
    : bar_(bar), buttonIphone_(buttonIphone), all_(std::move(listAllButton)), list_(all_) {}

// Decides whether the phone button is shown, then spreads the shown buttons evenly over the bar.
// It can be called again at any time, as it rebuilds list_ and anchors_ from all_.
void LobbyBottomAligner::layout(bool cashEnabled) {
    RedeemIphoneStatus status = IphonePieceHelper::getStatus();
    if (status == RedeemIphoneStatus::Congrats) {
        const auto redeemed = IphonePieceHelper::getDateRedeemed();
        const auto now = std::chrono::time_point_cast<std::chrono::seconds>(wallClock().now());
        // The congratulations stay for kPhonePrizeDays after the redeem date and end once more
        // time than that has passed; without a recorded date they stay. The new status is stored
        // and also copied to the local one, so the button goes in this same pass.
        if (redeemed && now - *redeemed > std::chrono::days(kPhonePrizeDays)) {
            IphonePieceHelper::setStatus(RedeemIphoneStatus::Disappeared);
            status = RedeemIphoneStatus::Disappeared;
        }
    }
    const bool phone = buttonIphone_ != nullptr && status != RedeemIphoneStatus::Disappeared && cashEnabled;
    // The list keeps the bar's own order, with the phone button in its place or left out.
    list_.clear();
    for (Node* button : all_) {
        if (button == buttonIphone_ && !phone) continue;
        list_.push_back(button);
    }
    if (buttonIphone_ != nullptr) buttonIphone_->setVisible(phone);
    const float m = phone ? kMarginWithPhone : kMarginWithoutPhone;
    const Rect bounds = bar_.localBounds();
    const std::size_t n = list_.size();
    anchors_.assign(n, 0.5f);
    for (std::size_t i = 0; i < n; ++i) {
        // The margin is a share of the bar's width kept free on each side. With a margin of 0.2,
        // four buttons would get 0.2, 0.4, 0.6 and 0.8. A single button goes to the middle, which
        // also avoids dividing by zero.
        const float a = n < 2 ? 0.5f : m + (1 - 2 * m) / static_cast<float>(n - 1) * static_cast<float>(i);
        anchors_[i] = a;
        Node* button = list_[i];
        // bounds.x is added because the bar's local left edge need not be 0. The height set in the
        // template is kept.
        button->setPosition({bounds.x + bounds.w * a, button->position().y});
    }
}

// Builds the scene from its template. If the template does not load or a bound part is missing, it
// returns early with built_ false, and update() then never calls start().
LobbyController::LobbyController(LobbyHooks hooks) : Node("lobby_scene"), hooks_(std::move(hooks)) {
    setAnchor({0, 0});
    setSize(Stage::kDesignSize);
    instance_ = this;
    auto content = loadTemplate(kTemplate);
    if (!content) return;
    Node& lobby = addChild(std::move(content));
    TemplateBinder binder(lobby, kTemplate);

    for (std::size_t i = 0; i < ThemeHelper::listTheme().size(); ++i) {
        // Cards are numbered from 1 in the template and themes from 0 in the list. The first
        // missing card ends the loop, so themes beyond it get no card.
        Node* item = lobby.findPath("machine_" + std::to_string(i + 1));
        if (item == nullptr) break;
        auto theme = std::make_unique<ThemeRow>(*item, [this](int scene) { onSelectThemeToPlay(scene); });
        theme->setIndex(static_cast<int>(i));
        addJackpotPlates(*item, theme->themeInfo());
        themes_.push_back(std::move(theme));
    }
    wheelText_ = binder.bind<Text>("meta/wheel/time_bg/time");
    currencyRdm_ = binder.bind<ItemNode>("top_bar/currency_rdm");
    tutorialArea_ = binder.bind<Node>("tutorial_area");
    if (auto* settings = binder.bind<Button>("top_bar/settings")) settings->setOnClick([this] { onClickButtonSetting(); });
    if (auto* shop = binder.bind<Button>("top_bar/shop")) shop->setOnClick([] { showPopupShopCoin(); });
    for (const auto& entry : kMetaButtons) {
        auto* button = binder.bind<Button>(entry.path);
        if (button == nullptr) continue;
        button->setOnClick([gate = entry.gate] { MiniGameGates::enter(gate); });
        // The badge is optional and may be null here; refreshBadges() skips such buttons.
        meta_.push_back({entry.gate, button, dynamic_cast<ItemText*>(button->child("badge"))});
    }
    if (Node* bar = binder.bind<Node>("bottom_bar")) {
        std::vector<Node*> order;
        for (const char* name : kBottomBarOrder) {
            // A button the bar does not have is left out, and the others close up around it.
            if (Node* button = bar->child(name)) order.push_back(button);
        }
        bottomBar_ = std::make_unique<LobbyBottomAligner>(*bar, dynamic_cast<Button*>(bar->child("iphone")), order);
    }
    // Checked once after all the binds. The code below and the event handlers use the bound nodes
    // without null checks, so neither may run before this point.
    if (!binder.ok()) return;
    built_ = true;

    refreshCash();
    refreshBadges();
    EventManager::addListener<RedeemStatusChangedEvent>(*this);
    EventManager::addListener<NotificationCountChangedEvent>(*this);
    if (SoundManager* sound = SoundManager::instance()) {
        sound->playSceneMusic("music_lobby");
        sound->setMaxScaledMusicVolume(1.0f);
    }
    BackPressHandler::addListener(this);
}

LobbyController::~LobbyController() {
    // Events and back presses must not reach a lobby that is being destroyed.
    EventManager::removeListener<RedeemStatusChangedEvent>(*this);
    EventManager::removeListener<NotificationCountChangedEvent>(*this);
    BackPressHandler::removeListener(this);
    // Another lobby may have been built before this one is destroyed; its pointer must then stay.
    if (instance_ == this) instance_ = nullptr;
}

bool LobbyController::cashEnabled() const {
    // A hook given by the creator takes the place of the global cash switch.
    return hooks_.cashEnabled ? hooks_.cashEnabled() : CashFeatures::enabled();
}

// Null both for a gate without a button and for a button without a badge.
ItemText* LobbyController::badge(MiniGameGates::Gate gate) const {
    for (const auto& m : meta_) {
        if (m.gate == gate) return m.badge;
    }
    return nullptr;
}

void LobbyController::update(float dt) {
    Node::update(dt);
    // start() runs once, on the first update after a complete build, not in the constructor.
    if (built_ && !started_) {
        started_ = true;
        start();
    }
}

void LobbyController::start() {
    buttons_.clear();
    for (const auto& m : meta_) buttons_.push_back(m.button);
    // The tutorial's end leads straight into the first machine, whether it was finished or
    // skipped. The last argument is a function, so the cash switch can be read when it is needed
    // and not only now.
    scheduleFirstTutorial(
        TutorialFlags::kFirstGame, *tutorialArea_, kTutorialLobbyRdm, kTutorialDelay,
        [this](TutorialDirector& tutorial) {
            tutorial.setOnTutEndedOrSkipped([this] { onSelectThemeToPlay(kFirstThemeScene); });
        },
        [this] { return cashEnabled(); });
    startWheelCountdown();
    preloadPopupPictures(owner_);
    // Midnight renews the daily plays: the badges and the wheel's countdown follow.
    badgeDay_ = wallClock().dayNumber();
    scheduler().every(owner_, 1.0, [this] {
        // Comparing for "different" rather than "later" also catches a clock that was set back.
        // Returning true keeps the check running.
        if (wallClock().dayNumber() == badgeDay_) return true;
        badgeDay_ = wallClock().dayNumber();
        refreshBadges();
        startWheelCountdown();
        return true;
    });
    if (bottomBar_) bottomBar_->layout(cashEnabled());
    AdManager::hideBanner();
}

void LobbyController::refreshCash() {
    // The server time is asked for along with each refresh of the cash display, so once when the
    // lobby is built and again on a redeem status event while it is visible.
    ServerTimeHelper::getServerTime();
    currencyRdm_->show(cashEnabled());
}

void LobbyController::refreshBadges() {
    for (const auto& m : meta_) {
        if (m.badge != nullptr) m.badge->setCount(MiniGameGates::badge(m.gate));
    }
}

void LobbyController::onEvent(const RedeemStatusChangedEvent&) {
    // A hidden lobby ignores the event, which spares it the server time request and the layout.
    if (!visibleInTree()) return;
    refreshCash();
    if (bottomBar_) bottomBar_->layout(cashEnabled());
}

void LobbyController::onEvent(const NotificationCountChangedEvent&) {
    if (visibleInTree()) refreshBadges();
    // The last daily wheel spin used starts the countdown to the next ones.
    startWheelCountdown();
}

void LobbyController::showWheelTime(std::int64_t seconds) {
    wheelText_->setText(TextConversions::formatTimerHours(seconds, kWheelFormat));
}

// Shows the time left until the next daily wheel spins. It is called on start, at a new day, on
// notification events and by its own timers, and each time it begins afresh from the stored reward
// state.
void LobbyController::startWheelCountdown() {
    // Ends the previous countdown first. Two running together would both lower wheelSeconds_, and
    // the display would run at double speed.
    wheelOwner_.endAll();
    const RewardSnapshot snapshot = TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel);
    // A spin is waiting, so the display rests at zero and no timer runs until the next call.
    if (snapshot.rewardCount > 0) {
        wheelText_->setText("00:00:00");
        return;
    }
    wheelSeconds_ = snapshot.secondsLeft;
    showWheelTime(std::max<std::int64_t>(0, wheelSeconds_));
    if (wheelSeconds_ <= 0) {
        // The time is up but no spin is there yet: look again in a second. Calling straight back
        // would recurse without end for as long as the state stays the same.
        scheduler().after(wheelOwner_, 1.0, [this] { startWheelCountdown(); });
        return;
    }
    scheduler().every(wheelOwner_, 1.0, [this] {
        --wheelSeconds_;
        showWheelTime(std::max<std::int64_t>(0, wheelSeconds_));
        // From 3 seconds the ticks show 2, 1 and 0. At 0 this timer ends, and a second later the
        // reward state is read again, which either finds the new spins or starts another wait.
        if (wheelSeconds_ > 0) return true;
        scheduler().after(wheelOwner_, 1.0, [this] { startWheelCountdown(); });
        return false;
    });
}

void LobbyController::onSelectThemeToPlay(int sceneIndex) {
    // A hook replaces the whole built-in path, including the machine selection and the preloading.
    if (hooks_.openScene) {
        hooks_.openScene(sceneIndex);
    } else {
        openMachineScene(sceneIndex);
    }
}

void LobbyController::onClickButtonSetting() {
    (void)showPopupSetting();
}

bool LobbyController::onBackPress() {
    CanvasGlobal* overlay = CanvasGlobal::instance();
    if (overlay == nullptr) return false;
    overlay->showDialogTwoButton("Quit", "Do you want to leave the game?", "No", "Yes")
        ->setActionOnRightButtonClick([quit = hooks_.onQuit] {
            if (quit) quit();
        });
    // The lobby keeps listening: the dialog sits on top of it and takes the next back press.
    return false;
}

// Registers the widgets, the mini-game entrances and the scene's factory. It has to run before the
// loading screen hands over to the lobby.
void registerLobbyScene(std::function<void()> onQuit) {
    UICoinDirector::registerWidget();
    UILevelDirector::registerWidget();
    CurrencyUIDirector::registerWidgets();
    MiniGameGates::Sources sources;
    sources.missionDone = [] { return MissionHelper::get3DayMissionProgressEnum() == MissionProgressEnum::Done; };
    sources.open = [](Gate gate) {
        switch (gate) {
            case Gate::LuckySpin:
                // The lucky spin leads back to where it was entered: the lobby, or a machine's panel.
                MiniSlotController::previousScene = LobbyController::instance() != nullptr ? kSceneLobby : kSceneGame;
                SceneHelper::performSceneTransition(kSceneLuckySpin, 0.5, 0.5, 0.3);
                break;
            case Gate::PhonePrize: (void)showPopupRedeemIphone(); break;
            // The wheel, plinko, scratch card, daily rewards, missions and stamps open as popups.
            default: (void)openMiniGame(gate); break;
        }
    };
    MiniGameGates::setSources(std::move(sources));
    // The factory can run many times, once for each lobby that is built, so it copies `onQuit`
    // into the hooks and keeps its own.
    scenes().add(kSceneLobby, [onQuit = std::move(onQuit)]() -> std::unique_ptr<Node> {
        LobbyHooks hooks;
        hooks.onQuit = onQuit;
        auto lobby = std::make_unique<LobbyController>(std::move(hooks));
        // A lobby that did not come up completely is dropped, and the caller gets null instead of
        // a half-built scene.
        if (!lobby->ready()) return nullptr;
        return lobby;
    });
}

}  // namespace slots
