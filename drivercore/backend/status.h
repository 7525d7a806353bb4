// What the backend tells CUPS: state messages on standard error (what `lpstat -l` and a desktop's
// print queue show) and the exit codes that decide what becomes of the job.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// The backend exit codes CUPS knows.
enum CupsExit : int {
    kCupsOk = 0,
    kCupsFailed = 1,
    kCupsHold = 3,   // the job stays in the queue, held, until the user releases it
    kCupsCancel = 5, // the job cannot be printed and is cancelled
    kCupsRetry = 6,
};

// "INFO: Tandora: <text>"; the text shown while the job goes on.
void info(std::string_view text);
// "ERROR: Tandora: <text>"; why the job stopped.
void error(std::string_view text);

// The message as one line: line breaks and other control characters become blanks.
[[nodiscard]] std::string oneLine(std::string_view text);

struct Verdict {
    int exitCode = kCupsOk;
    std::string message; // empty for a job handed over without a remark
};

// Says the verdict's message (as ERROR for a job that stops, INFO otherwise) and gives its exit code.
[[nodiscard]] int report(const Verdict& verdict);

[[nodiscard]] inline Verdict held(std::string message) {
    return Verdict{kCupsHold, std::move(message) + "; the job is held in the queue until it is released"};
}
[[nodiscard]] inline Verdict refused(std::string message) {
    return Verdict{kCupsCancel, std::move(message) + "; the job is cancelled"};
}

} // namespace backend
