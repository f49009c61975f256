/*
 * Resolves a machine name to a file and loads it, trying the name as a path before trying it as an
 * id; when both fail, the error lists the ids that do exist.
 */
#include "machine_file.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/paths.hpp"

namespace slots::sim {

MachineLoad loadNamedMachine(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(name, ec)) return loadMachine(name);
    const fs::path folder = paths::assetsDir() / "machines";
    // "foo" is looked up as foo.json in the folder; a name with a slash or ending in .json is
    // taken as a path alone.
    const bool looksLikeId = name.find('/') == std::string::npos && fs::path(name).extension() != ".json";
    if (looksLikeId && fs::is_regular_file(folder / (name + ".json"), ec)) return loadMachine(folder / (name + ".json"));
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the message stable.
    std::sort(ids.begin(), ids.end());
    std::string known;
    for (const std::string& id : ids) known += (known.empty() ? "" : ", ") + id;
    MachineLoad out;
    out.error = name + ": no such machine file" +
                (looksLikeId ? ", nor a machine of that name in " + folder.string() + (known.empty() ? "" : " (" + known + ")") : "");
    return out;
}

}  // namespace slots::sim
