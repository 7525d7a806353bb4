// Puts the error log's folder "c:\tmp" into the state a test needs and restores what was there.
#include "driverui/tests/log_folder.h"

#include <windows.h>

#include "testing/temp_folder.h"

namespace driverui_tests {
namespace {

constexpr const char* kFolder = "c:\\tmp";
constexpr const char* kSaved = "c:\\tmp.tnd-saved";
constexpr const char* kLog = "c:\\tmp\\log";

} // namespace

LogFolder::LogFolder(State state) {
    testing_support::removeTree(kSaved);
    ::MoveFileA(kFolder, kSaved);
    if (state == State::Present) {
        ::CreateDirectoryA(kFolder, nullptr);
    }
}

LogFolder::~LogFolder() {
    testing_support::removeTree(kFolder);
    ::MoveFileA(kSaved, kFolder);
}

std::string LogFolder::logText() const {
    return testing_support::readFile(kLog);
}

bool LogFolder::logExists() const {
    return testing_support::fileExists(kLog);
}

} // namespace driverui_tests
