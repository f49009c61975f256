#include <emscripten.h>

#include <string>

#include "platform/core/asset_arrival.hpp"

// The page streams the asset packs (web/pre.js, slotsPacks) and knows which files are still on
// their way.
namespace slots {

bool assetArriving(const std::filesystem::path& file) {
    const std::string path = file.lexically_normal().string();
    return EM_ASM_INT({ return Module.slotsPacks.isPending(UTF8ToString($0)) ? 1 : 0; }, path.c_str()) != 0;
}

bool startAssetsArriving() {
    return EM_ASM_INT({ return Module.slotsPacks.startShare() < 1 ? 1 : 0; }) != 0;
}

double startAssetsShare() {
    return EM_ASM_DOUBLE({ return Module.slotsPacks.startShare(); });
}

void hurryAssets(std::string_view folder) {
    const std::string prefix = "/assets/" + std::string(folder) + "/";
    EM_ASM({ Module.slotsPacks.hurry(UTF8ToString($0)); }, prefix.c_str());
}

}  // namespace slots
