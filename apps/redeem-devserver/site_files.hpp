#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace slots::devserver {

// The browser build's files (the page, the program, the asset packs), served from one folder on
// the same origin as the reward API. Only regular files inside the folder are ever named: no dot
// segments, no hidden files, no link that leads outside. A binary file with a gzip copy beside it
// (NAME.gz: the program, the asset packs) is sent compressed to a browser that accepts gzip; text
// the HTTP library compresses as it sends it.
class SiteFiles {
  public:
    // Null when `root` is not a folder.
    [[nodiscard]] static std::optional<SiteFiles> open(const std::filesystem::path& root);

    struct Found {
        std::filesystem::path file;  // what to send: the file itself or its gzip copy
        std::string contentType;
        bool gzip = false;
    };
    // The file a URL path names ("/" is the page), or nothing when it names none that may be served.
    [[nodiscard]] std::optional<Found> find(std::string_view urlPath, bool acceptsGzip) const;

  private:
    explicit SiteFiles(std::filesystem::path root) : root_(std::move(root)) {}
    [[nodiscard]] bool inside(const std::filesystem::path& file) const;

    std::filesystem::path root_;  // canonical
};

[[nodiscard]] std::string contentTypeOf(const std::filesystem::path& file);

}  // namespace slots::devserver
