// A shell double: special folders come from the test (or fail on request); the folder browser and
// ShellExecute are recorded and answered by the test; the rest is the real shell.
#include "testing/fake_shell.h"

#include <objbase.h>

#include <cstring>

namespace testing_support {

namespace {

// Keeps a null pointer apart from empty text, so a null verb records as no value rather than "".
std::optional<std::string> optionalText(LPCSTR text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// A second CoInitialize on a thread that has COM already answers S_FALSE (and is undone at once).
bool comInitialisedOnThisThread() {
    // S_OK means the thread had no COM, and the probe's own initialisation is undone at once.
    // RPC_E_CHANGED_MODE means the thread already has multithreaded COM, which also counts as
    // initialised.
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(result)) {
        ::CoUninitialize();
    }
    return result == S_FALSE || result == RPC_E_CHANGED_MODE;
}

std::ostream& operator<<(std::ostream& out, const std::optional<std::string>& text) {
    // Present text is printed quoted and absent text as null, so a failure message tells a null
    // parameter from an empty one.
    return text ? out << '"' << *text << '"' : out << "null";
}

} // namespace

std::ostream& operator<<(std::ostream& out, const RecordedShellExecute& execution) {
    return out << "ShellExecuteA(" << static_cast<const void*>(execution.owner) << ", " << execution.operation
               << ", \"" << execution.file << "\", " << execution.parameters << ", " << execution.directory
               << ", " << execution.showCommand << ")";
}

bool FakeShell::SHGetSpecialFolderLocationPath(HWND, int csidl, std::string& path) {
    // Every call is counted, whether or not the folder is listed. On failure, path is left
    // untouched.
    ++locationCalls;
    const auto found = folders.find(csidl);
    if (found == folders.end()) {
        return false;
    }
    path = found->second;
    return true;
}

BOOL FakeShell::SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL) {
    const auto found = folders.find(csidl);
    // A path of MAX_PATH characters or more fails, since with its terminator it would not fit a
    // MAX_PATH buffer. The memcpy copies the terminator too.
    if (found == folders.end() || found->second.size() >= MAX_PATH) {
        return FALSE;
    }
    std::memcpy(path, found->second.c_str(), found->second.size() + 1);
    return TRUE;
}

bool FakeShell::SHBrowseForFolderPath(LPBROWSEINFOA info, std::string& path) {
    // Each browse is recorded before an answer is taken, so cancelled browses appear in browses as
    // well.
    browses.push_back({info->hwndOwner, info->pidlRoot == nullptr,
                       info->lpszTitle != nullptr ? info->lpszTitle : "", info->ulFlags,
                       info->lpfn != nullptr, comInitialisedOnThisThread()});
    std::optional<std::string> answer;
    if (!browseAnswers.empty()) {
        answer = browseAnswers.front();
        browseAnswers.pop_front();
    }
    // A queued empty answer and an empty queue both cancel, leaving path untouched.
    if (!answer) {
        return false;
    }
    path = *answer;
    return true;
}

HINSTANCE FakeShell::ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                   LPCSTR directory, INT showCommand) {
    executions.push_back({owner, optionalText(operation), file != nullptr ? file : "",
                          optionalText(parameters), optionalText(directory), showCommand});
    return reinterpret_cast<HINSTANCE>(executeResult);
}

LPWSTR FakeShell::GetCommandLineW() {
    // Returns a pointer into the stored wide string, which stays valid only while commandLine is
    // unchanged.
    return commandLine ? commandLine->data() : Win32Shell::GetCommandLineW();
}

} // namespace testing_support
