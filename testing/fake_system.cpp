// A system double: the real system, except for recorded sleeps, a settable clock and locale name.
#include "testing/fake_system.h"

namespace testing_support {

void FakeSystem::Sleep(DWORD milliseconds) {
    sleeps.push_back(milliseconds);
    if (reallySleep) {
        Win32System::Sleep(milliseconds);
    }
}

std::tm FakeSystem::localTime() {
    return clock ? *clock : Win32System::localTime();
}

std::string FakeSystem::setlocale(int category, const char* locale) {
    if (localeName) {
        return locale == nullptr ? *localeName : std::string(*localeName);
    }
    return Win32System::setlocale(category, locale);
}

std::tm makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    return time;
}

} // namespace testing_support
