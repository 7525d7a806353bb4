// A time limit for a test step that would never return if the code under test looped or waited
// without end: when the step is not over in time, the test program reports it and ends.
#pragma once

#include <windows.h>

#include <string>

#include "platform/scoped.h"

namespace testing_support {

class Watchdog {
public:
    Watchdog(DWORD milliseconds, std::string what);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog(); // the step is over: the watchdog stands down

private:
    static DWORD WINAPI watch(LPVOID self);
    DWORD milliseconds_;
    std::string what_;
    platform::ScopedHandle done_;
    platform::ScopedHandle thread_;
};

} // namespace testing_support
