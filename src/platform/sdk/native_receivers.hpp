#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace slots {

// Objects of the game that the platform SDK can send named messages to, each with one JSON text.
// The SDK addresses a receiver by its object name, as it would a scene object on the phone.
using NativeMessageHandler = std::function<void(std::string_view message, std::string_view jsonText)>;

namespace native_receivers {

[[nodiscard]] bool has(std::string_view objectName);
void add(std::string_view objectName, NativeMessageHandler handler);
void remove(std::string_view objectName);
// Delivers at once on the calling (main) thread; false, logged, when no such receiver exists.
bool send(std::string_view objectName, std::string_view message, std::string_view jsonText);
void clear();

}  // namespace nativeReceivers
}  // namespace slots
