// The PDF options of the main window: output on or off, the folder, and the naming rules.
#include "window/main_dialog.h"

#include "settings/profile.h"
#include "settings/settings_file.h"

namespace window {

void CTndMain_UIDlg::mapPdfOptions() {}

void CTndMain_UIDlg::startPdfOptions() {
    loadPdfSwitchAndFolder();
    using namespace settings;
    const bool sameName =
        readInt(settingsFile_, section::kPdfFile, key::kSameName, window_default::kSameName) != 0;
    (void)writeString(settingsFile_, section::kPdfFile, key::kSameName, sameName ? kOn : kOff);
    (void)writeString(settingsFile_, section::kPdfFile, key::kDateTimeName, sameName ? kOff : kOn);
    const bool overwrite =
        readInt(settingsFile_, section::kPdfFile, key::kOverwrite, window_default::kOverwrite) != 0;
    (void)writeString(settingsFile_, section::kPdfFile, key::kOverwrite, overwrite ? kOn : kOff);
    (void)writeString(settingsFile_, section::kPdfFile, key::kSeqnumber, overwrite ? kOff : kOn);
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

} // namespace window
