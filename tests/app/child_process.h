#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tj::test {

/// A program started as a child process with its output (standard error included) in a file,
/// for tests that signal it or pull its display away while it runs. A child still running when
/// this object goes is killed.
class ChildProcess {
  public:
    /// Starts the program; `environment` entries ("NAME=value") replace or add to the test's.
    ChildProcess(const std::vector<std::string>& command, std::filesystem::path outputFile,
                 const std::vector<std::string>& environment = {})
        : outputFile_(std::move(outputFile)) {
        std::vector<std::string> args = command, env = mergedEnvironment(environment);
        std::vector<char*> argv = pointers(args), envp = pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (!running()) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() const { return started() && !status_; }
    void send(int signal) const { ::kill(pid_, signal); }

    /// Waits until the child catches this signal (its handler is installed); false on timeout.
    bool waitUntilCatching(int signal, double seconds) const {
        return poll(seconds, [&] { return (caughtSignals() >> (signal - 1)) & 1; });
    }
    /// Waits for the end: the exit status, 128 + the signal for a child killed by one, or
    /// nothing when it is still running after the time.
    std::optional<int> wait(double seconds) {
        poll(seconds, [&] {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        });
        return status_;
    }
    std::string output() const {
        std::ifstream in(outputFile_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// Tries until done holds or the time is up, every 10 ms; the last answer.
    template <class Done>
    static bool poll(double seconds, Done done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

  private:
    static std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            std::string name = entry.substr(0, entry.find('=') + 1);  // "NAME="
            bool replaced = false;
            for (const std::string& c : changes) replaced |= c.starts_with(name);
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), changes.begin(), changes.end());
        return env;
    }
    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    }
    /// The SigCgt mask of /proc/PID/status: bit n-1 for signal n.
    std::uint64_t caughtSignals() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("SigCgt:")) return std::stoull(line.substr(7), nullptr, 16);
        return 0;
    }

    std::filesystem::path outputFile_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace tj::test
