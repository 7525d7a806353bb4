// The hand-over mutex "Tnd3ExecWait": the window owns it while waiting jobs are held back from printing.
#pragma once

#include <windows.h>

#include "platform/system.h"

namespace window {

inline constexpr char kHandOverMutexName[] = "Tnd3ExecWait";

class HandOverMutex {
public:
    explicit HandOverMutex(platform::System& system) : system_(system) {}
    HandOverMutex(const HandOverMutex&) = delete;
    HandOverMutex& operator=(const HandOverMutex&) = delete;
    ~HandOverMutex() { giveUp(); }

    // Creates the mutex initially owned; when an engine run holds it, waits until it is free. Does
    // nothing while already owned. False (and the last error) when the mutex cannot be created.
    [[nodiscard]] bool take();
    // Releases and closes the mutex; nothing when it is not owned.
    void giveUp();
    [[nodiscard]] bool owned() const { return handle_.valid(); }

private:
    platform::System& system_;
    platform::ScopedSystemHandle handle_;
};

} // namespace window
