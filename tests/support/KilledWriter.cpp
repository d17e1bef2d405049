/*
 * Forks a child that writes in an endless loop and kills it from the parent. A byte sent through a
 * pipe after the first write starts the delay.
 */
#include "tests/support/KilledWriter.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

bool KillWhileWriting(const std::function<void(long i)>& write, long delayMicroseconds) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(ready[0]);
        for (long i = 0;; ++i) {
            write(i);
            if (i == 0 && ::write(ready[1], "x", 1) != 1) _exit(1);
        }
    }
    // With the parent's write end closed, read returns 0 instead of blocking if the child dies
    // before it sends the byte.
    close(ready[1]);
    char signal = 0;
    const bool started = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    usleep(static_cast<useconds_t>(delayMicroseconds));
    kill(child, SIGKILL);
    int status = 0;
    return waitpid(child, &status, 0) == child && started;
}

} // namespace test
