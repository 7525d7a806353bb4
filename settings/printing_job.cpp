// The mark of a job that an engine run prints: the settings window leaves such a job alone.
#include "settings/printing_job.h"

#include <windows.h>

#include "platform/text.h"

namespace settings {

namespace {

// One name per spool file: the spool folder is one folder, whose names compare without letter case.
std::wstring markName(std::wstring_view jobFileName) {
    std::wstring name(jobFileName);
    ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return L"Tnd3Printing " + name;
}

} // namespace

platform::ScopedHandle markJobPrinting(const std::string& jobFile) {
    const std::string fileName = jobFile.substr(jobFile.find_last_of("\\/") + 1);
    return platform::ScopedHandle(
        ::CreateEventW(nullptr, TRUE, FALSE, markName(platform::widen(fileName)).c_str()));
}

bool jobIsPrinting(std::wstring_view jobFileName) {
    const platform::ScopedHandle mark(::OpenEventW(SYNCHRONIZE, FALSE, markName(jobFileName).c_str()));
    return mark.valid();
}

} // namespace settings
