/*
 * Turns a URL path into a file below one canonical root folder, or into nothing. SiteFiles::open
 * fixes the root, since the constructor is private; find then checks the path piece by piece,
 * joins it to the root and lets inside resolve links and confirm the result. The content type is
 * settled before the gzip copy is looked for, because it decides whether a copy is wanted at all.
 */
#include "site_files.hpp"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace slots::devserver {

std::optional<SiteFiles> SiteFiles::open(const std::filesystem::path& root) {
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(canonical, ec)) return std::nullopt;
    // The root has to be canonical, because inside compares it component by component with other
    // canonical paths.
    return SiteFiles(canonical);
}

bool SiteFiles::inside(const std::filesystem::path& file) const {
    std::error_code ec;
    const auto real = std::filesystem::canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) return false;
    const auto [rootEnd, fileAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    return rootEnd == root_.end() && fileAt != real.end();
}

std::optional<SiteFiles::Found> SiteFiles::find(std::string_view urlPath, bool acceptsGzip) const {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    if (urlPath == "/") urlPath = "/index.html";
    std::filesystem::path file = root_;
    std::size_t at = 1;
    // Running while at equals the size gives a trailing slash one last, empty segment, so "/a/" is
    // refused while "/a" passes.
    while (at <= urlPath.size()) {
        std::size_t end = urlPath.find('/', at);
        if (end == std::string_view::npos) end = urlPath.size();
        const std::string_view segment = urlPath.substr(at, end - at);
        // Empty, hidden (".", "..", ".stamp") or odd segments name nothing.
        if (segment.empty() || segment.front() == '.' ||
            segment.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos) {
            return std::nullopt;
        }
        // With no separator or colon left in the segment, this append can only extend the path,
        // not replace the root.
        file /= std::string(segment);
        at = end + 1;
    }
    if (!inside(file)) return std::nullopt;
    Found found{file, contentTypeOf(file), false};
    // Text the HTTP library compresses itself as it sends it; a copy would be compressed twice.
    const bool compressedAnyway = found.contentType.starts_with("text/") ||
                                  found.contentType.starts_with("application/json") ||
                                  found.contentType.starts_with("image/svg");
    if (acceptsGzip && !compressedAnyway) {
        std::filesystem::path packed = file;
        packed += ".gz";
        // The copy is checked on its own, as it may be missing or a link leading elsewhere. The
        // content type stays that of the plain name, so a packed .wasm file is still
        // application/wasm.
        if (inside(packed)) {
            found.file = std::move(packed);
            found.gzip = true;
        }
    }
    return found;
}

std::string contentTypeOf(const std::filesystem::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".json", "application/json"},
        {".css", "text/css"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".script", "text/plain; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    // Only the last extension counts and case matters: "A.PNG" and "a.js.gz" both fall through to
    // the octet-stream default.
    const std::string ext = file.extension().string();
    for (const auto& [suffix, type] : kTypes) {
        if (ext == suffix) return std::string(type);
    }
    return "application/octet-stream";
}

}  // namespace slots::devserver
