// Starting the job writer and reading what it said.
#include "drivercore/backend/job_writer.h"

#include <csignal>

#include "drivercore/backend/text_files.h"

namespace backend {

std::vector<std::string> notesOf(std::string_view output) {
    constexpr std::string_view prefix = "note: ";
    std::vector<std::string> notes;
    for (const std::string_view line : linesOf(output)) {
        // The prefix must open the line exactly; "note: " with nothing after it is skipped.
        if (line.substr(0, prefix.size()) == prefix && line.size() > prefix.size()) {
            notes.emplace_back(line.substr(prefix.size()));
        }
    }
    return notes;
}

WriterRun runJobWriter(const UserSetup& setup, const std::vector<std::string>& environment,
                       const std::vector<std::string>& arguments, const std::string& work,
                       const std::string& name, std::chrono::seconds limit, bool uninterruptible) {
    std::vector<std::string> commandLine{setup.wine, setup.jobWriter};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    WriterRun result{
        Command{commandLine, environment, work + "/" + name + ".out", work + "/" + name + ".err", limit, {}},
        {},
        {},
        {}};
    // SIGTERM is blocked for the run, so a cancel stays pending and is delivered once the previous
    // mask is restored.
    if (uninterruptible) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigset_t previous;
        ::sigprocmask(SIG_BLOCK, &blocked, &previous);
        result.outcome = run(result.command);
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    } else {
        result.outcome = run(result.command);
    }
    // Only the first line of standard error is kept, with the "TndJobWriter: " prefix stripped
    // when present.
    result.reason = firstLine(readFile(result.command.errorFile));
    const std::string program = "TndJobWriter: ";
    if (result.reason.compare(0, program.size(), program) == 0) {
        result.reason = result.reason.substr(program.size());
    }
    result.notes = notesOf(readFile(result.command.outputFile));
    return result;
}

} // namespace backend
