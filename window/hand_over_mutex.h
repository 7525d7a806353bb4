// The hand-over mutex "Tnd3ExecWait": the window owns it while waiting jobs are held back from printing.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/system.h"

namespace window {

class HandOverMutex {
public:
    enum class Taken {
        Owned,   // the window owns the mutex (also when it already did)
        Failed,  // the mutex could not be created or waited for; the last error says why
        Stopped, // the window gave the mutex up while it was still waiting for it
        Pending, // asked again while an earlier wait is under way: that wait goes on
    };

    // `runPendingMessages` handles the window's messages that arrive while it waits, so that the
    // window can still be closed; without it the wait blocks the thread.
    explicit HandOverMutex(platform::System& system, std::function<void()> runPendingMessages = {})
        : system_(system), runPendingMessages_(std::move(runPendingMessages)) {}
    HandOverMutex(const HandOverMutex&) = delete;
    HandOverMutex& operator=(const HandOverMutex&) = delete;
    ~HandOverMutex() { giveUp(); }

    // Creates the mutex initially owned; when another holder has it, waits without time limit until it
    // is free. Does nothing while already owned.
    [[nodiscard]] Taken take();
    // Releases and closes the mutex; ends a wait under way without taking it; nothing otherwise.
    void giveUp();
    [[nodiscard]] bool owned() const { return handle_.valid(); }
    [[nodiscard]] bool waiting() const { return waiting_; }

private:
    [[nodiscard]] Taken await(platform::ScopedSystemHandle mutex);

    platform::System& system_;
    std::function<void()> runPendingMessages_;
    platform::ScopedSystemHandle handle_;
    bool waiting_ = false;
    bool stopWaiting_ = false;
};

} // namespace window
