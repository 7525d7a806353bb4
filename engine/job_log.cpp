// The daily job log: one line per printer and per delivered PDF, when the log is switched on.
#include "engine/job_log.h"

#include <windows.h>
#include <shlobj.h>

#include <array>
#include <cstdio>
#include <optional>

#include "engine/job_log_line.h"
#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/profile.h"

namespace engine {

namespace {

// The log's failures exist in Japanese only; they never stop printing or delivery.
void showLogFailure(EngineContext& context, std::string_view text) {
    platform::messageBox(context.ui, nullptr, platform::ansi(text), "Tandora.exe", MB_ICONERROR,
                         platform::kJapaneseButtons);
}

bool createFolder(const std::string& path) {
    return ::CreateDirectoryA(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// <all users' application data>\Tandora\Log, both folders created when missing.
std::optional<std::string> logFolder(EngineContext& context) {
    std::array<char, MAX_PATH> commonAppData{};
    // Without the all-users folder "\Tandora" would be made at the root of the current drive.
    std::string tandora;
    if (context.shell.SHGetSpecialFolderPathA(nullptr, commonAppData.data(), CSIDL_COMMON_APPDATA, FALSE)) {
        tandora = std::string(commonAppData.data()) + "\\" + settings::kFolderName;
    }
    if (tandora.empty() || !createFolder(tandora)) {
        showLogFailure(context, "Tandora フォルダーを作成できません。");
        return std::nullopt;
    }
    std::string log = tandora + "\\" + settings::kLogFolderName;
    if (!createFolder(log)) {
        showLogFailure(context, "Tandora\\Log フォルダーを作成できません。");
        return std::nullopt;
    }
    return log;
}

} // namespace

bool writeJobLog(EngineContext& context, const std::string& document, const std::string& printer,
                 int pageCount, LogStatus status) {
    // One reading, so that a line written at midnight lies in the file of its own date.
    const std::tm now = context.system.localTime();
    const auto placementFile = settings::settingsFolderFile(context.lookup(), settings::kPlacementFileName);
    if (!placementFile) {
        return false;
    }
    if (settings::readInt(*placementFile, settings::section::kLogFile, settings::key::kEnable,
                          settings::engine_default::kLog) == 0) {
        return true;
    }
    const auto folder = logFolder(context);
    if (!folder) {
        return false;
    }
    const std::string fileName = jobLogFileName(*folder, now);
    const std::string line = jobLogLine(now, document, printer, pageCount, status);

    // Text mode: every line ends with a carriage return and a line feed on disk.
    platform::ScopedCrtFile file(std::fopen(fileName.c_str(), "at"));
    if (!file) {
        showLogFailure(context, "Log ファイルをオープンできません。");
        return false;
    }
    if (std::fwrite(line.data(), 1, line.size(), file.get()) < line.size()) {
        showLogFailure(context, "Log ファイルに書き込みができません。");
        return false;
    }
    if (std::fclose(file.release()) != 0) {
        showLogFailure(context, "Log ファイルをクローズできません。");
        return false;
    }
    return true;
}

} // namespace engine
