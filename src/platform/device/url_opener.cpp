/*
 * Filters links by scheme and passes the accepted ones to xdg-open through a double fork. The
 * parent waits only for the short-lived middle process, whose exit code tells whether the second
 * fork worked, so the caller is not held up while the opener runs.
 */
#include "platform/device/url_opener.hpp"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>

#include "platform/core/log.hpp"

namespace slots {

namespace {

// `prefix` must already be lowercase, since only `text` is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

constexpr std::size_t kMaxUrlLength = 8192;

}  // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses control characters, space and DEL. Bytes from 0x80 up pass, so unescaped UTF-8
        // is accepted.
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    for (const std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
        if (startsWithNoCase(url, scheme)) {
            const std::string_view rest = url.substr(scheme.size());
            return !rest.empty() && rest.front() != '/';
        }
    }
    if (startsWithNoCase(url, "mailto:")) return url.size() > 7;
    return false;
}

bool launchSystemOpener(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::warn("refused to open \"" + url + "\": only http, https and mailto links are opened");
        return false;
    }
    // Everything the child needs is prepared before fork: after it only exec-safe calls remain.
    std::string program = "xdg-open";
    // execvp wants writable char pointers, so argv points into these two strings; they have to
    // stay alive and unchanged until the exec.
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};

    const pid_t child = fork();
    if (child < 0) {
        log::warn("could not start xdg-open: fork failed");
        return false;
    }
    if (child == 0) {
        // The opener runs in a grandchild so that it is adopted by init and never left a zombie
        // of the game, however long the browser it starts stays open.
        const pid_t opener = fork();
        if (opener == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execvp(argv[0], argv.data());
            // Reached only when execvp fails. _exit skips the atexit handlers and stdio buffers
            // copied from the game, which exit() would run and flush a second time.
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    // Reaps the middle process. A signal can interrupt the wait with EINTR, in which case it is
    // simply repeated.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started) log::warn("could not start xdg-open for \"" + url + "\"");
    return started;
}

}  // namespace slots
