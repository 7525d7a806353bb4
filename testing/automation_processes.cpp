// Finding other programs' processes: by the process that started them, or by their program's name.
#include <windows.h>
#include <tlhelp32.h>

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

} // namespace

std::vector<DWORD> childProcesses(DWORD parent) {
    return processesWhere([parent](const PROCESSENTRY32W& entry) {
        return entry.th32ParentProcessID == parent && entry.th32ProcessID != parent;
    });
}

std::vector<DWORD> processesNamed(const std::wstring& programName) {
    return processesWhere([&programName](const PROCESSENTRY32W& entry) {
        return ::lstrcmpiW(entry.szExeFile, programName.c_str()) == 0;
    });
}

} // namespace automation
