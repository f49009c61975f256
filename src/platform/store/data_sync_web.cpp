#include <emscripten.h>

#include "platform/store/data_sync.hpp"

namespace slots {

// The page keeps the data directory in IndexedDB (web/pre.js); it coalesces the requests, so a
// burst of saves is one write.
void dataDirChanged() {
    EM_ASM({ if (Module.slotsDataChanged) Module.slotsDataChanged(); });
}

}  // namespace slots
