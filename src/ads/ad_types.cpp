/*
 * Turns the three ad enums into fixed text. The switches have no default label, so a compiler that
 * warns about unhandled enumerators can point out a missing case. The line after each switch
 * answers for a value outside the enum, such as one made by a cast. The views refer to string
 * literals, so they stay valid for the whole run.
 */
#include "ads/ad_types.hpp"

namespace slots {

std::string_view adServiceName(AdService service) {
    switch (service) {
        case AdService::None:
            return "None";
        case AdService::Admob:
            return "Admob";
        case AdService::SecondNetwork:
            return "SecondNetwork";
        case AdService::QuilloSDK:
            return "QuilloSDK";
    }
    return "None";
}

std::string_view adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Interstitial";
}

std::string_view adStatusName(AdStatus status) {
    switch (status) {
        case AdStatus::LoadFailed:
            return "LoadFailed";
        case AdStatus::LoadSucceeded:
            return "LoadSucceeded";
        case AdStatus::ShowFailed:
            return "ShowFailed";
        case AdStatus::ShowSucceeded:
            return "ShowSucceeded";
        case AdStatus::Closed:
            return "Closed";
        case AdStatus::Rewarded:
            return "Rewarded";
    }
    return "LoadFailed";
}

}  // namespace slots
