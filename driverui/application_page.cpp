// The "Application" page: the post-converter the driver starts for every job, and how the job
// reaches it.
#include <windows.h>
#include <commdlg.h>

#include <array>

#include "driverui/dialog_controls.h"
#include "driverui/page_protocol.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// The path edit accepts one character less than the path buffer.
constexpr size_t kPathLimit = kPathCharacters - 1;
// This size goes to the open-file dialog as nMaxFile and is counted in characters.
constexpr DWORD kOpenFileCharacters = 1024;

ApplicationSettings& record() {
    return pageState().application;
}

// Every control follows the enable check box. Each configure button also needs its own transfer
// mode to be chosen.
void enablePageControls(HWND page) {
    const bool enabled = record().enabled != 0;
    enableControls(page,
                   {IDC_APP_EXE_EDIT, IDC_APP_BROWSE, IDC_APP_MODE_COMMAND_LINE, IDC_APP_MODE_COPYDATA,
                    IDC_APP_MODE_PIPE},
                   enabled);
    enableControls(page, {IDC_APP_CONFIGURE_COPYDATA}, enabled && record().transferMode == kTransferCopyData);
    enableControls(page, {IDC_APP_CONFIGURE_PIPE}, enabled && record().transferMode == kTransferPipe);
}

// At most one button is ticked; a mode that matches none of the three leaves all of them clear.
void tickTransferMode(HWND page, DWORD mode) {
    setChecked(page, IDC_APP_MODE_COMMAND_LINE, mode == kTransferCommandLine);
    setChecked(page, IDC_APP_MODE_COPYDATA, mode == kTransferCopyData);
    setChecked(page, IDC_APP_MODE_PIPE, mode == kTransferPipe);
}

// Settings are loaded from both the local machine and the current user, but save writes only to
// the current user.
void initialise(HWND page) {
    (void)loadApplicationSettings(kPostconverter, record(), kLocalMachine | kCurrentUser, kProductKeyPath,
                                  kCurrentSession, L"");
    setChecked(page, IDC_APP_ENABLE, record().enabled);
    limitText(page, IDC_APP_EXE_EDIT, kPathLimit);
    setText(page, IDC_APP_EXE_EDIT, record().executableFile);
    tickTransferMode(page, record().transferMode);
    enablePageControls(page);
}

void browse(HWND page) {
    std::array<wchar_t, kOpenFileCharacters> file{};
    OPENFILENAMEW open{};
    open.lStructSize = sizeof(open);
    // The literal's own terminator supplies the second null that ends the filter list.
    open.lpstrFilter = L"PE files (*.exe)\0*.exe\0";
    open.lpstrFile = file.data();
    open.nMaxFile = kOpenFileCharacters;
    open.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES;
    // A cancelled or failed dialog leaves the edit and the changed flag as they were.
    if (::GetOpenFileNameW(&open)) {
        setText(page, IDC_APP_EXE_EDIT, file.data());
        markChanged(page, pageState().applicationChanged);
    }
}

// The page is marked changed only when runDialog reports true, but notifySheet runs either way.
void configure(HWND page, int templateId, DLGPROC procedure) {
    if (runDialog(page, templateId, procedure)) {
        markChanged(page, pageState().applicationChanged);
    }
    notifySheet(page);
}

void chooseTransferMode(HWND page, DWORD mode) {
    // The mode goes into the record at once, unlike the path, which is only read back in
    // takeTexts.
    record().transferMode = mode;
    tickTransferMode(page, mode);
    enablePageControls(page);
    markChanged(page, pageState().applicationChanged);
}

void command(HWND page, int control, int code) {
    switch (control) {
    case IDC_APP_ENABLE:
        // The check box's new state is stored at once, and the dependent controls follow it.
        record().enabled = isChecked(page, IDC_APP_ENABLE);
        enablePageControls(page);
        markChanged(page, pageState().applicationChanged);
        break;
    case IDC_APP_MODE_COMMAND_LINE:
        chooseTransferMode(page, kTransferCommandLine);
        break;
    case IDC_APP_MODE_COPYDATA:
        chooseTransferMode(page, kTransferCopyData);
        break;
    case IDC_APP_MODE_PIPE:
        chooseTransferMode(page, kTransferPipe);
        break;
    case IDC_APP_EXE_EDIT:
        // Only edits of the text mark the page changed; the edit's other notifications are
        // ignored.
        if (code == EN_CHANGE) {
            markChanged(page, pageState().applicationChanged);
        }
        break;
    case IDC_APP_BROWSE:
        browse(page);
        break;
    case IDC_APP_CONFIGURE_COPYDATA:
        configure(page, IDD_COPYDATA, copyDataDialogProc);
        break;
    case IDC_APP_CONFIGURE_PIPE:
        configure(page, IDD_PIPE, pipeDialogProc);
        break;
    default:
        break;
    }
}

// The path is read back only when the page has changed, so an untouched page keeps the loaded
// value.
void takeTexts(HWND page, bool changed) {
    if (changed) {
        readText(page, IDC_APP_EXE_EDIT, record().executableFile, kPathLimit);
    }
}

// Writes to the current user only.
bool save() {
    return saveApplicationSettings(kPostconverter, record(), kCurrentUser, kProductKeyPath);
}

// runPageProtocol calls these functions. The pointer lets it use the same changed flag that
// markChanged sets above.
const PageBehaviour kBehaviour = {initialise, command, takeTexts, save, &pageState().applicationChanged};

} // namespace

INT_PTR CALLBACK applicationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return runPageProtocol(kBehaviour, page, message, wParam, lParam);
}

} // namespace lumo
