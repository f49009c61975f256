#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/sdk/desktop_sdk.hpp"

// The ad SDK stand-in reads its configuration ("QuilloSDKConfig.json") at "init". Whatever the file
// holds, the stand-in starts, loads, shows and closes ads without crashing or hanging.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    slots::scheduler().clear();
    {
        slots::DesktopQuilloSdk sdk;
        (void)sdk.callStatic("setActivity", slots::Json::array());
        (void)sdk.callStatic("init", slots::Json::array({std::string(reinterpret_cast<const char*>(data), size)}));
        for (int step = 0; step < 40; ++step) {
            slots::scheduler().advance(0.5);
            (void)sdk.callStatic("hasReward", slots::Json::array());
            if (step == 10) (void)sdk.callStatic("showReward", slots::Json::array({"fuzz"}));
            if (step == 20) (void)sdk.closeAd();
            if (step == 25) (void)sdk.callStatic("showOrReShowBanner", slots::Json::array({1}));
        }
        (void)sdk.callStatic("getStaticInfo", slots::Json::array());
    }
    slots::scheduler().clear();
    slots::log::clearMessages();
    return 0;
}
