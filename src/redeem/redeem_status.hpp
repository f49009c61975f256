/*
 * Names the states of the reward service and gives each a fixed text.
 */
#pragma once

#include <string_view>

namespace slots {

enum class RedeemStatus { NotInit = 0, Initializing = 1, Open = 2, Closed = 3 };

[[nodiscard]] constexpr std::string_view rdmStatusName(RedeemStatus status) {
    switch (status) {
        case RedeemStatus::NotInit:
            return "NOT_INIT";
        case RedeemStatus::Initializing:
            return "INITING";
        case RedeemStatus::Open:
            return "RDM_OPEN";
        case RedeemStatus::Closed:
            return "RDM_CLOSE";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

}  // namespace slots
