#pragma once

#include <string>

namespace slots {

// Whether the game may ask for a star rating: once a calendar day at most, and never again once
// the player has rated or sent feedback.
class RatingHelper {
  public:
    static constexpr const char* kDayKey = "date_request_rating";
    static constexpr const char* kRatedKey = "rating_already_rated";

    static void init();
    [[nodiscard]] static bool canRequestRating();
    static void setDayRequestRating();
    static void setRated();

    [[nodiscard]] static int lastDayRequestRating() { return lastDayRequestRating_; }
    [[nodiscard]] static bool alreadyRated() { return alreadyRated_; }

  private:
    static inline int lastDayRequestRating_ = 0;
    static inline bool alreadyRated_ = false;
};

// The links to the game's store pages. The first phone platform ("android") takes the store's
// details page of the app identifier, the second ("ios") the pages of the numeric store id; the
// desktop opens the store page of the settings.
class StorePageHelper {
  public:
    static constexpr const char* kAndroidMarket = "market://details?id=";
    static constexpr const char* kAndroidWeb = "https://play.google.com/store/apps/details";
    static constexpr const char* kIosApp = "itms-apps://itunes.apple.com/app/id";
    static constexpr const char* kIosWeb = "https://apps.apple.com/app/id";

    static void openAppStorePageForWritingReview();
    static void openDeveloperStorePage();
    [[nodiscard]] static std::string getAppStorePage();
};

}  // namespace slots
