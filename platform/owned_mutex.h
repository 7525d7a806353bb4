// A named mutex taken by this thread (waiting as long as another holder keeps it), given up on every path.
#pragma once

#include <windows.h>

#include "platform/system.h"

namespace platform {

class OwnedMutex {
public:
    OwnedMutex() = default;
    OwnedMutex(const OwnedMutex&) = delete;
    OwnedMutex& operator=(const OwnedMutex&) = delete;
    OwnedMutex(OwnedMutex&& other) noexcept;
    OwnedMutex& operator=(OwnedMutex&& other) noexcept;
    ~OwnedMutex() { giveUp(); }

    // CreateMutexA(default security, initial owner, name); when the mutex already existed, waits for it
    // without time limit and clears the last error. A holder that ended without releasing it (an
    // abandoned wait) hands it over as well.
    [[nodiscard]] static OwnedMutex take(System& system, const char* name);
    // The same, waiting at most `milliseconds`; not owned when another holder kept it that long (or the
    // mutex could not be made).
    [[nodiscard]] static OwnedMutex takeWithin(System& system, const char* name, DWORD milliseconds);

    [[nodiscard]] bool owned() const { return owned_; }

    // ReleaseMutex (when owned) and CloseHandle; nothing when already given up.
    void giveUp();

private:
    System* system_ = nullptr;
    HANDLE handle_ = nullptr;
    bool owned_ = false;
};

} // namespace platform
