// Entry of the paper forms tool Formalto.exe: registers the forms on "Corvallo" and makes A4 its paper.
#include <cstdio>
#include <string>

#include "paperforms/paper_forms_tool.h"
#include "platform/win32/win32_platform.h"

int main() {
    try {
        platform::win32::Win32Platform platform;
        std::string report;
        paperforms::runPaperFormsTool(platform.spooler, platform.ui, report);
        // A windowless program: the report shows only where standard output is redirected.
        std::fputs(report.c_str(), stdout);
        std::fflush(stdout);
    } catch (...) {
        // Out of memory is the only thing that can throw here; the tool still ends with 0.
    }
    return 0;
}
