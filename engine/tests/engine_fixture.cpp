// A fixture for the engine's steps: the seam doubles in a fresh folder tree, and the job log's files.
#include "engine_fixture.h"

#include "settings/profile.h"
#include "settings/settings_keys.h"
#include "testing/temp_folder.h"

namespace engine_test {

// Makes the settings folder before any test step runs, so that switchLog and setSetting always
// have a folder to write their files into.
EngineFixture::EngineFixture() {
    testing_support::createFolders(settingsFolder());
}

// A failed ASSERT_TRUE here returns only from this helper. The calling test goes on, but it is
// still marked as failed.
void EngineFixture::switchLog(bool on) {
    ASSERT_TRUE(settings::writeString(placementFile(), settings::section::kLogFile, settings::key::kEnable,
                                      on ? settings::kOn : settings::kOff));
}

void EngineFixture::setSetting(const char* section, const char* key, const std::string& value) {
    ASSERT_TRUE(settings::writeString(settingsFile(), section, key, value));
}

std::string EngineFixture::logFolder() const {
    return commonAppData() + "\\Tandora\\Log";
}

std::string EngineFixture::logFile(const std::string& day) const {
    return logFolder() + "\\" + day + ".log";
}

std::vector<std::string> EngineFixture::logLines(const std::string& day) const {
    return fileLines(logFile(day));
}

// Splits only at the two-byte CRLF. For example, "a\r\nb" gives {"a", "b"} and "a\r\n" gives
// {"a"}, because the loop stops once start reaches the size. An empty file gives no lines, and a
// lone LF stays inside its line.
std::vector<std::string> fileLines(const std::string& path) {
    const std::string content = testing_support::readFile(path);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        // Steps past both bytes of the separator, so the next line starts after the LF.
        start = end + 2;
    }
    return lines;
}

} // namespace engine_test
