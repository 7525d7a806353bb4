// Running the external tools of a job: each in a session of its own, bounded in time, stopped at once
// when the job is cancelled, its output kept in files.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace backend {

// Set from the SIGTERM handler when CUPS cancels the job.
extern volatile std::sig_atomic_t cancelRequested;
void installCancelHandler();

struct Command {
    std::vector<std::string> arguments;   // arguments[0] is looked up on PATH
    std::vector<std::string> environment; // NAME=VALUE; empty: this process's own
    std::string outputFile = "/dev/null"; // standard output
    std::string errorFile = "/dev/null";  // standard error
    std::chrono::seconds limit{60};
    std::function<void()> onTick; // called about twice a second while the command runs
};

struct Outcome {
    enum class Kind { Exited, Signalled, TimedOut, Cancelled, NotStarted } kind = Kind::NotStarted;
    int code = -1; // exit code or signal number
    [[nodiscard]] bool succeeded() const { return kind == Kind::Exited && code == 0; }
};

// Starts the command with standard input on /dev/null, in a new session so that neither CUPS's
// signals nor the job's end reach what it starts (the engine must outlive the backend), and waits
// for it. When the limit passes or the job is cancelled the command's whole session is killed.
[[nodiscard]] Outcome run(const Command& command);

// A short description for messages: "exit code 3", "killed by signal 9", "no answer within 60 s".
[[nodiscard]] std::string describe(const Outcome& outcome, const Command& command);

// Runs the command with its standard output into scratchFile and gives that output; false when the
// command did not succeed.
[[nodiscard]] bool capture(Command command, const std::string& scratchFile, std::string& output);

} // namespace backend
