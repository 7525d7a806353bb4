// Entry of the print engine Tandora.exe: builds the real platform and runs one job.
#include "engine/main_flow.h"
#include "platform/win32/win32_platform.h"

int main() {
    try {
        platform::win32::Win32Platform win32;
        engine::EngineContext context{win32.spooler, win32.gdi, win32.ui, win32.shell, win32.system};
        return engine::runEngine(context);
    } catch (...) {
        return 1;
    }
}
