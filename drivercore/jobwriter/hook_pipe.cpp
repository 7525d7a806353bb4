// Transfer mode 3: the path written as one message into the named pipe the hook names, its application
// started first when the hook says so.
#include "drivercore/jobwriter/hook_transfer.h"

#include <algorithm>

#include "drivercore/jobwriter/job_report.h"
#include "platform/scoped.h"
#include "platform/text.h"

namespace drivercore {

namespace {

// "Pipe Name" as a pipe's full name: `\\.\pipe\` in front unless it names a pipe fully already.
std::wstring fullPipeName(const std::wstring& name) {
    return name.rfind(L"\\\\", 0) == 0 ? name : L"\\\\.\\pipe\\" + name;
}

// The pipe opened for writing within the deadline; the failure's note otherwise.
platform::ScopedFile openPipe(const HookCall& call, const std::wstring& pipe, const std::string& shown,
                              platform::System& system, std::optional<HookOutcome>& failure) {
    const HookDeadline deadline(call.timeout);
    DWORD error = ERROR_SUCCESS;
    for (;;) {
        // WaitNamedPipe waits only for a pipe that exists; one not made yet is looked for again.
        if (::WaitNamedPipeW(pipe.c_str(), std::max<DWORD>(1, deadline.remaining()))) {
            platform::ScopedFile file(::CreateFileW(pipe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                    FILE_FLAG_OVERLAPPED, nullptr));
            if (file) {
                return file;
            }
            error = ::GetLastError();
            if (error != ERROR_PIPE_BUSY) {
                failure = hookFailed(call, "cannot open the pipe " + shown + " of the " + call.name + ": " +
                                               errorReason(system, error));
                return {};
            }
        } else {
            error = ::GetLastError();
        }
        if (deadline.passed() || error == ERROR_SEM_TIMEOUT) {
            failure = hookFailed(call, "the pipe " + shown + " of the " + call.name +
                                           " was not there within " + std::to_string(call.timeout) + " ms (" +
                                           errorReason(system, error) + ")");
            return {};
        }
        if (error != ERROR_PIPE_BUSY) {
            system.Sleep(std::min(kHookPollInterval, deadline.remaining()));
        }
    }
}

// One write of the whole message, given at most the call's time-out: a reader that never reads must
// not hold the job.
std::optional<HookOutcome> writeMessage(const HookCall& call, HANDLE pipe, const std::string& message,
                                        const std::string& shown, platform::System& system) {
    const platform::ScopedHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        return hookFailed(call, "cannot write to the pipe " + shown + " of the " + call.name + ": " +
                                    errorReason(system, ::GetLastError()));
    }
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.get();
    DWORD written = 0;
    if (!::WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), nullptr, &overlapped)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            return hookFailed(call, "cannot write to the pipe " + shown + " of the " + call.name + ": " +
                                        errorReason(system, error));
        }
        if (system.WaitForSingleObject(done.get(), call.timeout) != WAIT_OBJECT_0) {
            ::CancelIo(pipe);
            // The write owns the buffer and the OVERLAPPED until it has ended.
            ::GetOverlappedResult(pipe, &overlapped, &written, TRUE);
            return hookFailed(call, "the pipe " + shown + " of the " + call.name +
                                        " did not take the message within " + std::to_string(call.timeout) +
                                        " ms");
        }
    }
    if (!::GetOverlappedResult(pipe, &overlapped, &written, TRUE) || written != message.size()) {
        return hookFailed(call, "cannot write to the pipe " + shown + " of the " + call.name + ": " +
                                    errorReason(system, ::GetLastError()));
    }
    return std::nullopt;
}

} // namespace

HookOutcome deliverByPipe(const HookCall& call, const std::wstring& path, platform::System& system) {
    if (call.settings.pipeName[0] == L'\0') {
        return hookFailed(call, "the " + call.name +
                                    "'s named pipe transfer names no pipe (its Pipe Name is empty)");
    }
    const std::wstring pipe = fullPipeName(call.settings.pipeName);
    const std::string shown = platform::narrow(pipe, CP_ACP);
    std::string message = pathBytes(path);
    const size_t size = call.settings.pipeMessageSize;
    if (size != 0 && message.size() > size) {
        return hookFailed(call, "the path needs " + std::to_string(message.size()) +
                                    " bytes, more than the Pipe Message Size of " + std::to_string(size) +
                                    " of the " + call.name);
    }
    message.resize(std::max(message.size(), size), '\0');
    if (call.settings.pipeLaunchApplication != 0 && call.settings.expandedExecutableFile[0] != L'\0') {
        if (auto failure = startHookApplication(call, system)) {
            return *failure;
        }
    }
    std::optional<HookOutcome> failure;
    const platform::ScopedFile file = openPipe(call, pipe, shown, system, failure);
    if (!file) {
        return *failure;
    }
    if (auto writeFailure = writeMessage(call, file.get(), message, shown, system)) {
        return *writeFailure;
    }
    return hookDelivered();
}

} // namespace drivercore
