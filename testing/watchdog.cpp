// A time limit for a test step that would never return if the code under test looped or waited
// without end: when the step is not over in time, the test program reports it and ends.
#include "testing/watchdog.h"

#include <cstdio>

namespace testing_support {

Watchdog::Watchdog(DWORD milliseconds, std::string what)
    : milliseconds_(milliseconds), what_(std::move(what)),
      done_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_.reset(::CreateThread(nullptr, 0, &Watchdog::watch, this, 0, nullptr));
}

Watchdog::~Watchdog() {
    ::SetEvent(done_.get());
    ::WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD WINAPI Watchdog::watch(LPVOID self) {
    auto* watchdog = static_cast<Watchdog*>(self);
    if (::WaitForSingleObject(watchdog->done_.get(), watchdog->milliseconds_) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "FAILED: not over within %lu ms: %s\n", watchdog->milliseconds_,
                     watchdog->what_.c_str());
        std::fflush(stderr);
        ::ExitProcess(3);
    }
    return 0;
}

} // namespace testing_support
