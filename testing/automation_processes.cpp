// Finding other programs' processes: by the process that started them, or by their program's name.
#include <windows.h>
#include <tlhelp32.h>

#include <optional>

#include "platform/scoped.h"
#include "testing/automation.h"

namespace automation {

namespace {

// Every process of the snapshot that the predicate accepts.
template <typename Predicate>
std::vector<DWORD> processesWhere(Predicate accept) {
    std::vector<DWORD> found;
    platform::ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) {
        return found;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (accept(entry)) {
            found.push_back(entry.th32ProcessID);
        }
    }
    return found;
}

std::optional<ULONGLONG> creationTime(HANDLE process) {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return std::nullopt;
    }
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

} // namespace

std::vector<DWORD> childProcesses(HANDLE parent) {
    const DWORD parentId = ::GetProcessId(parent);
    const auto parentStart = creationTime(parent);
    if (parentId == 0 || !parentStart) {
        return {};
    }
    return processesWhere([&](const PROCESSENTRY32W& entry) {
        if (entry.th32ParentProcessID != parentId || entry.th32ProcessID == parentId) {
            return false;
        }
        // Process ids are used again soon after a process ends: a process whose starter ended long ago
        // names an id that a newer process may have now. Only one created after the parent is its child.
        const platform::ScopedHandle child(
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        const auto childStart = child ? creationTime(child.get()) : std::nullopt;
        return childStart && *childStart >= *parentStart;
    });
}

std::vector<DWORD> processesNamed(const std::wstring& programName) {
    return processesWhere([&programName](const PROCESSENTRY32W& entry) {
        return ::lstrcmpiW(entry.szExeFile, programName.c_str()) == 0;
    });
}

} // namespace automation
