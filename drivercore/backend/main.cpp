// tandora: the CUPS backend of the virtual printer "Tandora". Without arguments it names its device;
// for a job it hands the job, as the user who printed it, to Tandora in that user's Wine prefix.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "drivercore/backend/arguments.h"
#include "drivercore/backend/job.h"
#include "drivercore/backend/privileges.h"
#include "drivercore/backend/process.h"
#include "drivercore/backend/status.h"
#include "drivercore/backend/user_setup.h"

namespace {

using namespace backend;

// The job's side, in a child process with the user's rights only.
int runAsUser(const JobArguments& arguments, const Account& account, int input) {
    std::string reason;
    if (!becomeUser(account, reason)) {
        return report(held(reason));
    }
    const char* pattern = std::getenv("TANDORA_USER_SETUP");
    JobContext context{arguments, account.home, input,
                       pattern != nullptr && *pattern != '\0' ? pattern : kDefaultSetupPattern};
    return report(runJob(context));
}

int runBackend(int argc, char** argv) {
    if (argc == 1) {
        std::puts("direct tandora \"Tandora\" \"Tandora virtual printer\"");
        return kCupsOk;
    }
    installCancelHandler();
    // CUPS puts its filter folder first on PATH, and it holds filters named like poppler's tools
    // (pdftops): the tools of a job are the system's own.
    ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    std::string reason;
    const auto arguments = parseArguments(argc, argv, reason);
    if (!arguments) {
        return report(refused(reason));
    }
    const auto account = findAccount(arguments->user);
    if (!account) {
        return report(held("user " + arguments->user +
                           " has no account on this machine, so Tandora cannot run "
                           "the job as that user"));
    }
    // The job's file is opened here, where it is readable: the user's side only gets the descriptor.
    int input = STDIN_FILENO;
    if (!arguments->file.empty()) {
        input = ::open(arguments->file.c_str(), O_RDONLY | O_CLOEXEC);
        if (input < 0) {
            return report(refused("cannot open the job's file"));
        }
        ::fcntl(input, F_SETFD, 0);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return report(Verdict{kCupsRetry, "cannot start the job's process"});
    }
    if (child == 0) {
        std::_Exit(runAsUser(*arguments, *account, input));
    }
    // Cancelling stops the user's side, which removes its files before it ends.
    int status = 0;
    bool forwarded = false;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, 0);
        if (done == child) {
            break;
        }
        if (done < 0 && errno == EINTR) {
            if (cancelRequested && !forwarded) {
                ::kill(child, SIGTERM);
                forwarded = true;
            }
            continue;
        }
        return report(held("lost the job's process"));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : report(held("the job's process ended abnormally"));
}

} // namespace

int main(int argc, char** argv) {
    try {
        return runBackend(argc, argv);
    } catch (const std::exception& failure) {
        return report(held(std::string("unexpected failure: ") + failure.what()));
    } catch (...) {
        return report(held("unexpected failure"));
    }
}
