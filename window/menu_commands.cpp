// The menu commands: job log on/off, log folder, paper size tool, Close, help and the version dialog.
#include "window/main_dialog.h"

#include <array>
#include <optional>

#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "window/about_dialogs.h"
#include "window/resource.h"

namespace window {

namespace {

constexpr char kNoMenu[] = "Cannot obtain menu handle.";
constexpr char kEngineCaption[] = "Tandora.exe";
constexpr char kFolderNotMade[] = "Tandora フォルダーを作成できません。";
constexpr char kNoLogFolder[] = "Log フォルダーが見つかりません。";
constexpr char kPaperSizeTool[] = "Quillet.exe";
constexpr platform::Bilingual kPaperSizeToolNotStarted{"用紙サイズツール Quillet.exe を起動できません。",
                                                       "Can not start the paper size tool Quillet.exe."};
constexpr platform::Bilingual kHelpFileName{"Help.pdf", "HelpEn.pdf"};
constexpr platform::Bilingual kHelpNotOpened{"Help.pdfを開けません。", "Can not open HelpEn.pdf"};

// ShellExecute reports success with a value above 32.
bool started(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// A file of the folder's name is no folder: the engine could not write its log there.
bool ensureFolder(const std::string& path) {
    if (!::CreateDirectoryA(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// <all users' application data>\Tandora\Log, both folders made when missing; nothing when either
// cannot be made. Without the all-users folder "\Tandora" would land at the root of the current drive.
std::optional<std::string> makeLogFolder(platform::Shell& shell) {
    std::array<char, MAX_PATH> commonAppData{};
    if (!shell.SHGetSpecialFolderPathA(nullptr, commonAppData.data(), CSIDL_COMMON_APPDATA, FALSE)) {
        return std::nullopt;
    }
    const std::string tandora = std::string(commonAppData.data()) + "\\" + settings::kFolderName;
    const std::string log = tandora + "\\" + settings::kLogFolderName;
    if (!ensureFolder(tandora) || !ensureFolder(log)) {
        return std::nullopt;
    }
    return log;
}

} // namespace

void CTndMain_UIDlg::mapMenuCommands() {
    messageMap().onCommand(ID_LOG_SWITCH, 0, [this] { OnLogSwitch(); });
    messageMap().onCommand(ID_SHOW_LOG_FOLDER, 0, [this] { OnShowLogFolder(); });
    messageMap().onCommand(ID_PAPER_SIZE, 0, [this] { OnPaperSizeTool(); });
    messageMap().onCommand(ID_FILE_CLOSE, 0, [this] { OnFileClose(); });
    messageMap().onCommand(ID_HELP_OPEN, 0, [this] { OnHelpOpen(); });
    messageMap().onCommand(ID_APP_VERSION, 0, [this] { OnAppVersion(); });
}

std::optional<std::string> CTndMain_UIDlg::placementFile() {
    return settings::settingsFolderFile({services_.shell, services_.ui, language_, settings::Program::Window},
                                        settings::kPlacementFileName);
}

void CTndMain_UIDlg::showLogCheckMark() {
    HMENU menu = ::GetMenu(GetSafeHwnd());
    if (menu == nullptr) {
        platform::messageBox(services_.ui, nullptr, kNoMenu, kEngineCaption,
                             MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
        return;
    }
    ::CheckMenuItem(menu, ID_LOG_SWITCH, MF_BYCOMMAND | (logOn_ != 0 ? MF_CHECKED : MF_UNCHECKED));
    ::DrawMenuBar(GetSafeHwnd());
}

void CTndMain_UIDlg::loadLogSwitch() {
    if (const auto placement = placementFile()) {
        logOn_ = settings::readInt(*placement, settings::section::kLogFile, settings::key::kEnable,
                                   settings::window_default::kLog);
    }
    showLogCheckMark();
}

// The engine reads "Enable" for every job; it is written only once the folder the engine will write
// into exists, and "Path" first, so that the log folder command finds the folder of a log that is on.
void CTndMain_UIDlg::OnLogSwitch() {
    logOn_ = logOn_ != 0 ? 0 : 1;
    showLogCheckMark();
    const auto folder = makeLogFolder(services_.shell);
    if (!folder) {
        platform::messageBox(services_.ui, nullptr, platform::ansi(kFolderNotMade), kEngineCaption,
                             MB_ICONERROR, platform::kJapaneseButtons);
        return;
    }
    const auto placement = placementFile();
    if (!placement) {
        return;
    }
    (void)settings::writeString(*placement, settings::section::kLogFile, settings::key::kPath, *folder);
    (void)settings::writeString(*placement, settings::section::kLogFile, settings::key::kEnable,
                                logOn_ != 0 ? settings::kOn : settings::kOff);
}

void CTndMain_UIDlg::OnShowLogFolder() {
    const auto placement = placementFile();
    if (!placement) {
        return;
    }
    const std::string folder = settings::readString(*placement, settings::section::kLogFile,
                                                    settings::key::kPath, "", settings::kPathLimit);
    if (folder.empty()) {
        platform::messageBox(services_.ui, nullptr, platform::ansi(kNoLogFolder), kEngineCaption,
                             MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
        return;
    }
    (void)services_.shell.ShellExecuteA(GetSafeHwnd(), "explore", folder.c_str(), nullptr, nullptr,
                                        SW_SHOWNORMAL);
}

// The bare name lets the system's search decide which program runs (the installation registers it).
void CTndMain_UIDlg::OnPaperSizeTool() {
    if (!started(services_.shell.ShellExecuteA(GetSafeHwnd(), "open", kPaperSizeTool, nullptr, nullptr,
                                               SW_SHOWNORMAL))) {
        showBox(nullptr, text(kPaperSizeToolNotStarted), MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST,
                platform::kEnglishButtons);
    }
}

// The working files go into the current group before the window's own closing; a window closed while
// its start-up still waited for the hand-over mutex has not loaded them and has no current group yet.
void CTndMain_UIDlg::OnFileClose() {
    if (settingsLoaded_) {
        (void)StoreCurrentGroup();
    }
    OnCancel();
}

// The help file lies beside the program, wherever the current folder is.
void CTndMain_UIDlg::OnHelpOpen() {
    std::array<char, MAX_PATH> program{};
    const DWORD length = services_.system.GetModuleFileNameA(nullptr, program.data(), DWORD(program.size()));
    const std::string programPath(program.data(), length < program.size() ? length : 0);
    const size_t folderEnd = programPath.find_last_of('\\');
    // A program path cut short by the buffer names no real folder: that is reported like a missing file.
    HINSTANCE result = nullptr;
    if (folderEnd != std::string::npos) {
        const std::string helpFile = programPath.substr(0, folderEnd + 1) + text(kHelpFileName);
        result = services_.shell.ShellExecuteA(GetSafeHwnd(), nullptr, helpFile.c_str(), nullptr, nullptr,
                                               SW_SHOWNORMAL);
    }
    if (!started(result)) {
        showBox(GetSafeHwnd(), text(kHelpNotOpened), MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST,
                platform::kEnglishButtons);
    }
}

void CTndMain_UIDlg::OnAppVersion() {
    CAboutBox about(language_, GetSafeHwnd());
    (void)about.DoModal();
}

} // namespace window
