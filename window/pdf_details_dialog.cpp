// The PDF details dialog: how a PDF file is named and what happens when a file of that name exists.
#include "window/pdf_details_dialog.h"

#include "settings/profile.h"
#include "settings/settings_keys.h"
#include "window/pdf_naming.h"
#include "window/resource.h"

namespace window {

namespace {

int readPdfKey(const std::string& settingsFile, const char* key, int defaultValue) {
    return settings::readInt(settingsFile, settings::section::kPdfFile, key, defaultValue);
}

int checkState(bool ticked) {
    return ticked ? BST_CHECKED : BST_UNCHECKED;
}

} // namespace

CDlgPdf::CDlgPdf(std::string settingsFile, platform::Language language, HWND parent)
    : Dialog(IDD_DLG_PDF, language, parent), settingsFile_(std::move(settingsFile)) {
    // The radio buttons tick themselves and untick their partner; only the enabling is left to do.
    messageMap().onCommand(IDC_PDF_SAME_NAME, BN_CLICKED, [this] { OnSameName(); });
    messageMap().onCommand(IDC_PDF_DATE_NAME, BN_CLICKED, [this] { OnDateName(); });
}

void CDlgPdf::DoDataExchange(framework::DataExchange& exchange) {
    framework::DDX_Control(exchange, IDC_PDF_SAME_NAME, m_SameName);
    framework::DDX_Control(exchange, IDC_PDF_DATE_NAME, m_DateName);
    framework::DDX_Control(exchange, IDC_PDF_OVERWRITE, m_Overwrite);
    framework::DDX_Control(exchange, IDC_PDF_SEQUENCE, m_Seqnumber);
}

// Each button shows its own key, so a hand-edited file with both keys of a pair on (or both off)
// shows both buttons ticked (or neither); the date name has the last word on the enabling.
BOOL CDlgPdf::OnInitDialog() {
    Dialog::OnInitDialog();
    using namespace settings;
    const bool sameName = readPdfKey(settingsFile_, key::kSameName, window_default::kSameName) != 0;
    m_SameName.SetCheck(checkState(sameName));
    enableCollisionChoice(sameName);
    const bool dateName =
        readPdfKey(settingsFile_, key::kDateTimeName, window_default::kDetailsDateTimeName) != 0;
    m_DateName.SetCheck(checkState(dateName));
    enableCollisionChoice(!dateName);
    m_Overwrite.SetCheck(
        checkState(readPdfKey(settingsFile_, key::kOverwrite, window_default::kDetailsOverwrite) != 0));
    m_Seqnumber.SetCheck(
        checkState(readPdfKey(settingsFile_, key::kSeqnumber, window_default::kDetailsSeqnumber) != 0));
    return TRUE;
}

void CDlgPdf::OnSameName() {
    enableCollisionChoice(true);
}

void CDlgPdf::OnDateName() {
    enableCollisionChoice(false);
}

void CDlgPdf::enableCollisionChoice(bool enabled) {
    m_Overwrite.EnableWindow(enabled);
    m_Seqnumber.EnableWindow(enabled);
}

// The collision choice is saved also while the date name keeps it disabled: it is ready for the day
// the user goes back to the document's name.
void CDlgPdf::OnOK() {
    writeNamingPair(settingsFile_, m_SameName.isChecked());
    writeCollisionPair(settingsFile_, m_Overwrite.isChecked());
    EndDialog(IDOK);
}

} // namespace window
