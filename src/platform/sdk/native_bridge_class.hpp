#pragma once

#include <string_view>

#include "platform/core/json.hpp"

namespace slots {

// The platform side of the ad SDK as the game reaches it: static methods called by name with a few
// plain arguments (texts, numbers, flags), answering nothing, a flag or a JSON text. On the phone
// this is the SDK's own bridge class; on the desktop it is our stand-in.
class NativeBridgeClass {
  public:
    virtual ~NativeBridgeClass() = default;

    // `args` is a JSON array; the answer is null when the method returns nothing.
    virtual Json callStatic(std::string_view method, const Json& args) = 0;
};

}  // namespace slots
