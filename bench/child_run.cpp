// One program run by a benchmark: its time from start to end, its peak working set, what went wrong.
#include "bench/child_run.h"

#include <psapi.h>

#include "testing/automation.h"
#include "testing/program.h"

namespace bench {

namespace {

// Often enough that the last figure seen is the program's peak: the peak only grows, and another
// process's counters are gone once it has ended.
constexpr DWORD kPollMilliseconds = 10;
// Message boxes are looked for more rarely: listing the windows costs the machine more.
constexpr int kPollsPerBoxCheck = 50;

SIZE_T peakWorkingSetOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return ::GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.PeakWorkingSetSize : 0;
}

} // namespace

ChildRun runChild(const std::string& commandLine, std::chrono::milliseconds limit) {
    ChildRun run;
    automation::Program program;
    const auto start = std::chrono::steady_clock::now();
    if (!program.start(commandLine)) {
        run.failure = "cannot start " + commandLine;
        return run;
    }
    for (int poll = 1; ::WaitForSingleObject(program.handle(), kPollMilliseconds) == WAIT_TIMEOUT; ++poll) {
        const SIZE_T peak = peakWorkingSetOf(program.handle());
        run.peakWorkingSet = peak > run.peakWorkingSet ? peak : run.peakWorkingSet;
        if (poll % kPollsPerBoxCheck == 0) {
            for (const auto& box : automation::messageBoxes(program.processId())) {
                run.failure = "it showed " + automation::describe(box);
                (void)automation::answerMessageBox(box, automation::dismissingButton(box));
            }
        }
        if (std::chrono::steady_clock::now() - start > limit) {
            program.kill();
            run.failure = "it was still running after " + std::to_string(limit.count() / 1000) + " s";
            return run;
        }
    }
    run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (run.failure.empty() && program.exitCode() != 0) {
        run.failure = "its exit code was " + std::to_string(program.exitCode());
    }
    return run;
}

} // namespace bench
