// The hand-over mutex "Tnd3ExecWait": the window owns it while waiting jobs are held back from printing.
#include "window/hand_over_mutex.h"

#include "settings/hand_off.h"

namespace window {

namespace {

// A wait that ends in WAIT_ABANDONED hands the mutex over as well: its last holder ended without
// releasing it.
bool acquired(DWORD waited) {
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0;
}

} // namespace

HandOverMutex::Taken HandOverMutex::take() {
    if (owned()) {
        return Taken::Owned;
    }
    if (waiting_) {
        stopWaiting_ = false;
        return Taken::Pending;
    }
    platform::ScopedSystemHandle mutex(system_.CreateMutexA(nullptr, TRUE, settings::kHandOverMutexName),
                                       platform::SystemHandleTraits{&system_});
    if (!mutex) {
        return Taken::Failed;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
        handle_ = std::move(mutex);
        return Taken::Owned;
    }
    return await(std::move(mutex));
}

// An engine run holds the mutex between its own wait and release, an instant; but nothing bounds how
// long another holder may keep it, so the window's messages are handled meanwhile: the user can still
// close the window (which gives the mutex up and so ends this wait).
HandOverMutex::Taken HandOverMutex::await(platform::ScopedSystemHandle mutex) {
    HANDLE handle = mutex.get();
    if (!runPendingMessages_) {
        if (!acquired(system_.WaitForSingleObject(handle, INFINITE))) {
            return Taken::Failed;
        }
        handle_ = std::move(mutex);
        return Taken::Owned;
    }
    waiting_ = true;
    stopWaiting_ = false;
    for (;;) {
        const DWORD waited =
            system_.MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (acquired(waited)) {
            break;
        }
        if (waited != WAIT_OBJECT_0 + 1) {
            waiting_ = false;
            return Taken::Failed;
        }
        runPendingMessages_();
        if (stopWaiting_) {
            waiting_ = false;
            return Taken::Stopped;
        }
    }
    waiting_ = false;
    handle_ = std::move(mutex);
    return Taken::Owned;
}

void HandOverMutex::giveUp() {
    if (waiting_) {
        stopWaiting_ = true;
    }
    if (!owned()) {
        return;
    }
    system_.ReleaseMutex(handle_.get());
    handle_.reset();
}

} // namespace window
