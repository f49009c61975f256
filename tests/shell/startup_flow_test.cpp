/*
 * Follows a start of the game from the loading screen and the start-up object to the scene change,
 * and checks the online time recorded on quitting. The tests drive a simulated clock with run()
 * and look at the moments just before and just after something is due. Stores are opened again
 * from disk to see what was really saved. Start-up services are replaced by callbacks that write
 * their names into a list, which makes their order visible, and analytics answers only when a test
 * tells it to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/analytics_service.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/log.hpp"
#include "platform/core/tweens.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/store/preferences.hpp"
#include "shell/device_metrics.hpp"
#include "shell/disk_stores.hpp"
#include "shell/init_script.hpp"
#include "shell/loading_scene.hpp"
#include "shell/online_time.hpp"
#include "shell/popup_fixture.hpp"
#include "shell/scene_helper.hpp"

namespace slots {
namespace {

class Startup : public testing::PopupFixture {
  protected:
    // The disk stores start after the base fixture is set up, so the tests work on them and not on
    // stores the base may have installed.
    void SetUp() override {
        PopupFixture::SetUp();
        disks_.start();
    }
    // The scene loader can hold references to a test's local variables, so it is dropped before
    // the next test runs.
    void TearDown() override {
        SceneHelper::setSceneLoader({});
        PopupFixture::TearDown();
    }

    testing::DiskStores disks_;
};

TEST_F(Startup, TheLoadingScreenWaitsItsMinimumTimeBeforeTheLobby) {
    struct Case {
        int earlierSessions;
        int objects;
        double lobbyAfter;  // seconds of loading before the lobby may load
    };
    // Objects are switched on 0.1 s apart. Three need 0.3 s and fit into the 3 s minimum, while 45
    // need 4.5 s and set the waiting time themselves.
    const std::vector<Case> cases{
        {0, 0, 5.0},   // the very first start
        {1, 0, 3.0},   // every later start
        {6, 3, 3.0},   // a few objects fit in the minimum
        {6, 45, 4.5},  // many objects take longer than it
    };
    for (const auto& c : cases) {
        // Fresh stores for each case, so the session count written by the case before does not
        // carry over.
        disks_ = {};
        disks_.start();
        prefs().setInt("sessions", c.earlierSessions);
        std::vector<double> activatedAt;
        // The same callback is used for each object; the order of the recorded times stands for
        // the order of the objects.
        std::vector<std::function<void()>> objects(static_cast<std::size_t>(c.objects),
                                                   [&] { activatedAt.push_back(gameClock().now()); });
        int lobbies = 0;
        const double start = gameClock().now();
        auto& loading =
            stage_.overlayLayer().addChild(std::make_unique<LoadingScene>(objects, [&] { ++lobbies; }));
        EXPECT_EQ(loading.sessions(), c.earlierSessions + 1);

        // A first wait of 0.1 s comes before the counted time.
        run(0.1 + c.lobbyAfter - 0.05);
        EXPECT_EQ(lobbies, 0) << "sessions " << c.earlierSessions << ", objects " << c.objects;
        run(0.1);
        EXPECT_EQ(lobbies, 1) << "sessions " << c.earlierSessions << ", objects " << c.objects;
        ASSERT_EQ(activatedAt.size(), static_cast<std::size_t>(c.objects));
        for (std::size_t i = 0; i < activatedAt.size(); ++i) {
            // The object at index 0 comes on after the first wait of 0.1 s, and the one at index
            // 44 at 4.5 s.
            EXPECT_NEAR(activatedAt[i] - start, 0.1 + 0.1 * static_cast<double>(i), 0.02);
        }
        run(LoadingScene::kFadeOutSeconds + 0.1);
        EXPECT_EQ(stage_.overlayLayer().child("LoadingScene"), nullptr) << "it fades away and goes";

        disks_.start();  // what reached the disk
        EXPECT_EQ(prefs().getInt("sessions"), c.earlierSessions + 1);
    }
}

TEST(OnlineTimeOnQuit, KeepsTodaysTimeAcrossRunsAndDays) {
    struct Case {
        const char* what;
        int lastDate;
        int online;
        int hour, minute, second;  // the quit, on 23 December 2026
        double runSeconds;
        int expectedOnline;
        int expectedDate;
    };
    // Dates are stored as year, month and day in one number, so a later day compares greater.
    // Fractions of a second are cut: 100 + 600.9 gives 700. A quit at 00:02:30 can count at most
    // 150 s for today, however long the run was: on a new day the old 100 is dropped and 150
    // remains, on the same record day it becomes 250. A stored date ahead of the clock leaves both
    // values as they were.
    const std::vector<Case> cases{
        {"same day adds", 20261223, 100, 15, 0, 0, 600.9, 700, 20261223},
        {"a new day starts over", 20261222, 5000, 15, 0, 0, 600, 600, 20261223},
        {"first quit ever", 0, 0, 9, 30, 0, 42, 42, 20261223},
        {"after midnight only counts since midnight", 20261222, 100, 0, 2, 30, 3600, 150, 20261223},
        {"after midnight on the same record day", 20261223, 100, 0, 2, 30, 3600, 250, 20261223},
        {"a clock set back a day changes nothing", 20261224, 100, 15, 0, 0, 600, 100, 20261224},
    };
    ManualWallClock clock;
    for (const auto& c : cases) {
        testing::DiskStores disks;
        disks.start();
        protectedPrefs().setInt(OnlineTime::kLastOnlineDateKey, c.lastDate);
        protectedPrefs().setInt(OnlineTime::kOnlineTimeKey, c.online);
        clock.setLocal(2026, 12, 23, c.hour, c.minute, c.second);

        OnlineTime::recordQuit(clock, c.runSeconds);
        // Opening the stores again shows that recordQuit saved its values and did not just change
        // them in memory.
        disks.start();
        EXPECT_EQ(OnlineTime::onlineTime(), c.expectedOnline) << c.what;
        EXPECT_EQ(OnlineTime::lastOnlineDate(), c.expectedDate) << c.what;
    }
}

TEST_F(Startup, ASceneChangeSwitchesBehindTheFadeLayer) {
    std::vector<std::string> events;
    SceneHelper::setSceneLoader([&](std::string_view scene) {
        events.push_back("load " + std::string(scene));
        return true;
    });
    Node& fade = canvas().groupSceneTransition();
    EXPECT_FALSE(fade.visible());

    // The times are 0.5 s of fading in, 0.2 s of holding and 0.4 s of fading out. The checks below
    // fall at 0.25 s, 0.55 s, 0.7 s, 0.95 s and 1.35 s.
    SceneHelper::performSceneTransition(
        kSceneGame, 0.5, 0.2, 0.4, [&] { events.push_back("switch at " + std::to_string(fade.opacity())); });
    EXPECT_TRUE(fade.visible());
    run(0.25);
    EXPECT_NEAR(fade.opacity(), 0.5f, 0.05f);
    EXPECT_TRUE(events.empty());
    run(0.3);
    // The callback runs first and the load follows, both once the layer is fully opaque, so the
    // player does not see the old scene vanish.
    EXPECT_EQ(events, (std::vector<std::string>{"switch at 1.000000", "load Game"}));
    run(0.15);
    EXPECT_FLOAT_EQ(fade.opacity(), 1.0f) << "it holds while the new scene settles";
    run(0.25);
    EXPECT_LT(fade.opacity(), 1.0f);
    EXPECT_TRUE(fade.visible());
    run(0.4);
    EXPECT_FALSE(fade.visible());
    EXPECT_EQ(events.size(), 2u);
}

// An analytics service whose dependency check answers when the test says so.
class ScriptedAnalytics final : public AnalyticsService {
  public:
    void logEvent(std::string_view, const AnalyticsParams&) override {}
    void setUserProperty(std::string_view, std::string_view) override {}
    void checkDependencies(std::function<void(const std::string&)> onStatus) override {
        // Keeping the callback instead of calling it lets a test check the state before the answer
        // and then choose the status.
        answer = std::move(onStatus);
    }
    std::function<void(const std::string&)> answer;
};

// Adds to the start-up fixture a clean slate for the state that outlives a single object: the SDK,
// the device metrics, the start-up instance and the log. Scripted analytics are installed before a
// test builds its InitScript.
class StartupObject : public Startup {
  protected:
    void SetUp() override {
        Startup::SetUp();
        resetQuilloSdk();
        Device::reset();
        InitScript::resetForTests();
        auto service = std::make_unique<ScriptedAnalytics>();
        // Taken before the move, as the installed service is owned elsewhere from then on.
        analytics_ = service.get();
        installAnalyticsService(std::move(service));
        log::clearMessages();
    }
    void TearDown() override {
        // Building an InitScript raises the tween capacities, which are shared, so the defaults
        // are put back for later tests.
        tweens().setCapacity(Tweens::kDefaultTweenCapacity, Tweens::kDefaultSequenceCapacity);
        Startup::TearDown();
    }

    // Builds services that do nothing but add their name to order_. The callbacks hold this
    // fixture, so they must not be called after it is gone. The reward service is left unset; the
    // attribution test supplies its own.
    InitScript::Services recording() {
        InitScript::Services s;
        const auto step = [this](const char* name) { return [this, name] { order_.emplace_back(name); }; };
        s.adManagerStartupInit = step("ads");
        s.gameProgressInit = step("progress");
        s.initCoins = step("coins");
        s.initLevel = step("level");
        s.gameSettingInit = step("settings");
        s.ratingInit = step("rating");
        s.miniGameInit = step("minigames");
        s.iphonePieceInit = step("iphone");
        s.detectCountry = step("country");
        s.getServerTime = step("server time");
        s.reInitRdmHelper = step("rdm helper");
        return s;
    }

    std::vector<std::string> order_;
    ScriptedAnalytics* analytics_ = nullptr;
};

TEST_F(StartupObject, BringsTheServicesUpInTheirOrder) {
    // Starts from small capacities, so the 300 and 100 checked below can only come from the
    // start-up object.
    tweens().setCapacity(10, 10);
    InitScript init(recording(), {2400, 1080});
    EXPECT_EQ(order_, (std::vector<std::string>{"ads", "progress", "coins", "level", "settings", "rating",
                                               "minigames", "iphone"}));
    EXPECT_EQ(tweens().tweenCapacity(), 300u);
    EXPECT_EQ(tweens().sequenceCapacity(), 100u);
    EXPECT_NEAR(Device::screenAspect(), 2400.0f / 1080.0f, 1e-5);
    // This screen is wider than 16:9, so the height stays at 1080 and the width becomes 1080 *
    // 2400 / 1080 = 2400.
    EXPECT_NEAR(Device::expandedSize().x, 2400.0f, 0.1f);
    EXPECT_FLOAT_EQ(Device::expandedSize().y, 1080.0f);

    // Built while the first one is still alive, which is what makes it a duplicate.
    InitScript second(recording(), {800, 600});
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_EQ(InitScript::instance(), &init);
    EXPECT_EQ(order_.size(), 8u) << "a second start-up object brings nothing up";
    EXPECT_NEAR(Device::screenAspect(), 2400.0f / 1080.0f, 1e-5) << "the metrics are worked out once";
}

TEST_F(StartupObject, ANarrowScreenIsExpandedInHeight) {
    InitScript init({}, {1440, 1080});
    // At 4:3 the width is held at 1920 and the height grows to 1920 * 1080 / 1440 = 1440. Matching
    // by height instead keeps 1080 and gives a width of 1440.
    EXPECT_FLOAT_EQ(Device::expandedSize().x, 1920.0f);
    EXPECT_NEAR(Device::expandedSize().y, 1440.0f, 0.1f);
    EXPECT_NEAR(Device::heightMatchedSize().x, 1440.0f, 0.1f);
}

TEST_F(StartupObject, AnalyticsThatAreAvailableTurnOnAndDetectTheCountry) {
    InitScript init(recording(), {1920, 1080});
    // Forgets the steps recorded while the object was built, so only what the analytics answer
    // triggers is left to check.
    order_.clear();
    EXPECT_FALSE(analytics_->answer) << "the check waits 0.1 s";
    run(0.15);
    // Calling an empty std::function would throw, so the test stops here if the check was not
    // made.
    ASSERT_TRUE(analytics_->answer);
    analytics_->answer("available");
    EXPECT_TRUE(InitScript::firebaseAvailable());
    EXPECT_EQ(order_, (std::vector<std::string>{"country"}));
}

TEST_F(StartupObject, AnAnalyticsFailureIsLoggedAndLeavesThemOff) {
    InitScript init(recording(), {1920, 1080});
    order_.clear();
    run(0.15);
    ASSERT_TRUE(analytics_->answer);
    analytics_->answer("unavailable-missing");
    EXPECT_FALSE(InitScript::firebaseAvailable());
    EXPECT_TRUE(order_.empty());
    EXPECT_NE(log::lastMessages().find("Could not resolve all Firebase dependencies: unavailable-missing"),
              std::string::npos);
}

TEST_F(StartupObject, TheAttributionBringsUpTheRewardServiceWhicheverWayItGoes) {
    for (const bool succeeds : {true, false}) {
        // Clears the attribution set in the previous pass, so that the second pass waits for its
        // own.
        resetQuilloSdk();
        auto services = recording();
        std::string network;
        // Answers within the call, by success or by failure depending on the pass, and notes the
        // channel it was given, which should be the attribution's network.
        services.initRedeem = [&](const StaticInfo&, const std::string& channel, std::function<void()> ok,
                                  std::function<void(const std::string&)> fail) {
            network = channel;
            if (succeeds) {
                ok();
            } else {
                fail("timeout");
            }
        };
        // Lives for one pass only and is destroyed before the next pass builds its own.
        InitScript init(std::move(services), {1920, 1080});
        order_.clear();
        init.start();
        EXPECT_EQ(order_, (std::vector<std::string>{"server time"}));
        AttributionInfo info;
        info.network = "Organic";
        AttributionHelper::instance().setAttributionInfo(info);
        EXPECT_EQ(network, "Organic");
        // The helper is set up again after the attribution in both passes, so a failed reward
        // service does not hold it back.
        EXPECT_EQ(order_, (std::vector<std::string>{"server time", "rdm helper"}));
        EXPECT_NE(log::lastMessages().find(succeeds ? "init the rmd success" : "init the rmd fail: timeout"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace slots
