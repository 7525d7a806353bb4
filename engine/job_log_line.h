// The job log's daily file name and the text of one line, both from one local time reading.
#pragma once

#include <ctime>
#include <string>

#include "engine/job_log.h"

namespace engine {

// "<folder>\YYYYMMDD.log"
[[nodiscard]] std::string jobLogFileName(const std::string& logFolder, const std::tm& localTime);

// `YYYY/MM/DD hh:mm:ss "document", "printer", pages, "OK"` and a line feed (the fields as they are,
// quotes inside them unescaped).
[[nodiscard]] std::string jobLogLine(const std::tm& localTime, const std::string& document,
                                     const std::string& printer, int pageCount, LogStatus status);

} // namespace engine
