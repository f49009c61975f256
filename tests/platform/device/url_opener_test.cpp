/*
 * Pins down which addresses may be passed to the system. A table exercises isOpenableUrl by
 * itself, then a DesktopDevice with a recording launcher shows that refused addresses stop before
 * the launcher and accepted ones arrive in call order.
 */
#include "platform/device/url_opener.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device.hpp"

namespace slots {
namespace {

struct UrlCase {
    const char* url;
    bool openable;
};

TEST(UrlOpener, OnlyWebPagesAndMailReachTheSystemOpener) {
    const std::vector<UrlCase> cases{
        {"https://luckyreels.example/privacy", true},
        {"http://luckyreels.example", true},
        {"HTTPS://LuckyReels.example/store?id=1", true},
        {"mailto:support@luckyreels.example?subject=Need%20support%20in%20Lucky%20Reels", true},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.luckyreels.slots", false},
        {"--help", false},
        {"-https://x", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"mailto:", false},
        {"https://x.example/a b", false},
        {"https://x.example/\n--version", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url;
}

TEST(UrlOpener, ARefusedAddressIsNeverHandedToTheLauncher) {
    std::vector<std::string> launched;
    // The lambda holds launched by reference, so the vector is declared first and outlives the
    // device.
    DesktopDevice device({"id", "Game", "1"}, "https://store.example/game", [&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    EXPECT_FALSE(device.openUrl("file:///home/player/.ssh/id_rsa"));
    // This free function does not go through the recording lambda, so its return value is what
    // shows the refusal.
    EXPECT_FALSE(launchSystemOpener("sh -c reboot"));
    EXPECT_TRUE(launched.empty());

    EXPECT_TRUE(device.openUrl("mailto:help@example.com"));
    device.requestReview();  // the desktop has no rating sheet: the store page opens instead
    EXPECT_EQ(launched, (std::vector<std::string>{"mailto:help@example.com", "https://store.example/game"}));
}

}  // namespace
}  // namespace slots
