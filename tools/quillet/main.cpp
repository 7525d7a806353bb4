// Entry of the paper size tool Quillet.exe: `Quillet.exe [PRINTER]` shows that printer's paper sizes
// (else those of "Tandora") and lets the user make one of them its default paper.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/text.h"
#include "platform/win32/win32_platform.h"
#include "tools/quillet/paper_size_dialog.h"

int main() {
    try {
        platform::win32::Win32Platform platform;
        const platform::Language language = platform::chooseLanguage(platform.system);
        std::string requested;
        int count = 0;
        LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        if (arguments != nullptr) {
            if (count > 1) {
                requested = platform::narrow(arguments[1], CP_ACP);
            }
            ::LocalFree(arguments);
        }
        quillet::PaperSizeDialog dialog(platform.spooler, platform.ui, platform.system, language, requested);
        return dialog.run(::GetModuleHandleW(nullptr)) == -1 ? 1 : 0;
    } catch (...) {
        return 1;
    }
}
