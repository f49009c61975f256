#pragma once

#include <filesystem>
#include <string_view>

namespace slots::log {

// Messages go to stderr and, once `openFile` has been called, to the debug log in the data directory.
void debug(std::string_view message);
void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);

void openFile(const std::filesystem::path& file);
void setQuiet(bool quiet);  // warnings and errors only on stderr; the file still gets everything
// A line for the person at the terminal (where the game keeps its data): on stderr even when quiet,
// and in the log like an info line.
void notice(std::string_view message);

// Tests read back what was logged: every message is also kept in a small ring, newest last.
std::string lastMessages(std::size_t count = 20);
void clearMessages();

}  // namespace slots::log
