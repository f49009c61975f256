/*
 * Answers the arrival queries with constants and keeps no state.
 */
#include "platform/core/asset_arrival.hpp"

namespace slots {

bool assetArriving(const std::filesystem::path& /*file*/) { return false; }
bool startAssetsArriving() { return false; }
// Full share, in step with startAssetsArriving() returning false.
double startAssetsShare() { return 1.0; }
void hurryAssets(std::string_view /*folder*/) {}

}  // namespace slots
