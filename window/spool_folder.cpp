// The settings window's work on the spool folder: waiting jobs, discarded jobs, old leftover files.
#include "window/spool_folder.h"

#include <windows.h>

#include "platform/scoped.h"
#include "platform/text.h"

namespace window {

int countWaitingJobs(const std::string& spoolFolder) {
    WIN32_FIND_DATAW entry{};
    platform::ScopedFind find(::FindFirstFileW(platform::widen(spoolFolder + "\\*.INI").c_str(), &entry));
    if (!find) {
        return 0;
    }
    int count = 0;
    do {
        ++count;
    } while (::FindNextFileW(find.get(), &entry));
    return count;
}

} // namespace window
