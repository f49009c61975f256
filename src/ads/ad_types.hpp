#pragma once

#include <string_view>

namespace slots {

// The ad services a format can be served by. Only QuilloSDK has an adapter; the names go to
// analytics as they stand.
enum class AdService { None = 0, Admob = 1, SecondNetwork = 2, QuilloSDK = 3 };

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };

// What an adapter reports about a format.
enum class AdStatus {
    LoadFailed = 0,
    LoadSucceeded = 1,
    ShowFailed = 2,
    ShowSucceeded = 3,
    Closed = 4,
    Rewarded = 5
};

[[nodiscard]] std::string_view adServiceName(AdService service);
[[nodiscard]] std::string_view adFormatName(AdFormat format);
[[nodiscard]] std::string_view adStatusName(AdStatus status);

}  // namespace slots
