// The settings window's application object: one instance per logon, then the main dialog.
#include "window/application.h"

#include <string>
#include <vector>

#include "platform/language.h"
#include "window/main_dialog.h"

namespace window {

namespace {

// The command line's arguments after the program name.
std::vector<std::wstring> commandArguments(platform::Shell& shell) {
    int count = 0;
    LPWSTR* arguments = shell.CommandLineToArgvW(shell.GetCommandLineW(), &count);
    std::vector<std::wstring> result;
    if (arguments == nullptr) {
        return result;
    }
    for (int index = 1; index < count; ++index) {
        result.emplace_back(arguments[index]);
    }
    ::LocalFree(arguments);
    return result;
}

} // namespace

BOOL CTndMain_UIApp::InitInstance() {
    instanceMutex_ =
        platform::ScopedSystemHandle(services_.system.CreateMutexA(nullptr, TRUE, kWindowMutexName),
                                     platform::SystemHandleTraits{&services_.system});
    if (instanceMutex_ && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        return FALSE;
    }
    // The layout follows the same language choice that the dialog makes again at its start.
    CTndMain_UIDlg dialog(services_, platform::chooseLanguage(services_.system),
                          commandArguments(services_.shell));
    dialog.DoModal();
    return FALSE;
}

} // namespace window
