// The pages' error box: a message, the error code and the system's text for it.
#pragma once

#include <windows.h>

#include <string>

namespace lumo {

// Shows "<message>\nError # <code>: <system text>" under the sheet caption with an OK button. A code
// of 0 means the thread's last error; when that is 0 too, nothing is shown. Returns the code shown.
DWORD showErrorBox(const std::wstring& message, DWORD code, HWND owner);

} // namespace lumo
