// Waiting jobs, interactive mode and closing: the window's side of the hand-off with the print engine.
#include "window/main_dialog.h"

#include <array>
#include <cstdio>

#include "platform/message_box.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "window/placement.h"
#include "window/spool_folder.h"

namespace window {

namespace {
constexpr platform::Bilingual kJobCountFormat{"印刷ジョブ %d", "Print Job(s) %d"};
} // namespace

void CTndMain_UIDlg::mapPendingJobs() {}

void CTndMain_UIDlg::RemoveOldWorkingFiles() {}

void CTndMain_UIDlg::countWaitingJobs() {
    jobCount_ = window::countWaitingJobs(
        settings::spoolFolder(settings::installationDirectory(services_.installationKey.c_str())));
}

void CTndMain_UIDlg::showJobCount() {
    const std::string format(language_ == platform::Language::Japanese ? kJobCountFormat.japanese
                                                                       : kJobCountFormat.english);
    std::array<char, 64> label{};
    std::snprintf(label.data(), label.size(), format.c_str(), jobCount_);
    m_JobCount.setTextUtf8(label.data());
}

void CTndMain_UIDlg::startInteractiveMode() {
    const bool interactive = settings::readInteractive(settingsFile_) != 0;
    m_Interactive.SetCheck(interactive ? BST_CHECKED : BST_UNCHECKED);
    m_Print.EnableWindow(interactive);
    if (!interactive || handOver_.take()) {
        return;
    }
    const DWORD error = ::GetLastError();
    showBox(nullptr,
            platform::systemErrorText(services_.system, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)),
            MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
}

void CTndMain_UIDlg::OnCancel() {
    (void)settings::writeString(settingsFile_, settings::section::kPrintJob, settings::key::kCancel,
                                settings::kOn);
    handOver_.giveUp();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(GetSafeHwnd(), &placement)) {
        if (const auto placementFile = settings::settingsFolderFile(
                {services_.shell, services_.ui, language_, settings::Program::Window},
                settings::kPlacementFileName)) {
            (void)settings::writeString(*placementFile, settings::section::kSettings,
                                        settings::key::kWindowPlacement, formatPlacement(placement));
        }
    }
    EndDialog(IDCANCEL);
}

} // namespace window
