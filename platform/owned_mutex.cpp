// A named mutex taken by this thread (waiting as long as another holder keeps it), given up on every path.
#include "platform/owned_mutex.h"

#include <utility>

namespace platform {

// The source is left with a null handle and no ownership, so its giveUp returns at once.
OwnedMutex::OwnedMutex(OwnedMutex&& other) noexcept
    : system_(other.system_), handle_(std::exchange(other.handle_, nullptr)),
      owned_(std::exchange(other.owned_, false)) {}

OwnedMutex& OwnedMutex::operator=(OwnedMutex&& other) noexcept {
    if (this != &other) {
        // Releases and closes what this object held before it takes over the other's mutex.
        giveUp();
        system_ = other.system_;
        handle_ = std::exchange(other.handle_, nullptr);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

OwnedMutex OwnedMutex::take(System& system, const char* name) {
    return takeWithin(system, name, INFINITE);
}

OwnedMutex OwnedMutex::takeWithin(System& system, const char* name, DWORD milliseconds) {
    OwnedMutex mutex;
    mutex.system_ = &system;
    // Asks for ownership at creation; this is granted only when the name is new.
    mutex.handle_ = system.CreateMutexA(nullptr, TRUE, name);
    if (mutex.handle_ == nullptr) {
        return mutex;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
        mutex.owned_ = true;
        return mutex;
    }
    // An existing mutex is not owned yet, so wait for it; WAIT_ABANDONED still hands over
    // ownership after a holder that ended without releasing it.
    const DWORD result = system.WaitForSingleObject(mutex.handle_, milliseconds);
    mutex.owned_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    ::SetLastError(ERROR_SUCCESS);
    return mutex;
}

void OwnedMutex::giveUp() {
    if (handle_ == nullptr) {
        return;
    }
    // Release comes before close, and only when this thread owns the mutex.
    if (owned_) {
        system_->ReleaseMutex(handle_);
        owned_ = false;
    }
    system_->CloseHandle(std::exchange(handle_, nullptr));
}

} // namespace platform
