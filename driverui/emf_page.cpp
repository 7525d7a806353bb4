// The "EMF" page: whether the driver saves EMF files, and the line normalisation widths.
#include "driverui/dialog_controls.h"
#include "driverui/page_protocol.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// Three typed digits, up to 999; a larger stored width is still shown in full.
constexpr size_t kWidthLimit = 3;

EmfSettings& record() {
    return pageState().emf;
}

// The width controls need both boxes checked. With the page enabled and normalizeLines off, only
// the normalize box is enabled.
void enablePageControls(HWND page) {
    const bool enabled = record().enabled != 0;
    enableControls(page, {IDC_EMF_NORMALIZE}, enabled);
    enableControls(page, {IDC_EMF_THIN_LABEL, IDC_EMF_THIN, IDC_EMF_THICK_LABEL, IDC_EMF_THICK},
                   enabled && record().normalizeLines != 0);
}

// Loads without INI overrides and ignores the result. Enabling comes last, once the record holds
// the loaded flags.
void initialise(HWND page) {
    (void)loadEmfSettings(record(), kLocalMachine | kCurrentUser, kProductKeyPath, L"");
    setChecked(page, IDC_EMF_ENABLE, record().enabled);
    setChecked(page, IDC_EMF_NORMALIZE, record().normalizeLines);
    limitText(page, IDC_EMF_THIN, kWidthLimit);
    limitText(page, IDC_EMF_THICK, kWidthLimit);
    setUnsignedNumber(page, IDC_EMF_THIN, record().thinLineWidth);
    setUnsignedNumber(page, IDC_EMF_THICK, record().thickLineWidth);
    enablePageControls(page);
}

// The check boxes update the record and the enabling at once; the width edits only mark the page
// changed.
void command(HWND page, int control, int code) {
    switch (control) {
    case IDC_EMF_ENABLE:
        record().enabled = isChecked(page, control);
        enablePageControls(page);
        markChanged(page, pageState().emfChanged);
        break;
    case IDC_EMF_NORMALIZE:
        record().normalizeLines = isChecked(page, control);
        enablePageControls(page);
        markChanged(page, pageState().emfChanged);
        break;
    case IDC_EMF_THIN:
    case IDC_EMF_THICK:
        if (code == EN_CHANGE) {
            markChanged(page, pageState().emfChanged);
        }
        break;
    default:
        break;
    }
}

void takeTexts(HWND page, bool changed) {
    // Widths are read only when changed is true, so otherwise the loaded values stay, even one
    // longer than the edit allows. An emptied edit reads as 0.
    if (changed) {
        record().thinLineWidth = readNumber(page, IDC_EMF_THIN);
        record().thickLineWidth = readNumber(page, IDC_EMF_THICK);
    }
}

bool save() {
    // Writes to the current user only.
    return saveEmfSettings(record(), kCurrentUser, kProductKeyPath);
}

const PageBehaviour kBehaviour = {initialise, command, takeTexts, save, &pageState().emfChanged};

} // namespace

// Every message goes through runPageProtocol with this page's steps.
INT_PTR CALLBACK emfPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return runPageProtocol(kBehaviour, page, message, wParam, lParam);
}

} // namespace lumo
