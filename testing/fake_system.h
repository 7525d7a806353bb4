// A system double: the real system, except that sleeps are recorded (and skipped), the clock and the
// locale name can be set by the test, and mutex and process calls can be watched.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace testing_support {

class FakeSystem : public platform::win32::Win32System {
public:
    std::vector<DWORD> sleeps;             // every Sleep asked for, in order
    bool reallySleep = false;              // forward Sleep to the real one
    std::optional<std::tm> clock;          // what localTime() returns; the real clock when empty
    std::optional<std::string> localeName; // what setlocale(..., nullptr) reports; the real one when empty

    void Sleep(DWORD milliseconds) override;
    std::tm localTime() override;
    std::string setlocale(int category, const char* locale) override;
};

// A local time of the given calendar date and time.
[[nodiscard]] std::tm makeLocalTime(int year, int month, int day, int hour, int minute, int second);

} // namespace testing_support
