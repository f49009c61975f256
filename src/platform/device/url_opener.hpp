#pragma once

#include <string>
#include <string_view>

namespace slots {

// Only web pages and mail reach the system's opener: a file path, a "javascript:" link or an
// option-like text ("--help") could make the opener do something else entirely.
[[nodiscard]] bool isOpenableUrl(std::string_view url);

// Hands `url` to xdg-open as a single argument (no shell in between) and returns once it has been
// started; false when the url is refused or the opener could not be started.
[[nodiscard]] bool launchSystemOpener(const std::string& url);

}  // namespace slots
