// The installed product in use: installation per suite, the user's files, the job log.
#include "product_in_use.h"

#include <windows.h>
#include <shlobj.h>

#include <array>
#include <cstdio>
#include <regex>

#include "platform/text.h"
#include "testing/installation.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace e2e {

namespace {

// The user's settings file, which writeSettings replaces whole for each job set up by the tests.
std::string settingsFile() {
    return testing_support::userSettingsFolder() + "\\Tandi.ini";
}

// Holds the job log switch that setJobLog writes, kept apart from the settings file that
// writeSettings replaces.
std::string placementFile() {
    return testing_support::userSettingsFolder() + "\\Place.ini";
}

} // namespace

// Without a build tree nothing is installed and installed_ stays false, so each test's SetUp then
// fails with the hint to use the run script.
void ProductInUse::SetUpTestSuite() {
    if (testing_support::buildTree().empty()) {
        return;
    }
    settings_ = std::make_unique<testing_support::KeptFile>(settingsFile());
    placement_ = std::make_unique<testing_support::KeptFile>(placementFile());
    // Any earlier installation is removed first, so setup always runs on a clean machine.
    testing_support::removeAnyInstallation();
    const auto run = testing_support::runSetup();
    // Installation counts only if setup ended, exited with code 0 and showed no message box.
    installed_ = run.ended && run.exitCode == 0 && run.boxes.empty();
    // Always filled, but only reported by SetUp when installed_ is false.
    installProblem_ = "TandoraSetup.exe /S: exit code " + std::to_string(run.exitCode);
    for (const auto& box : run.boxes) {
        installProblem_.append("\nunexpected message box: ").append(automation::describe(box));
    }
}

void ProductInUse::TearDownTestSuite() {
    // Uninstalls before the kept files are released.
    testing_support::removeAnyInstallation();
    installed_ = false;
    settings_.reset();
    placement_.reset();
}

void ProductInUse::SetUp() {
    ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
    ASSERT_TRUE(installed_) << installProblem_;
}

std::string ProductInUse::installFolder() {
    return testing_support::defaultInstallFolder();
}

std::string ProductInUse::spoolFolder() {
    return installFolder() + "\\Output";
}

void ProductInUse::emptySpoolFolder() {
    for (const auto& name : testing_support::folderEntries(spoolFolder())) {
        ::DeleteFileA((spoolFolder() + "\\" + name).c_str());
    }
}

void ProductInUse::writeSettings(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    testing_support::writeFile(settingsFile(), text);
}

void ProductInUse::setJobLog(bool on) {
    ::WritePrivateProfileStringA("Log File", "Enable", on ? "1" : "0", placementFile().c_str());
}

HWND ProductInUse::startSettingsWindow(automation::Program& window) {
    std::string command = "\"";
    command.append(installFolder()).append("\\Tnd3UI.exe\" /m");
    // Returns null if the program does not start, no window with that title appears within 30
    // seconds, or it is not visible 10 seconds later.
    if (!window.start(command, false, installFolder())) {
        return nullptr;
    }
    HWND dialog = automation::waitForWindow({L"Tandora 3(Setting Window)", L"", window.processId()},
                                            std::chrono::seconds(30));
    if (dialog == nullptr || !automation::waitUntil([&] { return ::IsWindowVisible(dialog) != FALSE; },
                                                    std::chrono::seconds(10))) {
        return nullptr;
    }
    return dialog;
}

JobLogTail::JobLogTail() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    std::array<char, 16> name{};
    // The log is one file per local day, named by the year, month and day digits; the size read
    // now marks where this tail's new lines begin.
    std::snprintf(name.data(), name.size(), "%04d%02d%02d.log", now.wYear, now.wMonth, now.wDay);
    file_ = testing_support::shellFolder(CSIDL_COMMON_APPDATA) + "\\Tandora\\Log\\" + name.data();
    sizeBefore_ = testing_support::readFile(file_).size();
}

std::vector<std::string> JobLogTail::newLines() const {
    const std::string all = testing_support::readFile(file_);
    const std::regex stamped(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d (.*)$)");
    std::vector<std::string> lines;
    // The min keeps start in range if the log was shortened or replaced since construction.
    size_t start = std::min(sizeBefore_, all.size());
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::smatch match;
        // The timestamp is dropped so lines compare as plain text; a line without one is kept with
        // a marker so a mismatch shows it.
        lines.push_back(std::regex_match(line, match, stamped) ? match[1].str() : "(no timestamp) " + line);
        // After a last line without a newline, end equals the size, so start passes it and the
        // loop ends.
        start = end + 1;
    }
    return lines;
}

std::string pdfLogPrinterField() {
    // Narrowed in code page 932, the encoding in which the log holds this field.
    return platform::narrow(L"PDFファイル", 932);
}

} // namespace e2e
