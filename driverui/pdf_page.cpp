// The "PDF" page: whether the driver saves a PDF, its layout and mode, and the two dialogs.
#include "driverui/dialog_controls.h"
#include "driverui/page_protocol.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// Each pair is a number stored in the record's pageLayout and its label; initialise passes the
// list with the record's current value to fillChoices, and takeChoice writes the chosen number
// back.
constexpr Choice kPageLayouts[] = {{0, L"Single page"},      {1, L"One column"},    {2, L"Two column left"},
                                   {3, L"Two column right"}, {4, L"Two page left"}, {5, L"Two page right"}};
constexpr Choice kPageModes[] = {{0, L"None"},        {1, L"Outlines"},         {2, L"Thumbnail"},
                                 {3, L"Full-screen"}, {4, L"Optional content"}, {5, L"Attachments"}};

// Every handler reaches the PDF record through this accessor, so all of them read and write the
// one record kept in pageState().
PdfSettings& record() {
    return pageState().pdf;
}

// IDC_PDF_ENABLE is not in the list, so it stays usable while every control it governs is enabled
// only for a non-zero enabled field.
void enablePageControls(HWND page) {
    enableControls(page,
                   {IDC_PDF_MULTIPAGE, IDC_PDF_GRAYSCALE, IDC_PDF_LAYOUT_LABEL, IDC_PDF_MODE_LABEL,
                    IDC_PDF_LAYOUT, IDC_PDF_MODE, IDC_PDF_INFO, IDC_PDF_SECURITY},
                   record().enabled != 0);
}

// The result of loadPdfSettings is dropped, so the page shows whatever the record holds
// afterwards; controls are enabled before the two lists are filled.
void initialise(HWND page) {
    (void)loadPdfSettings(record(), kLocalMachine | kCurrentUser, kProductKeyPath, L"");
    setChecked(page, IDC_PDF_ENABLE, record().enabled);
    setChecked(page, IDC_PDF_MULTIPAGE, record().multipage);
    setChecked(page, IDC_PDF_GRAYSCALE, record().grayscale);
    enablePageControls(page);
    fillChoices(page, IDC_PDF_LAYOUT, kPageLayouts, record().pageLayout);
    fillChoices(page, IDC_PDF_MODE, kPageModes, record().pageMode);
}

void takeCheck(HWND page, int control, DWORD& value) {
    value = isChecked(page, control);
    markChanged(page, pageState().pdfChanged);
}

// Only CBN_SELCHANGE counts, and only when selectedChoice reports a value; other combo
// notifications leave the record and the changed flag alone.
void takeChoice(HWND page, int control, int code, DWORD& value) {
    if (code == CBN_SELCHANGE && selectedChoice(page, control, value)) {
        markChanged(page, pageState().pdfChanged);
    }
}

// The page is flagged changed only when runDialog returns true, but notifySheet runs after every
// dialog, cancelled or not.
void openDialog(HWND page, int templateId, DLGPROC procedure) {
    if (runDialog(page, templateId, procedure)) {
        markChanged(page, pageState().pdfChanged);
    }
    notifySheet(page);
}

void command(HWND page, int control, int code) {
    switch (control) {
    case IDC_PDF_ENABLE:
        takeCheck(page, control, record().enabled);
        enablePageControls(page);
        break;
    case IDC_PDF_MULTIPAGE:
        takeCheck(page, control, record().multipage);
        break;
    case IDC_PDF_GRAYSCALE:
        takeCheck(page, control, record().grayscale);
        break;
    case IDC_PDF_LAYOUT:
        takeChoice(page, control, code, record().pageLayout);
        break;
    case IDC_PDF_MODE:
        takeChoice(page, control, code, record().pageMode);
        break;
    case IDC_PDF_INFO:
        openDialog(page, IDD_DESCRIPTION, descriptionDialogProc);
        break;
    case IDC_PDF_SECURITY:
        openDialog(page, IDD_SECURITY, securityDialogProc);
        break;
    default:
        break;
    }
}

// The page has no edit controls, so the text hook has nothing to take.
void takeNoTexts(HWND, bool) {}

// Loading consults local machine and current user, but saving writes the current user's key only.
bool save() {
    return savePdfSettings(record(), kCurrentUser, kProductKeyPath);
}

// The behaviour table hands runPageProtocol the handlers and the address of the shared pdfChanged
// flag that markChanged sets.
const PageBehaviour kBehaviour = {initialise, command, takeNoTexts, save, &pageState().pdfChanged};

} // namespace

INT_PTR CALLBACK pdfPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return runPageProtocol(kBehaviour, page, message, wParam, lParam);
}

} // namespace lumo
