/*
 * Reads the device's default locale and passes its country and language to analytics, logging any
 * standard exception instead of letting it reach the caller.
 */
#include "redeem/location_helper.hpp"

#include <exception>

#include "ads/analytic_helper.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"

namespace slots {

void LocationHelper::detectCountry() {
    try {
        const auto locale = device().defaultLocale();
        if (!locale) {
            log::info("locale null");
            return;
        }
        log::info("country = " + locale->country);
        log::info("lang = " + locale->language);
        // Each half is sent on its own, so a locale with a language but no country still reports
        // the language.
        if (!locale->country.empty()) AnalyticHelper::setUserCountry(locale->country);
        if (!locale->language.empty()) AnalyticHelper::setUserLanguage(locale->language);
    } catch (const std::exception& e) {
        log::warn(std::string("uknown exception: ") + e.what());
    }
}

}  // namespace slots
