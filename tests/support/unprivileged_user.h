#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/platform/background_file_writer.h"

namespace tj::test {

/// Runs the check as a user that file permissions apply to. Root may read and write anything,
/// so as root the check runs in a child process that has become the unprivileged user "nobody";
/// otherwise it runs here. True when the check held.
inline bool holdsForAnUnprivilegedUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    eng::BackgroundFileWriter::shutdown();  // the child starts a writer thread of its own
    pid_t child = ::fork();
    if (child == 0) {
        bool held = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tj::test
