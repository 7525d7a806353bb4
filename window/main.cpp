// Entry of the settings window Tnd3UI.exe.
#include "platform/win32/win32_platform.h"
#include "window/application.h"

// Any exception thrown while the platform or application is built or run ends the process with
// exit code 1; otherwise the exit code is 0.
int main() {
    try {
        platform::win32::Win32Platform win32;
        window::CTndMain_UIApp application({win32.spooler, win32.ui, win32.shell, win32.system});
        application.InitInstance();
    } catch (...) {
        return 1;
    }
    return 0;
}
