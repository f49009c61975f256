/*
 * Keeps a running server time from one network answer plus the game clock. getServerTime asks only
 * while no time is known, onServerTime turns the answer into an offset, and nowTimestamp adds the
 * seconds played to it. Marks are such timestamps stored under a caller's key.
 */
#include "redeem/server_time_helper.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/owner.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/redeem_api.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

namespace {
int secondsPlayed() {
    return static_cast<int>(gameClock().now());
}
}  // namespace

void ServerTimeHelper::getServerTime() {
    if (hasServerTime()) return;
    RedeemApi::getTimestampFromNetwork(
        processOwner(), [](int seconds) { onServerTime(seconds); }, nullptr);
}

void ServerTimeHelper::onServerTime(int seconds) {
    auto& store = protectedPrefs();
    store.setInt(kLastServerTimestamp, seconds);
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(wallClock().now());
    store.setString(kLastRequestedLocalTime, text::formatDateTime(now));
    (void)store.save();
    // An answer of 1000 after 40 seconds of play gives 960, so at 100 seconds nowTimestamp returns
    // 1060.
    serverTimeAtAppOpen_ = seconds - secondsPlayed();
}

int ServerTimeHelper::nowTimestamp() {
    return serverTimeAtAppOpen_ + secondsPlayed();
}

void ServerTimeHelper::markTimestamp(std::string_view key) {
    // Without a server time nothing is stored, and an earlier mark stays as it was.
    if (!hasServerTime()) return;
    auto& store = protectedPrefs();
    store.setInt(key, nowTimestamp());
    (void)store.save();
}

int ServerTimeHelper::getMarkedTimestamp(std::string_view key) {
    return protectedPrefs().getInt(key, 0);
}

bool ServerTimeHelper::hasMarkedTimestamp(std::string_view key) {
    return protectedPrefs().hasKey(key);
}

}  // namespace slots
