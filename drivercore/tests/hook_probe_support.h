// The test's side of tnd-hook-probe.exe: its behaviour set through the environment it inherits, its
// record read back, the bytes a message should carry, and a probe that outlives its test ended.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "testing/automation.h"

namespace drivercore_tests {

// The probe's full path in the build's program folder.
[[nodiscard]] std::string probeProgram();

// The path in quotes, for a command line.
[[nodiscard]] std::string quoted(const std::string& path);

// TND_PROBE_* variables for the probes started while the holder lives (by the test or by the code
// under test, which passes its environment on); all cleared when it ends.
class ProbeEnvironment {
public:
    ProbeEnvironment() = default;
    ProbeEnvironment(const ProbeEnvironment&) = delete;
    ProbeEnvironment& operator=(const ProbeEnvironment&) = delete;
    ~ProbeEnvironment();

    // `name` without its prefix: set(L"ROLE", L"window") sets TND_PROBE_ROLE.
    void set(const std::wstring& name, const std::wstring& value);
    void set(std::initializer_list<std::pair<std::wstring, std::wstring>> values);

private:
    std::vector<std::wstring> names_;
};

// A record the probe wrote: its "key=value" lines.
struct ProbeRecord {
    std::multimap<std::string, std::string> lines;
    [[nodiscard]] std::string value(const std::string& key) const;
    [[nodiscard]] std::vector<std::string> values(const std::string& key) const;
};

// The record once the probe has written it, within `limit`; nothing when it did not.
[[nodiscard]] std::optional<ProbeRecord>
waitForRecord(const std::string& file, automation::Milliseconds limit = automation::kDefaultWait);

// The path as the message modes carry it: UTF-16 with its terminating zero, then zero bytes up to
// `size`; as lower-case hexadecimal, the way the probe records bytes.
[[nodiscard]] std::string expectedBytes(const std::wstring& path, size_t size = 0);

// The real system, which also notes every process start (its command line) and every wait (its
// time-out), so that a test sees what was started and how long the code under test meant to wait.
class WatchedSystem : public platform::win32::Win32System {
public:
    std::vector<std::string> starts;
    std::vector<DWORD> waits;

    BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                        LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                        LPPROCESS_INFORMATION processInformation) override;
    DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) override;
};

// Ends the probe of a record if it still runs (one that was told to linger).
void endProbe(const ProbeRecord& record);
// Whether the probe of a record still runs.
[[nodiscard]] bool probeRunning(const ProbeRecord& record);

} // namespace drivercore_tests
