#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/sdk/quillo_payloads.hpp"
#include "platform/sdk/quillo_sdk_callback.hpp"

// The ad SDK sends a message name and a JSON payload. The input is "<message>\n<payload>"; without a
// newline it is all payload to a message the game knows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto newline = text.find('\n');
    const std::string_view message = newline == std::string_view::npos ? "onReward" : text.substr(0, newline);
    const std::string_view payload = newline == std::string_view::npos ? text : text.substr(newline + 1);

    slots::QuilloSDKCallback::onMessage(message, payload);
    (void)slots::QuilloAdCallbackInfo::parse(payload).toJson().dump();
    (void)slots::QuilloAdCallbackFailInfo::parse(payload).toJson().dump();
    (void)slots::AttributionInfo::parse(payload).toJson().dump();
    (void)slots::StaticInfo::parse(payload).toJson().dump();
    slots::log::clearMessages();
    return 0;
}
