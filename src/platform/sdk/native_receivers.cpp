/*
 * Keeps a process-wide table from object name to handler, through which named messages with a JSON
 * text reach the game. A handler must be added before send() can deliver to it; until then
 * messages are logged and dropped.
 */
#include "platform/sdk/native_receivers.hpp"

#include <map>

#include "platform/core/log.hpp"

namespace slots::native_receivers {

namespace {
// std::less<> lets lookups compare a string_view directly, without building a std::string key.
std::map<std::string, NativeMessageHandler, std::less<>>& receivers() {
    static std::map<std::string, NativeMessageHandler, std::less<>> all;
    return all;
}
}  // namespace

bool has(std::string_view objectName) {
    return receivers().contains(objectName);
}

void add(std::string_view objectName, NativeMessageHandler handler) {
    // A second add under the same name replaces the earlier handler.
    receivers().insert_or_assign(std::string(objectName), std::move(handler));
}

void remove(std::string_view objectName) {
    if (auto it = receivers().find(objectName); it != receivers().end()) receivers().erase(it);
}

bool send(std::string_view objectName, std::string_view message, std::string_view jsonText) {
    const auto it = receivers().find(objectName);
    // An empty handler counts as no receiver here, although has() still reports its name.
    if (it == receivers().end() || !it->second) {
        log::warn("native message " + std::string(message) + " has no receiver named " +
                  std::string(objectName));
        return false;
    }
    // A copy, so a handler that replaces its own receiver does not pull the ground from under itself.
    const NativeMessageHandler handler = it->second;
    handler(message, jsonText);
    return true;
}

void clear() {
    receivers().clear();
}

}  // namespace slots::nativeReceivers
