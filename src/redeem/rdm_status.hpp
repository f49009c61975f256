#pragma once

#include <string_view>

namespace slots {

enum class RdmStatus { NotInit = 0, INITING = 1, RdmOpen = 2, RdmClose = 3 };

[[nodiscard]] constexpr std::string_view rdmStatusName(RdmStatus status) {
    switch (status) {
        case RdmStatus::NotInit:
            return "NOT_INIT";
        case RdmStatus::INITING:
            return "INITING";
        case RdmStatus::RdmOpen:
            return "RDM_OPEN";
        case RdmStatus::RdmClose:
            return "RDM_CLOSE";
    }
    return "UNKNOWN";
}

}  // namespace slots
