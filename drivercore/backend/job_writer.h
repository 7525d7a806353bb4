// Running the Windows job writer TndJobWriter.exe under Wine in the user's prefix, in its two modes
// (--prepare, then the hand-over of the manifest), and what it said: its reason and its notes.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "drivercore/backend/process.h"
#include "drivercore/backend/user_setup.h"

namespace backend {

// The job writer's exit codes (those of the job submitter, and of --prepare).
enum WriterExit : int {
    kSubmitted = 0,
    kBadInput = 2,
    kNotInstalled = 3,
    kNotWritten = 4,
    kNotStarted = 5,
    kDiscarded = 6, // the job's files went from the spool folder before it was complete
};

struct WriterRun {
    Command command;
    Outcome outcome;
    std::string reason;             // the first line of its standard error, without its program name
    std::vector<std::string> notes; // its "note: TEXT" lines on standard output
};

// The TEXT of every "note: TEXT" line, in order (a line may end with a carriage return).
[[nodiscard]] std::vector<std::string> notesOf(std::string_view output);

// Runs `wine JOBWRITER ARGUMENTS...` in the environment, its output in `name`.out and `name`.err of
// the work folder. An uninterruptible run ignores the job's cancel while it lasts.
[[nodiscard]] WriterRun runJobWriter(const UserSetup& setup, const std::vector<std::string>& environment,
                                     const std::vector<std::string>& arguments, const std::string& workFolder,
                                     const std::string& name, std::chrono::seconds limit,
                                     bool uninterruptible);

} // namespace backend
