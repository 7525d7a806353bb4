// A Windows program started by a test or script: its standard output captured in a file, its end
// awaited within a limit while every message box it shows is read, recorded and answered, and the
// program killed when it outlives its holder, so that a test never hangs on it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scoped.h"
#include "testing/automation.h"

namespace automation {

// The folder of the running program, where the build puts every program.
[[nodiscard]] std::string programFolder();
// The command line of a program in that folder: its quoted path, then the arguments.
[[nodiscard]] std::string siblingCommand(const std::string& program, const std::string& arguments = {});

// The button to press on a message box that appears while waiting.
using MessageBoxAnswer = std::function<int(const MessageBoxInfo&)>;

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // CreateProcess of the command line; standard output and error go into a file when captured.
    [[nodiscard]] bool start(const std::string& commandLine, bool captureOutput = false,
                             const std::string& currentDirectory = {});

    // Takes on a process that another program started (such as the engine that the job submitter
    // starts), to await it like one of our own; false when it has ended already.
    [[nodiscard]] bool attach(DWORD processId);

    [[nodiscard]] bool running() const;
    [[nodiscard]] DWORD processId() const { return processId_; }
    // The process handle, for waits and queries of the caller's own (null before start).
    [[nodiscard]] HANDLE handle() const { return process_.get(); }

    // Waits for the end. Each message box of the program is recorded in boxes() and answered with
    // `answer`, or, without one, dismissed as a user would (the test then sees it in boxes()).
    // False when the program still runs at the limit.
    bool waitForExit(Milliseconds limit = kDefaultWait, const MessageBoxAnswer& answer = {});
    // The exit code once ended; STILL_ACTIVE before.
    [[nodiscard]] DWORD exitCode() const;
    // What the program wrote to its standard output and error so far.
    [[nodiscard]] std::string output() const;
    [[nodiscard]] const std::vector<MessageBoxInfo>& boxes() const { return boxes_; }
    // Ends the program at once (exit code 1) and waits for it to go.
    void kill();

private:
    platform::ScopedHandle process_;
    DWORD processId_ = 0;
    std::string outputFile_;
    std::vector<MessageBoxInfo> boxes_;
};

} // namespace automation
