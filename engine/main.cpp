// Entry of the print engine Tandora.exe: builds the real platform and runs one job.
#include "platform/win32/win32_platform.h"

int main() {
    platform::win32::Win32Platform win32;
    (void)win32;
    return 0;
}
