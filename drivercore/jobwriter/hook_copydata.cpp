// Transfer mode 1: the path in a WM_COPYDATA message to the window the hook names, its application
// started first when no such window is open.
#include "drivercore/jobwriter/hook_transfer.h"

#include <algorithm>

#include "drivercore/jobwriter/job_report.h"
#include "platform/text.h"

namespace drivercore {

namespace {

// How notes name the window: by whichever of class and title the settings give.
std::string describeWindow(const std::wstring& className, const std::wstring& title) {
    // Builds `window (class "C")`, `window (title "T")` or `window (class "C", title "T")`.
    // deliverByCopyData returns before calling this when both are empty, so `window ()` never
    // appears.
    std::string text = "window (";
    if (!className.empty()) {
        text.append("class \"").append(platform::narrow(className, CP_ACP)).append("\"");
    }
    if (!title.empty()) {
        // The comma goes in only when a class came before the title.
        text.append(className.empty() ? "" : ", ").append("title \"").append(platform::narrow(title, CP_ACP));
        text.append("\"");
    }
    return text + ")";
}

} // namespace

// Looks for the window first. Only when no window is open and an Executable File is set does it
// start the application and poll for the window. It then sends one WM_COPYDATA and waits for it,
// each step bounded by the call's time-out.
HookOutcome deliverByCopyData(const HookCall& call, const std::wstring& path, platform::System& system) {
    const std::wstring className = call.settings.windowClass;
    const std::wstring title = call.settings.windowTitle;
    if (className.empty() && title.empty()) {
        return hookFailed(call, "the " + call.name +
                                    "'s WM_COPYDATA transfer names no window (its Window Class and Window "
                                    "Title are empty)");
    }
    const std::string window = describeWindow(className, title);
    // An empty field passes nullptr to FindWindowW, which then matches any value, so a window is
    // chosen by whichever fields are given.
    const auto find = [&] {
        return ::FindWindowW(className.empty() ? nullptr : className.c_str(),
                             title.empty() ? nullptr : title.c_str());
    };
    HWND target = find();
    if (target == nullptr) {
        // With no program to start, a missing window is final.
        if (call.settings.expandedExecutableFile[0] == L'\0') {
            return hookFailed(call, "no " + window + " of the " + call.name + " is open");
        }
        if (auto failure = startHookApplication(call, system)) {
            return *failure;
        }
        // The deadline counts from after the start, so a slow launch eats into the wait. With a
        // time-out of 250 ms the loop sleeps 100, 100 and then 50 ms before passed() ends it.
        const HookDeadline deadline(call.timeout);
        while ((target = find()) == nullptr) {
            if (deadline.passed()) {
                return hookFailed(call, "the " + call.name + " " + hookProgram(call) + " opened no " +
                                            window + " within " + std::to_string(call.timeout) + " ms");
            }
            system.Sleep(std::min(kHookPollInterval, deadline.remaining()));
        }
    }
    COPYDATASTRUCT data{};
    data.dwData = call.settings.messageId;
    // The byte count includes the terminating zero: a path of 10 characters sends 22 bytes.
    data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG makes the call return at once for a window the system considers hung,
    // rather than waiting out the whole time-out.
    if (::SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                              call.timeout, &answer) == 0) {
        const DWORD error = ::GetLastError();
        // A zero result with ERROR_TIMEOUT, or with no error code set, is reported as no answer in
        // time; any other code is reported with its reason.
        if (error == ERROR_TIMEOUT || error == ERROR_SUCCESS) {
            return hookFailed(call, "the " + window + " of the " + call.name +
                                        " did not answer the WM_COPYDATA message within " +
                                        std::to_string(call.timeout) + " ms");
        }
        return hookFailed(call, "the WM_COPYDATA message to the " + window + " of the " + call.name +
                                    " failed: " + errorReason(system, error));
    }
    // The receiver's answer in `answer` is not examined; the message being handled counts as
    // delivery.
    return hookDelivered();
}

} // namespace drivercore
