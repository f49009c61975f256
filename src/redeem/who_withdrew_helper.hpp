#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slots {

// The ticker of other players' withdrawals in the mission popup: invented accounts, amounts and times
// drawn within the last ten days. This is its logic; the line widgets only place and move the texts.
class WhoWithdrewHelper {
  public:
    static constexpr const char* kRawContentRedeem =
        "<size=38><color=#FF5858>{0}</color></size> withdrew <size=38><color=#93FF42>${1}</color></size> at "
        "<size=38><color=#FFEA72>{2}</color></size>";
    static constexpr const char* kRawContentCoin =
        "<size=38><color=#FF5858>{0}</color></size> redeemed <size=38><color=#93FF42>{1} "
        "coins</color></size> at "
        "<size=38><color=#FFEA72>{2}</color></size>";
    // When the server time is unknown the times are drawn before this moment (20 Nov 2021).
    static constexpr std::int64_t kFallbackNow = 1637436457;
    static constexpr float kSpeed = 200;   // units per second
    static constexpr float kStartX = 576;  // where the first line enters
    static constexpr float kGap = 200;     // between a line and the one before it
    static constexpr float kExitX = -576;  // a line is gone when its right end passes here

    [[nodiscard]] static const std::vector<std::string>& listEmail();
    [[nodiscard]] static std::string getRandomWithdrawTime();
    // One line's text: a random account, the amount of the current mode and a random time.
    [[nodiscard]] static std::string lineText(bool isRdmEnabled);
    [[nodiscard]] static int amountFor(bool isRdmEnabled) { return isRdmEnabled ? 1000 : 10000000; }
};

// How a ticker line crosses: from where it enters until its right end has passed the exit.
class WithdrawMarquee {
  public:
    // Where a line of `width` stops, and how long it takes to get there from x.
    [[nodiscard]] static float endX(float width) { return WhoWithdrewHelper::kExitX - width; }
    [[nodiscard]] static float travelSeconds(float fromX, float width) {
        return (fromX - endX(width)) / WhoWithdrewHelper::kSpeed;
    }
};

}  // namespace slots
