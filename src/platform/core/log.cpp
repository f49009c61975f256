#include "platform/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace slots::log {

namespace {
struct State {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::shared_ptr<spdlog::logger> logger;
    std::deque<std::string> ring;
    std::mutex mutex;

    State() : console(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()) {
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("slots", console);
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
        if (s.ring.size() > 256) s.ring.pop_front();
    }
    s.logger->log(level, "{}", message);
}
}  // namespace

void debug(std::string_view message) { write(spdlog::level::debug, message); }
void info(std::string_view message) { write(spdlog::level::info, message); }
void warn(std::string_view message) { write(spdlog::level::warn, message); }
void error(std::string_view message) { write(spdlog::level::err, message); }

void openFile(const std::filesystem::path& file) {
    auto& s = state();
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
        // The log tells what the player did and won; it is theirs alone, like the stores.
        std::error_code ec;
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
        sink->set_level(spdlog::level::debug);
        s.logger->sinks().push_back(sink);
        s.logger->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->warn("cannot open the debug log {}: {}", file.string(), e.what());
    }
}

void setQuiet(bool quiet) { state().console->set_level(quiet ? spdlog::level::warn : spdlog::level::info); }

void notice(std::string_view message) {
    auto& s = state();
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
