// Submitting a job with the built job submitter and awaiting the engine it started.
#include "testing/submitted_job.h"

#include <algorithm>
#include <array>

namespace testing_support {

namespace {

// The full path of the process's program, or empty when the process cannot be opened or the query
// fails; length comes back as the number of characters written.
std::string imagePath(DWORD processId) {
    platform::ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    std::array<char, MAX_PATH> path{};
    DWORD length = static_cast<DWORD>(path.size());
    if (!process || !::QueryFullProcessImageNameA(process.get(), 0, path.data(), &length)) {
        return {};
    }
    return std::string(path.data(), length);
}

} // namespace

StartedJob startJob(const std::string& arguments, std::chrono::milliseconds limit) {
    StartedJob job;
    automation::Program submitter;
    if (!submitter.start(automation::siblingCommand("tnd-submit.exe", arguments), true)) {
        job.submitterOutput = "tnd-submit.exe did not start";
        return job;
    }
    (void)submitter.waitForExit(limit);
    job.submitterExitCode = submitter.exitCode();
    job.submitterOutput = submitter.output();
    job.submitterBoxes = submitter.boxes();
    submitter.kill();

    // The submitter does not wait for what it started; the engine lives on for at least the half
    // second before it deletes the job description file, long enough to be found here.
    for (const DWORD child : automation::childProcesses(submitter.handle())) {
        // Each child is tried in turn; the first one that attach() accepts becomes the engine, and
        // its program path is read before attaching.
        auto engine = std::make_unique<automation::Program>();
        const std::string program = imagePath(child);
        if (engine->attach(child)) {
            job.engineProgram = program;
            job.engine = std::move(engine);
            break;
        }
    }
    return job;
}

SubmittedJob submitJob(const std::string& arguments, std::chrono::milliseconds limit) {
    SubmittedJob job;
    // The deadline covers both programs: the engine gets what the submitter left, but at least one
    // second, so with 120 s and a submitter that took 119.5 s the engine still gets 1000 ms.
    const auto end = std::chrono::steady_clock::now() + limit;
    StartedJob started = startJob(arguments, limit);
    job.submitterExitCode = started.submitterExitCode;
    job.submitterOutput = started.submitterOutput;
    job.boxes = started.submitterBoxes;
    // Without an engine the job keeps its submitter's results and engineStarted stays false.
    if (!started.engine) {
        return job;
    }
    job.engineStarted = true;
    job.engineProgram = started.engineProgram;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    job.engineEnded = started.engine->waitForExit(std::max(left, std::chrono::milliseconds(1000)));
    job.engineExitCode = started.engine->exitCode();
    // Submitter boxes come first, then the engine's.
    job.boxes.insert(job.boxes.end(), started.engine->boxes().begin(), started.engine->boxes().end());
    return job;
}

std::string describeRun(const SubmittedJob& job) {
    std::string text = "tnd-submit exit code ";
    text.append(std::to_string(job.submitterExitCode)).append(", said:\n").append(job.submitterOutput);
    // Exactly one of three endings is told: no engine, an engine still running at the limit, or
    // the engine's exit code.
    if (!job.engineStarted) {
        text.append("\nno engine process was found");
    } else if (!job.engineEnded) {
        text.append("\nthe engine ").append(job.engineProgram).append(" did not end in time");
    } else {
        text.append("\nthe engine ").append(job.engineProgram).append(" ended with ");
        text.append(std::to_string(job.engineExitCode));
    }
    for (const auto& box : job.boxes) {
        text.append("\nunexpected message box: ").append(automation::describe(box));
    }
    return text;
}

// The default STILL_ACTIVE is nonzero, so a job left at its defaults is never clean.
bool cleanRun(const SubmittedJob& job) {
    return job.submitterExitCode == 0 && job.engineStarted && job.engineEnded && job.engineExitCode == 0 &&
           job.boxes.empty();
}

} // namespace testing_support
