// The plug-in's error log: one record per failed system call, appended to "c:/tmp/log".
#include "driverui/error_log.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/scoped.h"

namespace lumo_internal {
namespace {

constexpr const char* kLogPath = "c:/tmp/log";

// English whatever the system language: the log is read by support staff, not by the user.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* fileNameOf(const char* path) {
    const std::string_view whole(path);
    const size_t slash = whole.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path + slash + 1;
}

} // namespace

void logError(const char* sourceFile, unsigned line, const char* message, DWORD errorCode) {
    // Text mode: every line feed reaches the file as CR LF. The folder is never created.
    platform::ScopedCrtFile file(std::fopen(kLogPath, "a"));
    if (!file) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_s(&local, &now) != 0) {
        local = std::tm{};
    }
    std::fprintf(file.get(), "\nERROR: file: %s; line: %u; ", sourceFile, line);
    std::fprintf(file.get(), "time: %s %s %02u %02u:%02u:%02u %u;\n", kWeekdays[local.tm_wday % 7],
                 kMonths[local.tm_mon % 12], unsigned(local.tm_mday), unsigned(local.tm_hour),
                 unsigned(local.tm_min), unsigned(local.tm_sec), unsigned(local.tm_year + 1900));
    std::fprintf(file.get(), "message: %s\nerrcode: %i\n\n", message, int(errorCode));
}

void logFailure(const char* message, DWORD errorCode, std::source_location where) {
    logError(fileNameOf(where.file_name()), unsigned(where.line()), message, errorCode);
    ::SetLastError(errorCode);
}

} // namespace lumo_internal
