/*
 * Keeps each message in a bounded in-memory ring and passes it to an spdlog logger that writes to
 * stderr and, between openFile and closeFile, to a rotating file. The four level functions and
 * notice all go through write, which fills the ring first and then calls the logger. One State,
 * built on first use, holds the sinks, the logger and the ring. The mutex guards the ring; the
 * sinks are spdlog's own locking kind.
 */
#include "platform/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace slots::log {

namespace {
struct State {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<spdlog::logger> logger;
    std::deque<std::string> ring;
    std::mutex mutex;

    State() : console(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()) {
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("slots", console);
        // The logger lets debug lines through and each sink filters for itself, so with the
        // console at info or above, debug lines reach the file and the ring but not stderr.
        logger->set_level(spdlog::level::debug);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    }
};

State& state() {
    static State s;
    return s;
}

void write(spdlog::level::level_enum level, std::string_view message) {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.ring.emplace_back(message);
        // The 257th message pushes out the oldest, so a long run holds at most 256.
        if (s.ring.size() > 256) s.ring.pop_front();
    }
    // The message goes in as an argument, not as the format, so braces in it print as they are.
    s.logger->log(level, "{}", message);
}
}  // namespace

void debug(std::string_view message) { write(spdlog::level::debug, message); }
void info(std::string_view message) { write(spdlog::level::info, message); }
void warn(std::string_view message) { write(spdlog::level::warn, message); }
void error(std::string_view message) { write(spdlog::level::err, message); }

void openFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t oldFiles) {
    closeFile();
    auto& s = state();
    try {
        // The log tells what the player did and won; it is theirs alone, like the stores, and so is
        // every file a rotation starts.
        spdlog::file_event_handlers ownerOnly;
        ownerOnly.after_open = [](const spdlog::filename_t&, std::FILE* stream) {
            if (stream != nullptr) (void)::fchmod(::fileno(stream), S_IRUSR | S_IWUSR);
        };
        // The false means no rotation on opening: an existing file is appended to until it is
        // full.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, oldFiles, false,
                                                                           ownerOnly);
        sink->set_level(spdlog::level::debug);
        s.file = sink;
        s.logger->sinks().push_back(sink);
        s.logger->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->warn("cannot open the debug log {}: {}", file.string(), e.what());
    }
}

void closeFile() {
    auto& s = state();
    if (!s.file) return;
    s.logger->flush();
    auto& sinks = s.logger->sinks();
    // The logger and State share the sink, so both must let go of it before the file closes.
    std::erase(sinks, s.file);
    s.file.reset();
}

void setQuiet(bool quiet) { state().console->set_level(quiet ? spdlog::level::warn : spdlog::level::info); }

void notice(std::string_view message) {
    auto& s = state();
    // Above info the console sink would drop this line, so it is printed directly; otherwise the
    // logger shows it and printing here would double it.
    if (s.console->level() > spdlog::level::info) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        std::fflush(stderr);
    }
    write(spdlog::level::info, message);
}

std::string lastMessages(std::size_t count) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::string out;
    // With 50 messages and a count of 20 this starts at 30. The comparison comes first because an
    // unsigned subtraction would wrap when fewer are held.
    const std::size_t start = s.ring.size() > count ? s.ring.size() - count : 0;
    for (std::size_t i = start; i < s.ring.size(); ++i) {
        out += s.ring[i];
        out += '\n';
    }
    return out;
}

void clearMessages() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.ring.clear();
}

}  // namespace slots::log
