// The job log's daily file name and the text of one line, both from one local time reading.
#include "engine/job_log_line.h"

#include <array>
#include <cstdio>

namespace engine {

// tm_year counts from 1900 and tm_mon from zero, so both are shifted before formatting: tm_year
// 124, tm_mon 0, tm_mday 5 give "<folder>\20240105.log". The 16-byte buffer holds the eight digits
// with room to spare.
std::string jobLogFileName(const std::string& logFolder, const std::tm& localTime) {
    std::array<char, 16> day{};
    std::snprintf(day.data(), day.size(), "%4d%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                  localTime.tm_mday);
    return logFolder + "\\" + day.data() + ".log";
}

// The status gives "OK" for LogStatus::Ok and "NG" for any other value, and the line ends with a
// lone "\n".
std::string jobLogLine(const std::tm& localTime, const std::string& document, const std::string& printer,
                       int pageCount, LogStatus status) {
    std::array<char, 32> timestamp{};
    // The 32 bytes hold the 19 characters of "YYYY/MM/DD hh:mm:ss"; an out-of-range field is cut
    // off by snprintf rather than overflowing.
    std::snprintf(timestamp.data(), timestamp.size(), "%4d/%02d/%02d %02d:%02d:%02d",
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour,
                  localTime.tm_min, localTime.tm_sec);
    return std::string(timestamp.data()) + " \"" + document + "\", \"" + printer + "\", " +
           std::to_string(pageCount) + ", \"" + (status == LogStatus::Ok ? "OK" : "NG") + "\"\n";
}

} // namespace engine
