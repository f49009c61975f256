/*
 * Runs a server binary as a child process for as long as a test needs it. The constructor forks,
 * routes the child's standard output into a pipe and blocks until the first line names the port,
 * so port() and baseUrl() are usable once it returns. stop() ends and reaps the child; the
 * destructor calls it too, so a test calls it directly when it wants the exit result.
 */
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace slots::testing {

// The real redeem-devserver binary, started on a port it picks and stopped with the test.
class DevServerProcess {
  public:
    DevServerProcess(const std::vector<std::string>& flags, const std::filesystem::path& db,
                     const std::string& key) {
        const std::string binary = SLOTS_BINARY_DIR "/apps/redeem-devserver/redeem-devserver";
        std::vector<std::string> args = {
            binary, "--port", "0",         "--quiet",  "--key",
            key,    "--db",   db.string(), "--config", SLOTS_SOURCE_DIR "/assets/redeem/config.json"};
        args.insert(args.end(), flags.begin(), flags.end());

        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // Reached when execv fails. The child's exit closes the pipe, so the parent reads an
            // empty line and throws.
            _exit(127);
        }
        // With its own write end still open, the parent would see no end of file if the child died
        // before printing.
        close(out[1]);
        stdout_ = out[0];
        const std::string line = readLine();
        const auto colon = line.rfind(':');
        if (!line.starts_with("listening on 127.0.0.1:") || colon == std::string::npos) {
            stop();
            throw std::runtime_error("redeem-devserver did not start: \"" + line + "\"");
        }
        port_ = std::stoi(line.substr(colon + 1));
    }

    ~DevServerProcess() { stop(); }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Stops the server; true when it ended cleanly on the signal.
    bool stop() {
        if (pid_ <= 0) return false;
        kill(pid_, SIGTERM);
        int status = 0;
        bool clean = false;
        // 300 tries 10 ms apart give the child about 3 s to end by itself before SIGKILL.
        for (int i = 0; i < 300; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                pid_ = 0;
                break;
            }
            usleep(10000);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
        if (stdout_ >= 0) close(stdout_);
        stdout_ = -1;
        return clean;
    }

  private:
    std::string readLine() {
        std::string line;
        pollfd fd{stdout_, POLLIN, 0};
        // Gives up after 200 characters or 10 s without a byte, and returns what has arrived so
        // far, possibly nothing.
        while (line.size() < 200) {
            if (::poll(&fd, 1, 10000) <= 0) break;
            char c = 0;
            if (read(stdout_, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int port_ = 0;
};

}  // namespace slots::testing
