/*
 * Checks when the game may ask for a rating, what the star popup does with the answer and which
 * store links are opened. The day and the rated mark go to in-memory preferences, and
 * RatingHelper::init() reads them back as a restart would. A fake device records links and review
 * requests in place of carrying them out. Stores, settings, device and date are all installed
 * before init() and before the overlay is built. Scene time moves only through run(), while the
 * date is set by hand on the wall clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/popup_rating.hpp"
#include "shell/rating_helper.hpp"
#include "shell/toast.hpp"

namespace slots {
namespace {

// A device that says which platform it is and remembers what it was asked to open.
class PhoneDevice final : public DeviceServices {
  public:
    explicit PhoneDevice(std::string platform) : platform_(std::move(platform)) {}
    [[nodiscard]] AppIdentity identity() const override { return {"com.example.slots", "Test Slots", "1.0"}; }
    [[nodiscard]] std::string platformName() const override { return platform_; }
    [[nodiscard]] std::optional<Locale> defaultLocale() const override { return std::nullopt; }
    // Reports success for any link, so the tests follow the path where the platform accepts it.
    // The text is copied, because a string_view does not own what it points to.
    [[nodiscard]] bool openUrl(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    void requestReview() override { ++reviews; }

    std::vector<std::string> opened;
    int reviews = 0;

  private:
    std::string platform_;
};

class Rating : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scheduler, the tweens and the back-key list are global, so leftovers of an earlier
        // test are cleared before anything is built.
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        Settings s;
        s.supportAddress = "help@example.com";
        s.storeNumericId = "1234";
        s.storePage = "https://example.com/store";
        s.developerPage = "https://example.com/dev";
        installSettings(s);
        auto phone = std::make_unique<PhoneDevice>("android");
        // Ownership moves to installDevice() on the next line. The raw pointer is kept to read
        // what the fake recorded and must not be used once another device is installed.
        device_ = phone.get();
        installDevice(std::move(phone));
        clock_->setLocal(2026, 3, 14, 12);
        RatingHelper::init();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        // The overlay goes first, so that whatever it leaves in the scheduler, the tweens and the
        // back-key list is cleared after it. The flush of destroyed nodes comes last to catch them
        // all.
        canvas_.reset();
        installDevice(nullptr);
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // Steps whole frames and gives the remainder to the last one. The 1e-9 bound keeps
        // rounding error from adding a tiny extra frame, so run(0.1) takes six.
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    // Swaps the device and moves device_ along with it, so checks read the records of the device
    // now in use.
    void use(std::unique_ptr<PhoneDevice> phone) {
        device_ = phone.get();
        installDevice(std::move(phone));
    }

    ScopedManualWallClock clock_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    PhoneDevice* device_ = nullptr;
};

TEST_F(Rating, AskedAtMostOnceADayByTheDayOfTheMonth) {
    EXPECT_TRUE(RatingHelper::canRequestRating());
    PopupRating* popup = showPopupRatingIfAllowed();
    ASSERT_NE(popup, nullptr);
    // The day is stored when the popup opens, not when a star is confirmed, so merely showing it
    // uses up the day's request.
    EXPECT_EQ(prefs().getInt(RatingHelper::kDayKey), 14);
    EXPECT_FALSE(RatingHelper::canRequestRating());
    EXPECT_EQ(showPopupRatingIfAllowed(), nullptr);

    const struct {
        int month;
        int day;
        // The stored day stays 14 throughout and only the day of the month is compared. 14 April
        // is refused although a month has passed, and 13 April is allowed because the day has to
        // differ, not be later.
        bool allowed;
    } days[] = {{3, 14, false}, {3, 15, true}, {4, 14, false}, {4, 13, true}};
    for (const auto& d : days) {
        clock_->setLocal(2026, d.month, d.day, 9);
        // A restart reads the day back from the store.
        RatingHelper::init();
        EXPECT_EQ(RatingHelper::canRequestRating(), d.allowed) << d.month << "/" << d.day;
    }
}

TEST_F(Rating, StarsLeadToTheReviewOrToAFeedbackMail) {
    // One to three stars lead to a feedback mail, four or five to the store review, and without a
    // star the popup stays open. Index 9 lies past the last star and counts as five.
    const struct {
        int tapped;  // star index; -1 for none
        int stars;
        int reviews;
        std::vector<std::string> opened;
        bool closes;
    } cases[] = {
        {-1, 0, 0, {}, false},
        {0, 1, 0, {"mailto:help@example.com?subject=Feedback%20for%20Test%20Slots"}, true},
        {2, 3, 0, {"mailto:help@example.com?subject=Feedback%20for%20Test%20Slots"}, true},
        {3, 4, 1, {}, true},
        {4, 5, 1, {}, true},
        {9, 5, 1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        // A new device starts with empty records. The day and the rated mark are reset as well,
        // since a case that was confirmed would otherwise keep the next popup from opening.
        use(std::make_unique<PhoneDevice>("android"));
        prefs().setInt(RatingHelper::kRatedKey, 0);
        prefs().setInt(RatingHelper::kDayKey, 0);
        RatingHelper::init();
        PopupRating* popup = showPopupRatingIfAllowed();
        ASSERT_NE(popup, nullptr);
        run(0.1);
        EXPECT_TRUE(popup->hintTapStar()->visible());
        if (c.tapped >= 0) popup->onTapStar(c.tapped);
        EXPECT_EQ(popup->ratedStars(), c.stars);
        if (c.stars > 0) {
            EXPECT_FALSE(popup->hintTapStar()->visible());
            EXPECT_EQ(popup->hintRateUs()->visible(), c.stars > 3);
            EXPECT_EQ(popup->hintFeedback()->visible(), c.stars <= 3);
            // Wrapped in an optional because state() can also hold no choice at all.
            EXPECT_EQ(popup->confirmLook()->state(), std::optional<bool>(c.stars > 3));
            for (int k = 0; k < 5; ++k) EXPECT_EQ(popup->stars()[static_cast<std::size_t>(k)].active(), k < c.stars);
        }
        popup->onConfirm();
        EXPECT_EQ(device_->reviews, c.reviews);
        EXPECT_EQ(device_->opened, c.opened);
        // A confirmed rating both starts the close and marks the game as rated. A confirm without
        // a star does neither and shows a toast, so the test has to close that popup itself.
        EXPECT_EQ(popup->state() == Popup::State::Closing, c.closes);
        EXPECT_EQ(RatingHelper::alreadyRated(), c.closes);
        if (!c.closes) {
            EXPECT_EQ(canvas_->toast().textMessage().text(), "Please tap a star to rate first");
            popup->close();
        }
        // Outlasts the close animation, after which the popup is gone from the cache and the next
        // case builds a new one.
        run(0.6);
        EXPECT_EQ(canvas_->cached(PopupRating::kTypeName), nullptr) << "the popup is not kept";
    }
}

TEST_F(Rating, NeverAgainOnceRated) {
    PopupRating* popup = showPopupRatingIfAllowed();
    ASSERT_NE(popup, nullptr);
    popup->onTapStar(4);
    popup->onConfirm();
    EXPECT_EQ(prefs().getInt(RatingHelper::kRatedKey), 1);
    // None of these days is the stored 14, so the day rule alone would allow them and the refusal
    // comes from the rated mark.
    for (int day : {15, 20, 28}) {
        clock_->setLocal(2026, 5, day);
        RatingHelper::init();
        EXPECT_FALSE(RatingHelper::canRequestRating()) << day;
    }
}

TEST_F(Rating, StoreLinksFollowThePlatform) {
    const struct {
        const char* platform;
        const char* review;
        const char* developer;
        const char* page;
    } cases[] = {
        {"android", "market://details?id=com.example.slots", "https://example.com/dev",
         "https://play.google.com/store/apps/details?id=com.example.slots"},
        {"ios", "itms-apps://itunes.apple.com/app/id1234?action=write-review", "https://apps.apple.com/app/id1234",
         "https://apps.apple.com/app/id1234"},
        {"desktop", "https://example.com/store", "https://example.com/dev", "https://example.com/store"},
    };
    // Android links are built from the package name in the device's identity, iOS links from the
    // numeric id in the settings, and the desktop case uses the settings' pages as they are. On
    // iOS the developer link is the app's own page.
    for (const auto& c : cases) {
        use(std::make_unique<PhoneDevice>(c.platform));
        StorePageHelper::openAppStorePageForWritingReview();
        StorePageHelper::openDeveloperStorePage();
        EXPECT_EQ(device_->opened, (std::vector<std::string>{c.review, c.developer})) << c.platform;
        EXPECT_EQ(StorePageHelper::getAppStorePage(), c.page) << c.platform;
    }
}

}  // namespace
}  // namespace slots
