// The PDF options of the main window: output on or off, the folder, and the naming rules.
#include "window/main_dialog.h"

#include <array>

#include "platform/com_initialisation.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "window/pdf_details_dialog.h"
#include "window/pdf_naming.h"
#include "window/resource.h"

namespace window {

namespace {
// Both texts exist in Japanese only and are shown as they are in either language.
constexpr char kBrowseTitle[] = "作成したPDFファイルを保存するフォルダーを選択します。";
constexpr char kCannotSwitchOff[] = "有効なプリンターが 0 の場合は無効にできません。";
} // namespace

void CTndMain_UIDlg::mapPdfOptions() {
    messageMap().onCommand(IDC_PDF_ON, BN_CLICKED, [this] { OnPdfSwitch(); });
    messageMap().onCommand(IDC_PDF_BROWSE, BN_CLICKED, [this] { OnPdfBrowse(); });
    messageMap().onCommand(IDC_PDF_OPEN, BN_CLICKED, [this] { OnPdfOpen(); });
    messageMap().onCommand(IDC_PDF_DETAILS, BN_CLICKED, [this] { OnPdfDetails(); });
}

void CTndMain_UIDlg::startPdfOptions() {
    loadPdfSwitchAndFolder();
    using namespace settings;
    writeNamingPair(settingsFile_, readInt(settingsFile_, section::kPdfFile, key::kSameName,
                                           window_default::kSameName) != 0);
    writeCollisionPair(settingsFile_, readInt(settingsFile_, section::kPdfFile, key::kOverwrite,
                                              window_default::kOverwrite) != 0);
}

// Also what a change of print group reloads from the restored settings file.
void CTndMain_UIDlg::loadPdfSwitchAndFolder() {
    pdfOn_ = settings::readPdfSwitch(settingsFile_, settings::Program::Window);
    m_PdfOn.SetCheck(pdfOn_ != 0 ? BST_CHECKED : BST_UNCHECKED);
    enablePdfControls(pdfOn_ != 0);
    pdfFolder_ = settings::readString(settingsFile_, settings::section::kPdfFile, settings::key::kFolder, "",
                                      settings::kPathLimit);
    UpdateData(false);
}

void CTndMain_UIDlg::enablePdfControls(bool enabled) {
    for (const framework::Control* control : std::initializer_list<const framework::Control*>{
             &m_PdfFolder, &m_PdfBrowse, &m_PdfOpen, &m_PdfDetails}) {
        control->EnableWindow(enabled);
    }
}

// The check box has already changed its state when this runs.
void CTndMain_UIDlg::OnPdfSwitch() {
    // A PDF without a folder has nowhere to go: the user is asked for one first, whichever way the box
    // went.
    if (settings::readString(settingsFile_, settings::section::kPdfFile, settings::key::kFolder, "",
                             settings::kPathLimit)
            .empty()) {
        OnPdfBrowse();
    }
    const bool ticked = m_PdfOn.isChecked();
    // Without an enabled printer the PDF is the job's only output; switching it off too would lose it.
    if (!ticked && CountActivePrinters() == 0) {
        showBox(nullptr, platform::ansi(kCannotSwitchOff),
                MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, platform::kJapaneseButtons);
        m_PdfOn.SetCheck(BST_CHECKED);
        return;
    }
    (void)settings::writeString(settingsFile_, settings::section::kPdfFile, settings::key::kPdfYes,
                                ticked ? settings::kOn : settings::kOff);
    pdfOn_ = ticked ? 1 : 0;
    enablePdfControls(ticked);
}

void CTndMain_UIDlg::OnPdfBrowse() {
    const platform::ScopedComInitialisation com;
    std::array<char, MAX_PATH> displayName{};
    const std::string title = platform::ansi(kBrowseTitle);
    BROWSEINFOA info{};
    info.hwndOwner = GetSafeHwnd();
    info.pidlRoot = nullptr; // the desktop
    info.pszDisplayName = displayName.data();
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    std::string chosen;
    if (services_.shell.SHBrowseForFolderPath(&info, chosen)) {
        pdfFolder_ = chosen;
        m_PdfFolder.setTextAnsi(pdfFolder_);
    }
    // Also after Cancel: the file then holds what the window shows.
    (void)settings::writeString(settingsFile_, settings::section::kPdfFile, settings::key::kFolder,
                                m_PdfFolder.textAnsi());
}

// An empty or missing folder is the file manager's to report, if at all.
void CTndMain_UIDlg::OnPdfOpen() {
    const std::string folder = m_PdfFolder.textAnsi();
    (void)services_.shell.ShellExecuteA(GetSafeHwnd(), "explore", folder.c_str(), nullptr, nullptr,
                                        SW_SHOWNORMAL);
}

void CTndMain_UIDlg::OnPdfDetails() {
    CDlgPdf details(settingsFile_, language_, GetSafeHwnd());
    (void)details.DoModal();
}

} // namespace window
