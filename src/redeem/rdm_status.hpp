/*
 * Lists the states of the reward service, from not started through loading to open or closed, and
 * gives each its text, with UNKNOWN for values outside the list.
 */
#pragma once

#include <string_view>

namespace slots {

enum class RdmStatus { NOT_INIT = 0, INITING = 1, RDM_OPEN = 2, RDM_CLOSE = 3 };

[[nodiscard]] constexpr std::string_view rdmStatusName(RdmStatus status) {
    switch (status) {
        case RdmStatus::NOT_INIT:
            return "NOT_INIT";
        case RdmStatus::INITING:
            return "INITING";
        case RdmStatus::RDM_OPEN:
            return "RDM_OPEN";
        case RdmStatus::RDM_CLOSE:
            return "RDM_CLOSE";
    }
    return "UNKNOWN";
}

}  // namespace slots
