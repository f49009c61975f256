/*
 * Answers whether a rating prompt may appear now, and builds or opens store links by platform
 * name. init copies two stored preferences into static fields that canRequestRating then reads
 * without touching the store, so init has to run first. Both setters change field and preference
 * together, so the answer holds at once and after a restart that reads the saved values.
 */
#include "shell/rating_helper.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

namespace {

int todayOfMonth() {
    return wallClock().local().day;
}

void open(const std::string& url) {
    if (url.empty() || !device().openUrl(url)) log::warn("rating: could not open " + url);
}

}  // namespace

void RatingHelper::init() {
    lastDayRequestRating_ = prefs().getInt(kDayKey, 0);
    alreadyRated_ = prefs().getInt(kRatedKey, 0) > 0;
}

bool RatingHelper::canRequestRating() {
    if (alreadyRated_) return false;
    // The default 0 equals no day of a month, so a player who was never asked can be asked on any
    // date.
    return todayOfMonth() != lastDayRequestRating_;
}

void RatingHelper::setDayRequestRating() {
    lastDayRequestRating_ = todayOfMonth();
    prefs().setInt(kDayKey, lastDayRequestRating_);
}

void RatingHelper::setRated() {
    alreadyRated_ = true;
    prefs().setInt(kRatedKey, 1);
    // A failed save is only logged; the field set above still stops further requests until the
    // game closes.
    if (!prefs().save()) log::warn("rating: could not save that the game was rated");
}

void StorePageHelper::openAppStorePageForWritingReview() {
    const std::string platform = device().platformName();
    if (platform == "android") {
        open(kAndroidMarket + device().identity().identifier);
    } else if (platform == "ios") {
        open(kIosApp + settings().storeNumericId + "?action=write-review");
    } else {
        open(settings().storePage);
    }
}

void StorePageHelper::openDeveloperStorePage() {
    if (device().platformName() == "ios") {
        open(kIosWeb + settings().storeNumericId);
    } else {
        open(settings().developerPage);
    }
}

std::string StorePageHelper::getAppStorePage() {
    const std::string platform = device().platformName();
    if (platform == "android") return std::string(kAndroidWeb) + "?id=" + device().identity().identifier;
    if (platform == "ios") return kIosWeb + settings().storeNumericId;
    return settings().storePage;
}

}  // namespace slots
