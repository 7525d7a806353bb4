// Waiting jobs, interactive mode and closing: the window's side of the hand-off with the print engine,
// and the removal of old working files at the window's start.
#include "window/main_dialog.h"

#include <array>
#include <cstdio>

#include "platform/message_box.h"
#include "platform/owned_mutex.h"
#include "platform/text.h"
#include "settings/hand_off.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "window/placement.h"
#include "window/resource.h"
#include "window/spool_folder.h"

namespace window {

namespace {

constexpr platform::Bilingual kJobCountFormat{"印刷ジョブ %d", "Print Job(s) %d"};
constexpr platform::Bilingual kPrintText{"印刷(&P)", "&Print"};
constexpr platform::Bilingual kPrintingText{"印刷開始...", "Printing..."};
constexpr platform::Bilingual kNoPrintJob{
    "印刷ジョブがありません。\nアプリケーションから \"Tandora\" に印刷してください。",
    "No print job.\nPrint to \"Tandora\" printer from an application."};
constexpr platform::Bilingual kPrintRemainingJobs{
    "保留中の印刷ジョブがあります。印刷しますか？\n「はい」で全てのジョブが印刷されます。\n「いいえ」でジョブ"
    "は全てキャンセルされます。",
    "Print job remained. Print it ? \n'No' will cancel the job."};
constexpr platform::Bilingual kDeleteJobsAndExit{"保留中の印刷ジョブを削除して終了します。",
                                                 "You have Print Job. Is it OK to delete and exit ?"};

// The spool deletion's messages exist in English only and name the usual installation folder.
constexpr char kSpoolErrorCaption[] = "Tandi.exe";
constexpr char kCannotDeletePages[] = "Cannot delete EMF files in C:\\Program Files\\Tandora\\Output.";
constexpr char kCannotDeletePdf[] = "Cannot delete .pdf files  C:\\Program Files\\Tandora\\Output.";
constexpr char kCannotDeleteJobs[] = "Cannot delete .ini files  C:\\Program Files\\Tandora\\Output.";

constexpr char kNoProgramPath[] = "GetModuleFileName に失敗しました。";
constexpr platform::Bilingual kNoSpoolFolder{
    "フォルダ : C:\\Program Files\\Tandora\\Outputが見つかりません。",
    "Can not find folder: C:\\Program Files\\Tandora\\Output."};
constexpr platform::Bilingual kOldFileBefore{"古い作業ファイル ", "Old working file:  "};
constexpr platform::Bilingual kOldFileAfter{" が残っていますので削除します。", " Will be deleted."};

// How long closing waits for an engine run that holds the hand-over mutex: an instant normally.
constexpr DWORD kClaimWait = 2000;

// The longest path the system gives for a module.
constexpr size_t kLongestPath = 32768;

const char* spoolErrorText(SpoolFileKind kind) {
    switch (kind) {
    case SpoolFileKind::Pages:
        return kCannotDeletePages;
    case SpoolFileKind::Pdf:
        return kCannotDeletePdf;
    case SpoolFileKind::JobDescription:
        break;
    }
    return kCannotDeleteJobs;
}

// The program's own path, however long; nothing when the system cannot give it.
std::optional<std::wstring> programPath(platform::System& system) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            system.GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() >= kLongestPath) {
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

void CTndMain_UIDlg::mapPendingJobs() {
    messageMap().onMessage(settings::WM_JOBCOUNT, [this](WPARAM, LPARAM) { return OnJobCount(); });
    messageMap().onCommand(IDC_PRINT, BN_CLICKED, [this] { OnPrint(); });
    messageMap().onCommand(IDC_INTERACTIVE, BN_CLICKED, [this] { OnInteractive(); });
}

// Handles the messages that reach the window while it waits for the hand-over mutex, as its own
// message loop would, except the input held back meanwhile.
void CTndMain_UIDlg::runPendingMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop that waits for this belongs to the caller: pass it on and stop waiting.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            handOver_.giveUp();
            return;
        }
        if (heldBackWhileWaiting(message)) {
            continue;
        }
        if (GetSafeHwnd() == nullptr || !::IsDialogMessageW(GetSafeHwnd(), &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

// While the window waits for the hand-over mutex (before its settings are loaded, or while a job it let
// through takes the mutex), a key or a click on a control would act on a state about to change: Enter
// would store the slots before they are filled, a click on Interactive would switch the mode half-way
// through a Print. The controls take no keys or clicks then; Escape still closes the window, and the
// caption, the system keys (Alt+F4) and the menu bar stay with the system (acceptsCommand lets only
// the closing commands through).
bool CTndMain_UIDlg::heldBackWhileWaiting(const MSG& message) {
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
        return true;
    }
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        return message.wParam != VK_ESCAPE;
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSCHAR: // Alt and a control's mnemonic
    case WM_SYSDEADCHAR:
    case WM_UNICHAR:
        return true;
    default:
        return false;
    }
}

bool CTndMain_UIDlg::acceptsCommand(UINT id, UINT code) const {
    if (!handOver_.waiting()) {
        return true;
    }
    return (id == IDCANCEL && code == BN_CLICKED) || (id == ID_FILE_CLOSE && code == 0);
}

std::optional<std::wstring> CTndMain_UIDlg::spoolFolder() const {
    const std::string installation = settings::installationDirectory(services_.installationKey.c_str());
    // Without an installation directory "\Output" would name a folder at the root of the current drive.
    if (installation.empty()) {
        return std::nullopt;
    }
    return platform::widen(settings::spoolFolder(installation));
}

void CTndMain_UIDlg::countWaitingJobs() {
    const auto folder = spoolFolder();
    jobCount_ = folder ? window::countWaitingJobs(*folder) : 0;
}

void CTndMain_UIDlg::showJobCount() {
    const std::string format(sourceText(kJobCountFormat));
    std::array<char, 64> label{};
    std::snprintf(label.data(), label.size(), format.c_str(), jobCount_);
    m_JobCount.setTextUtf8(label.data());
}

void CTndMain_UIDlg::takeHandOver() {
    if (handOver_.take() != HandOverMutex::Taken::Failed) {
        return;
    }
    const DWORD error = ::GetLastError();
    showBox(nullptr,
            platform::systemErrorText(services_.system, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)),
            MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
}

void CTndMain_UIDlg::startInteractiveMode() {
    interactiveOn_ = settings::readInteractive(settingsFile_) != 0;
    m_Interactive.SetCheck(interactiveOn_ ? BST_CHECKED : BST_UNCHECKED);
    m_Print.EnableWindow(interactiveOn_);
    if (interactiveOn_) {
        takeHandOver();
        followInteractiveBox();
    }
}

framework::MessageResult CTndMain_UIDlg::OnJobCount() {
    countWaitingJobs();
    showJobCount();
    m_Print.setTextUtf8(sourceText(kPrintText));
    return 1;
}

void CTndMain_UIDlg::OnPrint() {
    if (jobCount_ == 0) {
        showBox(GetSafeHwnd(), text(kNoPrintJob), MB_ICONINFORMATION, platform::kJapaneseButtons);
        return;
    }
    letWaitingJobThrough();
    followInteractiveBox();
}

// "Cancel" is written before the mutex is given up: the engine reads it right after its wait. The
// engine then holds the mutex only for an instant, so taking it back lets exactly one job through.
void CTndMain_UIDlg::letWaitingJobThrough() {
    m_Print.setTextUtf8(sourceText(kPrintingText));
    (void)settings::writeString(settingsFile_, settings::section::kPrintJob, settings::key::kCancel,
                                settings::kOff);
    handOver_.giveUp();
    if (m_Interactive.isChecked()) {
        takeHandOver();
    }
}

void CTndMain_UIDlg::OnInteractive() {
    const bool interactive = m_Interactive.isChecked();
    if (jobCount_ > 0) {
        const int answer =
            showBox(GetSafeHwnd(), text(kPrintRemainingJobs),
                    MB_YESNO | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, platform::kJapaneseButtons);
        if (answer == IDYES) {
            (void)settings::writeString(settingsFile_, settings::section::kInteractiveMode,
                                        settings::key::kEnable, settings::kOff);
            letWaitingJobThrough();
            --jobCount_;
        } else {
            (void)settings::writeString(settingsFile_, settings::section::kPrintJob, settings::key::kCancel,
                                        settings::kOn);
            handOver_.giveUp();
            jobCount_ = 0;
            showJobCount();
        }
    }
    if (interactive) {
        takeHandOver();
    } else {
        handOver_.giveUp();
        jobCount_ = 0;
        showJobCount();
    }
    (void)settings::writeString(settingsFile_, settings::section::kInteractiveMode, settings::key::kEnable,
                                interactive ? settings::kOn : settings::kOff);
    interactiveOn_ = interactive;
    m_Print.EnableWindow(interactive);
    followInteractiveBox();
}

// The box is read again after a wait for the hand-over mutex: a change that reached it meanwhile (its
// click was not handled then) is handled now, so that the box, the setting and the mutex agree.
void CTndMain_UIDlg::followInteractiveBox() {
    if (!endedWith() && m_Interactive.isChecked() != interactiveOn_) {
        OnInteractive();
    }
}

// Escape runs this directly; the close box and File Close store the current group first.
void CTndMain_UIDlg::OnCancel() {
    const bool discarding = jobCount_ > 0;
    if (discarding) {
        showBox(GetSafeHwnd(), text(kDeleteJobsAndExit), MB_OK | MB_TASKMODAL | MB_TOPMOST,
                platform::kJapaneseButtons);
        // A run just let through holds the hand-over mutex until it has claimed its job (and so keeps it
        // from this deletion); a holder that keeps it longer is emptying the spool folder itself.
        const platform::OwnedMutex settled =
            platform::OwnedMutex::takeWithin(services_.system, settings::kHandOverMutexName, kClaimWait);
        deleteWaitingJobs();
    }
    // "1" tells the engine run waiting at the hand-over that its job is gone. With no job waiting a "1"
    // would stay behind, and a later run that misses the hand-over (a window slow to start) would discard
    // a job that the user never saw.
    (void)settings::writeString(settingsFile_, settings::section::kPrintJob, settings::key::kCancel,
                                discarding ? settings::kOn : settings::kOff);
    handOver_.giveUp();
    savePlacement();
    EndDialog(IDCANCEL);
}

void CTndMain_UIDlg::deleteWaitingJobs() {
    const auto folder = spoolFolder();
    if (!folder) {
        return;
    }
    if (const auto failed = deleteSpoolFiles(*folder)) {
        platform::messageBox(services_.ui, nullptr, spoolErrorText(*failed), kSpoolErrorCaption,
                             MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
    }
}

void CTndMain_UIDlg::savePlacement() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(GetSafeHwnd(), &placement)) {
        return;
    }
    if (const auto file = placementFile()) {
        (void)settings::writeString(*file, settings::section::kSettings, settings::key::kWindowPlacement,
                                    formatPlacement(placement));
    }
}

// Page files of jobs that never printed (an engine that was ended, a lost hand-off) would otherwise
// pile up in the spool folder; the user decides for each file.
void CTndMain_UIDlg::RemoveOldWorkingFiles() {
    const auto program = programPath(services_.system);
    if (!program) {
        showBox(nullptr, platform::ansi(kNoProgramPath), MB_ICONERROR, platform::kJapaneseButtons);
        return;
    }
    const auto oldFiles = oldWorkingFiles(spoolFolderBesideProgram(*program), services_.system.localTime());
    if (!oldFiles) {
        showBox(nullptr, text(kNoSpoolFolder), MB_OK, platform::kJapaneseButtons);
        return;
    }
    for (const auto& file : *oldFiles) {
        const std::string question = text(kOldFileBefore) + platform::narrow(file) + text(kOldFileAfter);
        if (showBox(nullptr, question, MB_OKCANCEL | MB_ICONEXCLAMATION, platform::kJapaneseButtons) !=
            IDCANCEL) {
            (void)::DeleteFileW(longPathForm(file).c_str());
        }
    }
}

} // namespace window
