#include "spin/game_startup.hpp"

#include <utility>

#include "ads/ad_manager.hpp"
#include "minigames/cash_features_install.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/minigames_install.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/texture_preload.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/game_setting.hpp"
#include "progress/level_helper.hpp"
#include "progress/sound_manager.hpp"
#include "redeem/init_info.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "redeem/location_helper.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/key_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/init_script.hpp"
#include "shell/loading_scene.hpp"
#include "shell/rating_helper.hpp"

namespace slots {

namespace {

// About 25 ms of PNG decoding on the build machine: a loading-screen frame stays well under 50 ms.
constexpr std::uintmax_t kPreloadBytesPerStep = 600 * 1024;

InitInfo makeInitInfo(const StaticInfo& info, const std::string& network) {
    const AppIdentity app = device().identity();
    InitInfo init;
    init.gameId = info.gameName;
    // Every request to the reward server names the same system: the reward service's own.
    init.system = RedeemBase::getSystem();
    init.idfa = info.idfa;
    init.appVersion = app.version;
    init.deviceId = info.deviceid;
    init.channel = network;
    init.packageName = app.identifier;
    return init;
}

InitScript::Services gameServices(const StartupOptions& options) {
    InitScript::Services s;
    s.adManagerStartupInit = [] { AdManager::startupInit(); };
    s.initCoins = [] { CoinHelper::initCoins(); };
    s.initLevel = [] { LevelHelper::initLevel(); };
    s.gameSettingInit = [] { GameSetting::init(); };
    // Not in the game yet, so left empty: GameProgress.
    s.ratingInit = [] { RatingHelper::init(); };
    s.miniGameInit = [] { MiniGameHelper::init(); };
    s.iphonePieceInit = [] { IphonePieceHelper::init(); };
    s.reInitRdmHelper = [] { RedeemHelper::reInit(); };
    s.setTargetFrameRate = options.setTargetFrameRate;
    s.keepScreenAwake = options.keepScreenAwake;
    s.detectCountry = [] { LocationHelper::detectCountry(); };
    s.getServerTime = [] { ServerTimeHelper::getServerTime(); };
    s.initRedeem = [](const StaticInfo& info, const std::string& network, std::function<void()> onSuccess,
                      std::function<void(const std::string&)> onFail) {
        RedeemApi::init(
            makeInitInfo(info, network), [ok = std::move(onSuccess)](const auto&) { ok(); },
            [fail = std::move(onFail)](const std::string& reason) { fail(reason); });
    };
    return s;
}

}  // namespace

GameSession::GameSession(Stage& stage, StartupOptions options) {
    if (CanvasGlobal::instance() == nullptr) overlay_ = std::make_unique<CanvasGlobal>(stage.overlayLayer());
    stage.setBackHandler([] { BackPressHandler::onBackKey(); });
    stage.setKeyHandler([](Key key) { KeyPressHandler::onKey(key); });
    // The cash switch, the collect flow and the cash screens reach the layers below through hooks.
    installCashFeatures();
    // The missions start when the cash switch is first settled and count piggy banks and watched ads;
    // box rewards lead straight into their mini-game.
    installMiniGames();

    init_ = std::make_unique<InitScript>(gameServices(options), options.screenSize);
    init_->start();
    sound_ = std::make_unique<SoundManager>();
    volumes_ = std::make_unique<SoundVolumeDispatcher>();

    // The lobby's pictures are decoded while the loading screen shows, a group a step, instead of
    // on the lobby's first frame (a full-screen picture is 20 ms of PNG). The lobby draws them all
    // anyway, so this costs no memory.
    for (auto& group : textureGroups(paths::assetsDir(), {"art/lobby"}, kPreloadBytesPerStep)) {
        options.objectsToLoad.push_back([names = std::move(group)] {
            for (const std::string& name : names) preloadTexture(name);
        });
    }
    // Under the overlay's popups and fade, above whatever scene is built beneath it.
    auto& loading =
        stage.overlayLayer().addChild(std::make_unique<LoadingScene>(std::move(options.objectsToLoad)));
    loading.setZOrder(-1);
}

GameSession::~GameSession() = default;

void GameSession::quit() {
    if (quit_) return;
    quit_ = true;
    init_->onApplicationQuit();
    if (!prefs().save()) log::warn("the settings could not be saved on quit");
}

std::unique_ptr<GameSession> runStartup(Stage& stage, StartupOptions options) {
    return std::make_unique<GameSession>(stage, std::move(options));
}

}  // namespace slots
