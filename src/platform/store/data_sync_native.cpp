#include "platform/store/data_sync.hpp"

namespace slots {

void dataDirChanged() {}

}  // namespace slots
