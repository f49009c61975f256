#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace slots::log {

// Messages go to stderr and, once `openFile` has been called, to the debug log in the data directory.
void debug(std::string_view message);
void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);

// The debug log file holds at most `maxBytes`; then it becomes "debug.1.log" (the one before that
// "debug.2.log", and so on, `oldFiles` of them) and a new one starts, so a long session never fills
// a small disk. Every file is the player's alone (owner-only). Opening another replaces the first.
inline constexpr std::size_t kFileBytes = std::size_t{1} << 20;
inline constexpr std::size_t kOldFiles = 3;
void openFile(const std::filesystem::path& file, std::size_t maxBytes = kFileBytes, std::size_t oldFiles = kOldFiles);
void closeFile();
void setQuiet(bool quiet);  // warnings and errors only on stderr; the file still gets everything
// A line for the person at the terminal (where the game keeps its data): on stderr even when quiet,
// and in the log like an info line.
void notice(std::string_view message);

// Tests read back what was logged: every message is also kept in a small ring, newest last.
std::string lastMessages(std::size_t count = 20);
void clearMessages();

}  // namespace slots::log
