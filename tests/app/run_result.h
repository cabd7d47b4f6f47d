#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tj::test {

/// How a run of a command ended: its exit status and its output, standard error included.
struct RunResult {
    int status;
    std::string output;
};

/// Runs a shell command and collects its exit status and its output.
inline RunResult runCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

/// Runs the game executable with arguments (no shell quoting needed for our fixed paths).
inline RunResult runGame(const std::string& args) {
    return runCommand(std::string(TIDEJUMP_BINARY) + " " + args);
}

}  // namespace tj::test
