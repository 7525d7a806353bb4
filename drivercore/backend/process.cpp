// Starting, bounding and stopping the external tools of a job.
#include "drivercore/backend/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "drivercore/backend/text_files.h"

namespace backend {

// Written only by the SIGTERM handler (and directly by tests) and read by run's polling loop;
// volatile sig_atomic_t makes the handler's store visible there.
volatile std::sig_atomic_t cancelRequested = 0;

namespace {

// The handler does nothing but set the flag, which is safe inside a signal handler; run notices it
// at its next poll and kills the tool's session.
extern "C" void onTerminate(int) {
    cancelRequested = 1;
}

// Files are created with mode 0600. When open fails, the descriptor keeps what the child
// inherited.
void redirect(const std::string& path, int target, int flags) {
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd >= 0) {
        ::dup2(fd, target);
        ::close(fd);
    }
}

// A null-terminated array of the strings, for exec; built before fork, since the backend may run tools
// from several threads at once and a child of a threaded process should do little before exec.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    // The pointers borrow the strings' buffers, so the strings must stay alive and unchanged until
    // exec.
    std::vector<char*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The child's side of run(): never returns.
[[noreturn]] void startChild(const Command& command, char* const* argv, char* const* envp) {
    ::setsid();
    // Signals the backend ignores or catches are the default again in the tool.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    // The signal mask survives fork and exec, so the mask of the forking thread is cleared for the
    // tool.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // With standard input on /dev/null, a tool that reads input gets end of file at once and
    // cannot wait for a terminal.
    redirect("/dev/null", STDIN_FILENO, O_RDONLY);
    redirect(command.outputFile, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(command.errorFile, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    // An empty environment list is passed as null, and execvp then uses this process's own
    // environment; when exec fails, exit code 127 tells run that the tool never started.
    if (envp == nullptr) {
        ::execvp(argv[0], argv);
    } else {
        ::execvpe(argv[0], argv, envp);
    }
    ::_exit(127);
}

// After setsid the child's pid is also its process group id, so -pid reaches everything the tool
// started. The child is then reaped, retrying waitpid when a signal interrupts it, so no zombie is
// left.
void killSession(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

// Only SIGTERM is caught, and it just sets the flag. SIGPIPE is ignored, so a write to a closed
// pipe fails with EPIPE instead of ending the backend.
void installCancelHandler() {
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

Outcome run(const Command& command) {
    Outcome outcome;
    // Nothing is forked for an empty command, or once the job is cancelled; the first of these
    // gives NotStarted and the second Cancelled.
    if (command.arguments.empty() || cancelRequested) {
        outcome.kind = cancelRequested ? Outcome::Kind::Cancelled : Outcome::Kind::NotStarted;
        return outcome;
    }
    // Both arrays are built in the parent, so the child only redirects and execs.
    std::vector<char*> argv = pointersTo(command.arguments);
    std::vector<char*> envp = pointersTo(command.environment);
    const pid_t pid = ::fork();
    // A failed fork returns the default outcome: NotStarted with code -1.
    if (pid < 0) {
        return outcome;
    }
    if (pid == 0) {
        startChild(command, argv.data(), command.environment.empty() ? nullptr : envp.data());
    }
    const auto deadline = std::chrono::steady_clock::now() + command.limit;
    // The wait between polls doubles from 2 ms up to 50 ms (2, 4, 8, 16, 32, 50, 50 ...), so short
    // tools are seen to end quickly and long ones cost little.
    auto pause = std::chrono::milliseconds(2);
    auto nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status)) {
                // Exit code 127 counts as NotStarted even when the tool itself chose that code.
                outcome.kind = WEXITSTATUS(status) == 127 ? Outcome::Kind::NotStarted : Outcome::Kind::Exited;
                outcome.code = WEXITSTATUS(status);
            } else {
                outcome.kind = Outcome::Kind::Signalled;
                outcome.code = WTERMSIG(status);
            }
            return outcome;
        }
        // Any waitpid error other than EINTR ends the wait with the default NotStarted outcome,
        // and the child is not killed.
        if (done < 0 && errno != EINTR) {
            return outcome;
        }
        // Cancellation is tested before the deadline, so a job that is both cancelled and late is
        // reported as cancelled.
        if (cancelRequested || std::chrono::steady_clock::now() >= deadline) {
            killSession(pid);
            outcome.kind = cancelRequested ? Outcome::Kind::Cancelled : Outcome::Kind::TimedOut;
            return outcome;
        }
        // The next tick is timed from the end of the callback, so a slow callback spaces the ticks
        // out further.
        if (command.onTick && std::chrono::steady_clock::now() >= nextTick) {
            command.onTick();
            nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// NotStarted falls out of the switch and gets the text after it.
std::string describe(const Outcome& outcome, const Command& command) {
    switch (outcome.kind) {
    case Outcome::Kind::Exited:
        return "exit code " + std::to_string(outcome.code);
    case Outcome::Kind::Signalled:
        return "killed by signal " + std::to_string(outcome.code);
    case Outcome::Kind::TimedOut:
        // The limit is a count of seconds, so a limit of 60 reads "no answer within 60 s".
        return "no answer within " + std::to_string(command.limit.count()) + " s";
    case Outcome::Kind::Cancelled:
        return "the job was cancelled";
    case Outcome::Kind::NotStarted:
        break;
    }
    return "could not be started";
}

// The command is taken by value, so pointing its output at the scratch file leaves the caller's
// command unchanged. The file is read only after a successful run.
bool capture(Command command, const std::string& scratchFile, std::string& output) {
    command.outputFile = scratchFile;
    if (!run(command).succeeded()) {
        return false;
    }
    output = readFile(scratchFile);
    return true;
}

} // namespace backend
