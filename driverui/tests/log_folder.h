// Puts the error log's folder "c:\tmp" into the state a test needs and restores what was there.
#pragma once

#include <string>

namespace driverui_tests {

class LogFolder {
public:
    enum class State { Missing, Present };
    explicit LogFolder(State state);
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;
    ~LogFolder();

    // The log file's bytes; empty when there is none.
    [[nodiscard]] std::string logText() const;
    [[nodiscard]] bool logExists() const;
};

} // namespace driverui_tests
