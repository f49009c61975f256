#pragma once

#include <string_view>

namespace slots {

// The receiver of the SDK's messages: logs each one, reads its payload and forwards it to the
// registered listener (dropping it when none is registered).
class QuilloSDKCallback {
  public:
    static constexpr std::string_view kReceiverName = "NativeInternalObject";

    static void onMessage(std::string_view message, std::string_view jsonText);
};

}  // namespace slots
