// The WM_COPYDATA and named pipe dialogs of the "Application" page; both edit the one "Timeout".
#include "driverui/dialog_controls.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// Edits accept one character less than the name buffers hold, which leaves room for the
// terminator.
constexpr size_t kNameLimit = kNameCharacters - 1;
// Number fields accept at most nine characters.
constexpr size_t kNumberLimit = 9;

// Both dialogs edit the same application settings in the page state, so a Timeout changed in one
// shows in the other.
ApplicationSettings& record() {
    return pageState().application;
}

// The edit limits and the current values are set when the copy-data dialog opens.
void fillCopyData(HWND dialog) {
    limitText(dialog, IDC_COPYDATA_WINDOW_TITLE, kNameLimit);
    limitText(dialog, IDC_COPYDATA_WINDOW_CLASS, kNameLimit);
    limitText(dialog, IDC_COPYDATA_MESSAGE_ID, kNumberLimit);
    limitText(dialog, IDC_COPYDATA_TIMEOUT, kNumberLimit);
    setText(dialog, IDC_COPYDATA_WINDOW_TITLE, record().windowTitle);
    setText(dialog, IDC_COPYDATA_WINDOW_CLASS, record().windowClass);
    setSignedNumber(dialog, IDC_COPYDATA_MESSAGE_ID, record().messageId);
    setSignedNumber(dialog, IDC_COPYDATA_TIMEOUT, record().timeout);
}

// This is handed to endOnButton to copy the edits back into the record. Titles and classes are cut
// to kNameLimit.
void takeCopyData(HWND dialog) {
    readText(dialog, IDC_COPYDATA_WINDOW_TITLE, record().windowTitle, kNameLimit);
    readText(dialog, IDC_COPYDATA_WINDOW_CLASS, record().windowClass, kNameLimit);
    record().messageId = readNumber(dialog, IDC_COPYDATA_MESSAGE_ID);
    // This is the same timeout field that fillPipe shows.
    record().timeout = readNumber(dialog, IDC_COPYDATA_TIMEOUT);
}

// The pipe dialog is filled from the same record; its timeout edit shows the value the copy-data
// dialog edits.
void fillPipe(HWND dialog) {
    limitText(dialog, IDC_PIPE_NAME, kNameLimit);
    limitText(dialog, IDC_PIPE_MESSAGE_SIZE, kNumberLimit);
    limitText(dialog, IDC_PIPE_TIMEOUT, kNumberLimit);
    setText(dialog, IDC_PIPE_NAME, record().pipeName);
    setSignedNumber(dialog, IDC_PIPE_MESSAGE_SIZE, record().pipeMessageSize);
    setSignedNumber(dialog, IDC_PIPE_TIMEOUT, record().timeout);
    setChecked(dialog, IDC_PIPE_LAUNCH, record().pipeLaunchApplication);
}

void takePipe(HWND dialog) {
    readText(dialog, IDC_PIPE_NAME, record().pipeName, kNameLimit);
    record().pipeMessageSize = readNumber(dialog, IDC_PIPE_MESSAGE_SIZE);
    record().timeout = readNumber(dialog, IDC_PIPE_TIMEOUT);
    // The check box is stored as the launch flag for the pipe mode.
    record().pipeLaunchApplication = isChecked(dialog, IDC_PIPE_LAUNCH);
}

} // namespace

// TRUE for WM_INITDIALOG; command messages go to endOnButton with takeCopyData, and anything else
// is unhandled.
INT_PTR CALLBACK copyDataDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return withoutExceptions([&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            fillCopyData(dialog);
            return TRUE;
        }
        return message == WM_COMMAND ? endOnButton(dialog, wParam, takeCopyData) : FALSE;
    });
}

// Same flow as copyDataDialogProc, with the pipe dialog's fill and take functions.
INT_PTR CALLBACK pipeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return withoutExceptions([&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            fillPipe(dialog);
            return TRUE;
        }
        return message == WM_COMMAND ? endOnButton(dialog, wParam, takePipe) : FALSE;
    });
}

} // namespace lumo
