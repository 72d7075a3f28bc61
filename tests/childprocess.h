// A piece of a test run in a child process of its own: for what may hang
// (a named pipe opened for reading), end the process (a signal) or needs
// limits of its own (a file-size limit standing in for a full disk).
#pragma once

#ifndef _WIN32

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace taksor::testing {

struct ChildOutcome {
    bool finished = false; // ended by itself within the time given
    int status = -1;       // its exit status, when it exited
    int signal = 0;        // the signal that ended it, if one did
};

// Runs body in a forked child, whose return value is its exit status (an
// exception gives 99); waits at most `seconds`, then kills it.
inline ChildOutcome RunInChild(const std::function<int()>& body, int seconds = 30) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        int status = 99;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(status);
    }
    ChildOutcome outcome;
    int raw = 0;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            outcome.finished = true;
            if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
            if (WIFSIGNALED(raw)) outcome.signal = WTERMSIG(raw);
            return outcome;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
    return outcome;
}

} // namespace taksor::testing

#endif
