/*
 * Passes texture names to an installed loader and, separately, sorts the PNG files of asset
 * folders into batches of limited size. The loader is a single process-wide function, so it has to
 * be set before preloadTexture has any effect. textureGroups only lists names and loads nothing
 * itself.
 */
#include "platform/scene/texture_preload.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace slots {

namespace {

std::function<void(std::string_view)>& preloader() {
    static std::function<void(std::string_view)> loader;
    return loader;
}

}  // namespace

void setTexturePreloader(std::function<void(std::string_view texture)> loader) {
    preloader() = std::move(loader);
}

void preloadTexture(std::string_view texture) {
    if (const auto& loader = preloader()) loader(texture);
}

std::vector<std::vector<std::string>> textureGroups(const std::filesystem::path& assetsDir,
                                                    const std::vector<std::string>& folders,
                                                    std::uintmax_t bytesPerGroup) {
    std::vector<std::vector<std::string>> groups;
    // Kept across folders, so a group may hold files from more than one.
    std::uintmax_t bytes = 0;
    for (const std::string& folder : folders) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(assetsDir / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".png") files.push_back(it->path());
        }
        // Directory order is unspecified; sorting keeps the groups the same from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::uintmax_t size = std::filesystem::file_size(file, ec);
            // With a limit of 100, files of 60, 50 and 120 make three groups: an oversized file
            // gets a group to itself, and no group is left empty.
            if (groups.empty() || (bytes > 0 && bytes + size > bytesPerGroup)) {
                groups.emplace_back();
                bytes = 0;
            }
            std::string name = file.lexically_relative(assetsDir).replace_extension().generic_string();
            groups.back().push_back(std::move(name));
            // A file whose size cannot be read is still listed but counts as 0.
            bytes += ec ? 0 : size;
        }
    }
    return groups;
}

}  // namespace slots
