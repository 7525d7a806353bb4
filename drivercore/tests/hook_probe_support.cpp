// Setting up tnd-hook-probe.exe through the environment and reading what it recorded.
#include "drivercore/tests/hook_probe_support.h"

#include <cstdlib>
#include <sstream>

#include "drivercore/tests/probe_bytes.h"
#include "platform/scoped.h"
#include "testing/program.h"
#include "testing/temp_folder.h"

namespace drivercore_tests {

std::string probeProgram() {
    return automation::programFolder() + "\\tnd-hook-probe.exe";
}

// The path is wrapped in double quotes so that blanks inside it keep it one argument on a command
// line. Quotes inside the path are not escaped.
std::string quoted(const std::string& path) {
    // Built with append: GCC 12 warns (-Wrestrict) about "literal" + string temporaries here.
    std::string text = "\"";
    return text.append(path).append("\"");
}

// Clears each variable this holder set, by its full prefixed name, so that no setting of one test
// case reaches a probe started in the next. A name set twice is cleared twice, and the second
// clearing finds nothing left.
ProbeEnvironment::~ProbeEnvironment() {
    for (const std::wstring& name : names_) {
        ::SetEnvironmentVariableW(name.c_str(), nullptr);
    }
}

void ProbeEnvironment::set(const std::wstring& name, const std::wstring& value) {
    // The variable goes into this process's own environment, which every child started afterwards
    // inherits. A probe already running keeps the values it started with. Setting a name again
    // replaces its value and remembers the name once more.
    const std::wstring full = L"TND_PROBE_" + name;
    ::SetEnvironmentVariableW(full.c_str(), value.c_str());
    names_.push_back(full);
}

void ProbeEnvironment::set(std::initializer_list<std::pair<std::wstring, std::wstring>> values) {
    for (const auto& [name, value] : values) {
        set(name, value);
    }
}

// With several lines under one key, multimap::find may return any one of them. A missing key and a
// key with an empty value both give an empty string.
std::string ProbeRecord::value(const std::string& key) const {
    const auto found = lines.find(key);
    return found == lines.end() ? std::string() : found->second;
}

// equal_range yields equal keys in the order they were inserted, so the values come back in the
// order the probe wrote them. For example, "argument" lines come back in argument order.
std::vector<std::string> ProbeRecord::values(const std::string& key) const {
    std::vector<std::string> result;
    const auto [first, last] = lines.equal_range(key);
    for (auto line = first; line != last; ++line) {
        result.push_back(line->second);
    }
    return result;
}

// Only the file's existence is awaited. The probe writes beside the target and renames, so a file
// that exists is already whole. Lines without '=' are dropped, and only the first '=' splits. For
// example, "folder=C:\a=b" gives key "folder" and value "C:\a=b".
std::optional<ProbeRecord> waitForRecord(const std::string& file, automation::Milliseconds limit) {
    if (!automation::waitUntil([&] { return testing_support::fileExists(file); }, limit)) {
        return std::nullopt;
    }
    ProbeRecord record;
    std::istringstream text(testing_support::readFile(file));
    for (std::string line; std::getline(text, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            record.lines.emplace(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return record;
}

std::string expectedBytes(const std::wstring& path, size_t size) {
    // The bytes are the wide string's memory as it is, UTF-16 on Windows, including the
    // terminator. For example, L"C:\\a" has 4 characters plus the zero, which makes 10 bytes. With
    // size 16, six zero bytes follow. With size 0 or any size below 10, nothing is added and
    // nothing is cut.
    std::string bytes(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
    if (bytes.size() < size) {
        bytes.resize(size, '\0');
    }
    return hexBytes(bytes);
}

BOOL WatchedSystem::CreateProcessA(LPCSTR application, LPSTR commandLine,
                                   LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                   LPPROCESS_INFORMATION processInformation) {
    // The command line is noted before the call goes through, so a start that fails still counts.
    // A null command line is noted as an empty string.
    starts.emplace_back(commandLine != nullptr ? commandLine : "");
    return Win32System::CreateProcessA(application, commandLine, processAttributes, threadAttributes,
                                       inheritHandles, flags, environment, currentDirectory, startupInfo,
                                       processInformation);
}

DWORD WatchedSystem::WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // Each wait is noted with the time-out the caller asked for, whatever the wait then returns.
    waits.push_back(milliseconds);
    return Win32System::WaitForSingleObject(handle, milliseconds);
}

namespace {

platform::ScopedHandle openProbe(const ProbeRecord& record) {
    // A missing or unreadable "pid" parses to 0, and no process is opened then, so the handle
    // stays empty. The rights asked for cover ending the process, waiting on it and querying it.
    const DWORD id = static_cast<DWORD>(std::strtoul(record.value("pid").c_str(), nullptr, 10));
    return platform::ScopedHandle(
        id == 0 ? nullptr
                : ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id));
}

} // namespace

void endProbe(const ProbeRecord& record) {
    const platform::ScopedHandle process = openProbe(record);
    // A zero-length wait that times out means the process still runs. Only such a probe is
    // terminated, and then it is waited for up to 10 s so that it is gone before the next case.
    if (process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), 10000);
    }
}

bool probeRunning(const ProbeRecord& record) {
    const platform::ScopedHandle process = openProbe(record);
    // A probe that cannot be opened counts as not running.
    return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

} // namespace drivercore_tests
