// A shell double: special folders and the command line come from the test (or fail on request); the
// folder browser and ShellExecute are recorded and answered by the test; the rest is the real shell.
#pragma once

#include <deque>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace testing_support {

struct RecordedBrowse {
    HWND owner;
    bool rootedAtDesktop; // no pidlRoot
    std::string title;    // ANSI bytes as passed
    UINT flags;
    bool withCallback;
    bool comInitialised; // COM was initialised on the calling thread at that moment
};

struct RecordedShellExecute {
    HWND owner;
    std::optional<std::string> operation; // nothing for a null verb
    std::string file;
    std::optional<std::string> parameters;
    std::optional<std::string> directory;
    INT showCommand;

    bool operator==(const RecordedShellExecute&) const = default;
};

// For the test's failure messages.
std::ostream& operator<<(std::ostream& out, const RecordedShellExecute& execution);

class FakeShell : public platform::win32::Win32Shell {
public:
    std::map<int, std::string> folders; // CSIDL -> path; a CSIDL not listed fails
    int locationCalls = 0;
    std::optional<std::wstring> commandLine; // what GetCommandLineW gives; the real one when empty

    // The folder browser opens no window: each use takes the next answer, a folder or nothing (the
    // user cancelled); with no answer queued it is cancelled.
    std::vector<RecordedBrowse> browses;
    std::deque<std::optional<std::string>> browseAnswers;
    // ShellExecuteA starts nothing; it gives this result (above 32: success).
    std::vector<RecordedShellExecute> executions;
    INT_PTR executeResult = 42;

    bool SHGetSpecialFolderLocationPath(HWND owner, int csidl, std::string& path) override;
    BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) override;
    bool SHBrowseForFolderPath(LPBROWSEINFOA info, std::string& path) override;
    HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                            INT showCommand) override;
    LPWSTR GetCommandLineW() override;
};

} // namespace testing_support
