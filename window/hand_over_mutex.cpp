// The hand-over mutex "Tnd3ExecWait": the window owns it while waiting jobs are held back from printing.
#include "window/hand_over_mutex.h"

namespace window {

bool HandOverMutex::take() {
    if (owned()) {
        return true;
    }
    platform::ScopedSystemHandle mutex(system_.CreateMutexA(nullptr, TRUE, kHandOverMutexName),
                                       platform::SystemHandleTraits{&system_});
    if (!mutex) {
        return false;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        // An engine run holds it between its own wait and release, an instant; a run that ended without
        // releasing it leaves it abandoned, which counts as acquired as well.
        const DWORD waited = system_.WaitForSingleObject(mutex.get(), INFINITE);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            return false;
        }
    }
    handle_ = std::move(mutex);
    return true;
}

void HandOverMutex::giveUp() {
    if (!owned()) {
        return;
    }
    system_.ReleaseMutex(handle_.get());
    handle_.reset();
}

} // namespace window
