/*
 * Drives the ad manager through loads, shows, closes, rewards and failures of its three formats,
 * on a virtual clock and without a real ad service. The fixture's factory gives the manager a fake
 * adapter for QuilloSDK and null for other services. A test sets the fake's readiness, calls the
 * manager and sends statuses back through report(). Show results and load failures take effect
 * when the scheduler next advances, so frame() comes between such a report and the check of its
 * effects. Manager and scheduler are reached through static calls and outlive a test, so both are
 * reset around it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.hpp"
#include "ads/ad_placements.hpp"
#include "ads_test_support.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"

namespace slots {
namespace {

using testing::AdEvents;
using testing::AnalyticsCapture;
using testing::event;

// An ad service the test drives by hand: it is ready when told, counts what it was asked to do and
// reports the statuses the test chooses.
class FakeAdapter final : public AdAdapter {
  public:
    // Records the call, then lets the base class do its part. The test of a replaced adapter
    // relies on this, since a destroyed adapter must pass no more reports on.
    void destroy() override {
        destroyed = true;
        AdAdapter::destroy();
    }
    bool isInterstitialReady() override { return interstitialReady; }
    void loadInterstitial() override { ++interstitialLoads; }
    void showInterstitial() override { ++interstitialShows; }
    bool isRewardedReady() override { return rewardedReady; }
    void loadRewarded() override { ++rewardedLoads; }
    void showRewarded() override { ++rewardedShows; }
    void displayBanner() override { ++bannerDisplays; }
    void hideBanner() override { ++bannerHides; }
    void loadAndShowBanner() override { ++bannerLoads; }

    // Picks the base class's report for the format, the same way an adapter's answer reaches the
    // manager. The message carries the error text of a failure and turns up as the error field of
    // load_ad_failed.
    void report(AdFormat format, AdStatus status, std::optional<std::string> message = std::nullopt) {
        switch (format) {
            case AdFormat::Interstitial:
                reportInterstitial(status, message);
                break;
            case AdFormat::Rewarded:
                reportRewarded(status, message);
                break;
            case AdFormat::Banner:
                reportBanner(status, message);
                break;
        }
    }

    // Readiness is set by hand and does not follow from loads or shows, so a test has to clear it
    // itself once an ad counts as used.
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool destroyed = false;
    int interstitialLoads = 0, interstitialShows = 0, rewardedLoads = 0, rewardedShows = 0;
    int bannerLoads = 0, bannerDisplays = 0, bannerHides = 0;
};

// Holds the adapters, toasts and mission count that the factory and hooks write to. Tests that
// loop over cases call SetUp() and TearDown() themselves; such a loop must also clear the members
// it reads, as neither method touches them.
class AdManagerFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tasks left in the scheduler go first, so that a timer of an earlier test cannot fire
        // into this one.
        scheduler().clear();
        AdManager::reset();
        AdManager::setAdapterFactory([this](AdService service) -> std::shared_ptr<AdAdapter> {
            // A null answer leaves the format without an adapter, which the priority tests use.
            // Each QuilloSDK request makes a new fake, so created_.size() tells how often the
            // manager asked for one.
            if (service != AdService::QuilloSDK) return nullptr;
            created_.push_back(std::make_shared<FakeAdapter>());
            return created_.back();
        });
        AdManager::setToastHook([this](const std::string& message, double seconds) {
            toasts_.push_back(message);
            // Checked here for each toast, so the tests only need to compare the texts.
            EXPECT_EQ(seconds, 1.5);
        });
        AdManager::setRewardedWatchedHook([this] { ++missionProgress_; });
    }
    void TearDown() override {
        // The factory and hooks capture this, so the manager is reset while the fixture still
        // exists.
        AdManager::reset();
        scheduler().clear();
    }

    // One step of a 60th of a second, enough for work the manager put off to the next frame.
    void frame() { scheduler().advance(1.0 / 60.0); }
    // Advances in steps of 0.05 s and rounds up to a whole step, so run(0.01) still moves the
    // clock by 0.05 s. Deadlines are therefore checked with a margin, such as 1.05 s for one
    // second.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) scheduler().advance(0.05);
    }
    // Start-up, with the adapters selected.
    FakeAdapter& started() {
        // The adapters are picked one second after start-up, so 1.05 s is just past that point.
        // The rewarded load is then already out, while the first interstitial load is still to
        // come.
        AdManager::startupInit();
        run(1.05);
        EXPECT_FALSE(created_.empty());
        return *created_.front();
    }

    struct Outcome {
        int success = 0;
        int failed = 0;
    };
    // The callbacks write to the caller's outcome by reference, so that object has to live until
    // the request has ended or the manager is reset.
    void requestReward(Outcome& outcome) {
        AdManager::showRewardedVideoValidated([&outcome] { ++outcome.success; },
                                              [&outcome] { ++outcome.failed; });
    }

    AnalyticsCapture analytics_;
    AdEvents adEvents_;
    std::vector<std::shared_ptr<FakeAdapter>> created_;
    std::vector<std::string> toasts_;
    int missionProgress_ = 0;
};

// Checks both sides of the one-second mark: no adapter at 0.95 s, one at 1.05 s. A second
// startupInit() after the first interstitial load must not bring another one within 40 s.
TEST_F(AdManagerFlow, StartUpSharesOneAdapterAcrossTheFormatsAfterOneSecond) {
    log::clearMessages();
    AdManager::startupInit();
    run(0.95);
    EXPECT_EQ(AdManager::adapter(AdFormat::Rewarded), nullptr);
    run(0.1);
    ASSERT_FALSE(created_.empty());
    const auto shared = AdManager::adapter(AdFormat::Interstitial);
    EXPECT_EQ(AdManager::adapter(AdFormat::Rewarded), shared);
    EXPECT_EQ(AdManager::adapter(AdFormat::Banner), shared);
    for (auto format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
        EXPECT_EQ(AdManager::serviceName(format), "QuilloSDK");
    }
    // Only the rewarded ad is loaded along with start-up. The interstitial follows in the run
    // below, which ends at about 0.95 + 0.1 + 29 = 30.05 s.
    EXPECT_EQ(created_.front()->rewardedLoads, 1);
    EXPECT_EQ(created_.front()->interstitialLoads, 0);
    const std::string logged = log::lastMessages();
    EXPECT_NE(logged.find("\tinter service = QuilloSDK"), std::string::npos);
    EXPECT_NE(logged.find("\trewarded service = QuilloSDK"), std::string::npos);
    EXPECT_NE(logged.find("\tbanner service = QuilloSDK"), std::string::npos);

    run(29);
    EXPECT_EQ(created_.front()->interstitialLoads, 1) << "the first interstitial load comes 30 s after start";
    // The fake has not answered the load, so it still counts as running when start-up is called
    // again.
    EXPECT_TRUE(AdManager::isLoadingInterstitial());
    AdManager::startupInit();
    run(40);
    EXPECT_EQ(created_.front()->interstitialLoads, 1);
}

// The callback runs inside the call, with no frame in between, so a caller waiting for it is not
// held up by a missing ad. The last call shows that the callback may be left out.
TEST_F(AdManagerFlow, AnInterstitialThatIsNotReadyFinishesAtOnceWithoutAnnouncement) {
    started();
    int finished = 0;
    AdManager::showInterstitialAd([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(adEvents_.seen.empty());
    EXPECT_TRUE(analytics_.named("show_ad").empty());
    AdManager::showInterstitialAd();
}

// Show is announced inside the call, while Hide and the callback wait for the frame after Closed,
// so the two events enclose the time the ad is up.
TEST_F(AdManagerFlow, AnInterstitialCoversTheScreenUntilItCloses) {
    auto& ad = started();
    ad.interstitialReady = true;
    int finished = 0;
    AdManager::showInterstitialAd([&] { ++finished; });
    EXPECT_EQ(ad.interstitialShows, 1);
    EXPECT_EQ(adEvents_.seen, std::vector<std::string>{"Show"});
    EXPECT_EQ(analytics_.named("show_ad"),
              std::vector<Json>{event("show_ad", {{"service", "QuilloSDK"}, {"format", "Interstitial"}})});

    ad.report(AdFormat::Interstitial, AdStatus::Closed);
    EXPECT_EQ(finished, 0) << "the manager reacts a frame after the report";
    frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));
}

// Each case fixes what the check 30 s after the close will find: a load is due only with no ad
// ready and no load under way. The clock stops at about 29.5 s, where the check must not have
// loaded yet, then at 30.5 s, where it must have if due. The further 120 s show that the check is
// not repeated.
TEST_F(AdManagerFlow, ClosingAnInterstitialChecksForAReloadOnce30SecondsLater) {
    const struct {
        const char* name;
        bool readyAtCheck;
        bool loadingAtCheck;
        int expectedLoads;
    } cases[] = {
        {"neither ready nor loading", false, false, 1},
        {"already ready", true, false, 0},
        {"already loading", false, true, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        auto& ad = started();
        run(30);  // past the start-up load
        ad.report(AdFormat::Interstitial, AdStatus::LoadSucceeded);
        // No frame() comes before this check: a successful load clears the loading flag within the
        // report itself, unlike a close, which is handled a frame later.
        ASSERT_FALSE(AdManager::isLoadingInterstitial()) << c.name;
        const int loadsBefore = ad.interstitialLoads;
        // The ad has to be ready for the show to go through; only afterwards is readiness set to
        // what the later check should see.
        ad.interstitialReady = true;
        AdManager::showInterstitialAd();
        ad.interstitialReady = c.readyAtCheck;
        ad.report(AdFormat::Interstitial, AdStatus::Closed);
        frame();
        // The test starts this load itself, so it is taken off in the sums below. After one
        // start-up load, the "already loading" case gives 2 - 1 - 1 = 0 loads from the check, and
        // the "neither" case gives 2 - 1 - 0 = 1.
        if (c.loadingAtCheck) AdManager::loadInterstitialAd();
        const int loadsAfterClose = ad.interstitialLoads;
        run(29.5);
        EXPECT_EQ(ad.interstitialLoads, loadsAfterClose) << c.name;
        run(1);
        EXPECT_EQ(ad.interstitialLoads - loadsBefore - (c.loadingAtCheck ? 1 : 0), c.expectedLoads) << c.name;
        run(120);
        EXPECT_EQ(ad.interstitialLoads - loadsBefore - (c.loadingAtCheck ? 1 : 0), c.expectedLoads) << c.name;
        TearDown();
        // started() returns the front of created_, so without this the next case would drive the
        // old fake, which its manager does not use.
        created_.clear();
    }
}

// A failed show ends like a close for the caller and the screen, but brings no reload. Readiness
// is taken back before the report, so a check like the one after a close would have found no ad
// and loaded within the 60 s.
TEST_F(AdManagerFlow, AnInterstitialThatFailsToShowFinishesWithoutReload) {
    auto& ad = started();
    run(30);
    ad.report(AdFormat::Interstitial, AdStatus::LoadSucceeded);
    ad.interstitialReady = true;
    int finished = 0;
    AdManager::showInterstitialAd([&] { ++finished; });
    ad.interstitialReady = false;
    ad.report(AdFormat::Interstitial, AdStatus::ShowFailed, "broken");
    frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));
    const int loads = ad.interstitialLoads;
    run(60);
    EXPECT_EQ(ad.interstitialLoads, loads);
}

// The refusal comes inside the call, so no frame is needed. The fake is not asked to show, and as
// nothing covers the screen, neither Show nor show_ad is sent.
TEST_F(AdManagerFlow, NoRewardedAdReadyShowsTheToastAndFailsTheRequest) {
    auto& ad = started();
    Outcome outcome;
    requestReward(outcome);
    EXPECT_EQ(toasts_, std::vector<std::string>{"No more ads are available, please try again later!"});
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.success, 0);
    EXPECT_EQ(ad.rewardedShows, 0);
    EXPECT_TRUE(adEvents_.seen.empty());
    EXPECT_TRUE(analytics_.named("show_ad").empty());
}

// The first status that decides the show is final: a Closed after Rewarded, or a Rewarded after
// Closed, changes nothing. Impression and load reports decide nothing, so in the last case the
// number of results goes 0, 0, 1. The mission count rises only with a success.
TEST_F(AdManagerFlow, EachRewardedShowEndsInExactlyOneResult) {
    const struct {
        const char* name;
        std::vector<AdStatus> reports;
        int success;
        int failed;
    } cases[] = {
        {"reward then close", {AdStatus::Rewarded, AdStatus::Closed}, 1, 0},
        {"show failed", {AdStatus::ShowFailed}, 0, 1},
        {"closed before its reward", {AdStatus::Closed}, 0, 1},
        {"show failed then closed", {AdStatus::ShowFailed, AdStatus::Closed}, 0, 1},
        {"reward reported twice", {AdStatus::Rewarded, AdStatus::Rewarded, AdStatus::Closed}, 1, 0},
        {"closed, then a late reward", {AdStatus::Closed, AdStatus::Rewarded}, 0, 1},
        {"impressions and loads are not results",
         {AdStatus::ShowSucceeded, AdStatus::LoadSucceeded, AdStatus::Closed},
         0,
         1},
    };
    for (const auto& c : cases) {
        SetUp();
        // The recorder lives as long as the whole test, so the events of the case before would
        // otherwise still be in it.
        adEvents_.seen.clear();
        auto& ad = started();
        ad.rewardedReady = true;
        Outcome outcome;
        requestReward(outcome);
        EXPECT_EQ(adEvents_.seen, std::vector<std::string>{"Show"}) << c.name;
        for (AdStatus status : c.reports) {
            const int before = outcome.success + outcome.failed;
            ad.report(AdFormat::Rewarded, status, "reason");
            EXPECT_EQ(outcome.success + outcome.failed, before) << c.name << ": never inside the report";
            frame();
        }
        // Five more seconds give a second result time to turn up, so the counts prove there is
        // exactly one.
        run(5);
        EXPECT_EQ(outcome.success, c.success) << c.name;
        EXPECT_EQ(outcome.failed, c.failed) << c.name;
        EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"})) << c.name;
        EXPECT_EQ(missionProgress_, c.success) << c.name;
        EXPECT_FALSE(AdManager::isRewardedShowing()) << c.name;
        TearDown();
        created_.clear();
        missionProgress_ = 0;
    }
}

// The event counts requested shows, not ads seen: the later failure neither takes it back nor adds
// another.
TEST_F(AdManagerFlow, ShowAdIsSentWhenTheRewardedShowIsRequestedEvenIfItFails) {
    auto& ad = started();
    ad.rewardedReady = true;
    Outcome outcome;
    requestReward(outcome);
    ad.report(AdFormat::Rewarded, AdStatus::ShowFailed, "no video");
    frame();
    EXPECT_EQ(analytics_.named("show_ad"),
              std::vector<Json>{event("show_ad", {{"service", "QuilloSDK"}, {"format", "Rewarded"}})});
}

// The second request ends the first with a failure, and the reward that follows goes to the second
// alone. The screen is covered once for both, so there is one Show, and one Hide when the result
// comes.
TEST_F(AdManagerFlow, ASecondRewardedShowFailsTheFirstInsteadOfStrandingIt) {
    auto& ad = started();
    ad.rewardedReady = true;
    Outcome first;
    Outcome second;
    requestReward(first);
    requestReward(second);
    frame();
    EXPECT_EQ(first.failed, 1);
    ad.report(AdFormat::Rewarded, AdStatus::Rewarded);
    frame();
    EXPECT_EQ(first.success, 0);
    EXPECT_EQ(second.success, 1);
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));
}

// The failed format loses its adapter and gets no other, even over the 30 s the loop runs. The
// fake's rewardedReady stays true all along, so zero rewardedShows prove that the manager no
// longer reaches it for this format.
TEST_F(AdManagerFlow, AfterARewardedLoadFailureThereAreNoMoreRewardedAdsThisRun) {
    auto& ad = started();
    ad.rewardedReady = true;
    ad.report(AdFormat::Rewarded, AdStatus::LoadFailed, "no fill");
    EXPECT_TRUE(AdManager::isRewardedAdReady()) << "the fallback runs a frame after the report";
    frame();
    EXPECT_EQ(
        analytics_.named("load_ad_failed"),
        std::vector<Json>{event("load_ad_failed",
                                {{"service", "QuilloSDK"}, {"format", "Rewarded"}, {"error", "no fill"}})});
    EXPECT_EQ(AdManager::adapter(AdFormat::Rewarded), nullptr);
    // The factor grows tenfold with each failed service: 10 after one failure here, 100 after two
    // in the next test.
    EXPECT_EQ(AdManager::factor(AdFormat::Rewarded), 10);
    for (int i = 0; i < 3; ++i) {
        Outcome outcome;
        requestReward(outcome);
        EXPECT_EQ(outcome.failed, 1);
        run(10);
    }
    EXPECT_EQ(toasts_.size(), 3u);
    EXPECT_EQ(ad.rewardedShows, 0);

    // The adapter still serves the other two formats.
    EXPECT_FALSE(ad.destroyed);
    EXPECT_EQ(AdManager::adapter(AdFormat::Interstitial), created_.front());
    ad.interstitialReady = true;
    int finished = 0;
    AdManager::showInterstitialAd([&] { ++finished; });
    ad.report(AdFormat::Interstitial, AdStatus::Closed);
    frame();
    EXPECT_EQ(finished, 1);
}

// An adapter is destroyed once no format uses it. Only rewarded holds the first one, so its
// failure destroys it, and a new fake takes over within the same frame, already loading.
TEST_F(AdManagerFlow, ALoadFailureMovesToTheNextServiceOfThePriorityUntilNoneIsLeft) {
    // Rewarded alone tries QuilloSDK twice, then gives up; the other formats have no service.
    AdManager::setPriorities(0, 33, 0);
    AdManager::startupInit();
    run(1.05);
    ASSERT_EQ(created_.size(), 1u);
    auto first = created_[0];
    EXPECT_EQ(first->rewardedLoads, 1);
    EXPECT_EQ(AdManager::adapter(AdFormat::Interstitial), nullptr);

    first->report(AdFormat::Rewarded, AdStatus::LoadFailed, "timeout");
    frame();
    EXPECT_TRUE(first->destroyed) << "no other format holds it";
    ASSERT_EQ(created_.size(), 2u);
    auto second = created_[1];
    EXPECT_EQ(AdManager::adapter(AdFormat::Rewarded), second);
    EXPECT_EQ(second->rewardedLoads, 1) << "the next service is asked to load at once";
    first->report(AdFormat::Rewarded, AdStatus::LoadFailed,
                  "ignored");  // a destroyed adapter reports nothing

    second->report(AdFormat::Rewarded, AdStatus::LoadFailed, "timeout");
    frame();
    EXPECT_EQ(AdManager::adapter(AdFormat::Rewarded), nullptr);
    EXPECT_EQ(AdManager::factor(AdFormat::Rewarded), 100);
    // Two failures and not three: the report sent through the destroyed first adapter did not
    // count.
    EXPECT_EQ(analytics_.named("load_ad_failed").size(), 2u);
    EXPECT_FALSE(AdManager::isRewardedAdReady());
}

// Here the fake survives the failure, as rewarded and banner still use it. The factory answers
// null for the next interstitial service, so the format ends with no adapter, and its loading flag
// must be down too.
TEST_F(AdManagerFlow, AServiceWithoutAdapterLeavesTheFormatEmpty) {
    AdManager::setPriorities(13, 3, 3);
    auto& ad = started();
    const auto adaptersMade = created_.size();
    ad.report(AdFormat::Interstitial, AdStatus::LoadFailed, "no fill");
    frame();
    EXPECT_FALSE(ad.destroyed);
    EXPECT_EQ(AdManager::adapter(AdFormat::Interstitial), nullptr);
    EXPECT_FALSE(AdManager::isLoadingInterstitial());
    EXPECT_EQ(created_.size(), adaptersMade) << "Admob has no adapter to make";
}

// A second request during a load is dropped together with its callback: shown ends at 1, where the
// second callback would have added 100. displayBanner() reaches the adapter only after an
// impression was reported and handled.
TEST_F(AdManagerFlow, ABannerIsAnnouncedWhenItsImpressionComes) {
    auto& ad = started();
    int shown = 0;
    AdManager::displayBanner();
    EXPECT_EQ(ad.bannerDisplays, 0) << "nothing to display before a banner was shown";
    AdManager::loadAndShowBannerAd([&] { ++shown; });
    AdManager::loadAndShowBannerAd([&] { shown += 100; });
    EXPECT_EQ(ad.bannerLoads, 1) << "one load at a time";
    ad.report(AdFormat::Banner, AdStatus::ShowSucceeded);
    EXPECT_FALSE(AdManager::isBannerAdLoaded());
    frame();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(AdManager::isBannerAdLoaded());
    EXPECT_FALSE(AdManager::isLoadingBanner());
    EXPECT_EQ(analytics_.named("show_ad"),
              std::vector<Json>{event("show_ad", {{"service", "QuilloSDK"}, {"format", "Banner"}})});
    AdManager::displayBanner();
    AdManager::hideBanner();
    EXPECT_EQ(ad.bannerDisplays, 1);
    EXPECT_EQ(ad.bannerHides, 1);
    EXPECT_TRUE(adEvents_.seen.empty()) << "banners do not cover the screen";
}

// The waiting callback ends with the failed load, so an impression reported later does not run it
// and shown stays 0.
TEST_F(AdManagerFlow, ABannerLoadFailureIsReportedAsBanner) {
    auto& ad = started();
    int shown = 0;
    AdManager::loadAndShowBannerAd([&] { ++shown; });
    ad.report(AdFormat::Banner, AdStatus::LoadFailed, "no banner");
    frame();
    EXPECT_EQ(
        analytics_.named("load_ad_failed"),
        std::vector<Json>{event("load_ad_failed",
                                {{"service", "QuilloSDK"}, {"format", "Banner"}, {"error", "no banner"}})});
    EXPECT_FALSE(AdManager::isLoadingBanner());
    EXPECT_EQ(AdManager::adapter(AdFormat::Banner), nullptr);
    ad.report(AdFormat::Banner, AdStatus::ShowSucceeded);
    frame();
    EXPECT_EQ(shown, 0);
}

// The fake's rewardedReady stays false, so both the readiness and the reward come from editor
// mode. Success arrives inside the call and still counts for the mission.
TEST_F(AdManagerFlow, TheEditorGrantsRewardedAdsAtOnceAndUnseen) {
    AdManager::setEditorMode(true);
    started();
    EXPECT_TRUE(AdManager::isRewardedAdReady());
    Outcome outcome;
    requestReward(outcome);
    EXPECT_EQ(outcome.success, 1);
    EXPECT_EQ(missionProgress_, 1);
    EXPECT_TRUE(adEvents_.seen.empty());
    EXPECT_TRUE(analytics_.named("show_ad").empty());
}

// The request is still open when the manager is reset. The reward reported afterwards gets a full
// second of frames and must not reach the old callback.
TEST_F(AdManagerFlow, ReportsAfterTheManagerIsGoneReachNothing) {
    auto& ad = started();
    const auto keep = created_.front();
    ad.rewardedReady = true;
    Outcome outcome;
    requestReward(outcome);
    AdManager::reset();
    keep->report(AdFormat::Rewarded, AdStatus::Rewarded);
    run(1);
    EXPECT_EQ(outcome.success, 0);
}

}  // namespace
}  // namespace slots
