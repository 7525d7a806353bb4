// What every settings page does alike.
#include "driverui/page_protocol.h"

#include <commctrl.h>
#include <prsht.h>

#include "driverui/error_box.h"
#include "driverui/module_state.h"
#include "driverui/dialog_controls.h"
#include "driverui/page_state.h"

namespace lumo {
namespace {

void apply(const PageBehaviour& behaviour, HWND page) {
    const bool changed = *behaviour.changed != 0;
    behaviour.takeTexts(page, changed);
    if (changed && !behaviour.save()) {
        // The error box shows the last error; an Apply that could not save still succeeds.
        showErrorBox(L"Failed to create/open registry key\nHKCU\\Software\\Ombrix\\Tandora", ::GetLastError(),
                     nullptr);
    }
    *behaviour.changed = 0;
    ::SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    ::SendMessageW(::GetParent(page), PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
}

} // namespace

INT_PTR runPageProtocol(const PageBehaviour& behaviour, HWND page, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    return withoutExceptions([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            PageState& state = pageState();
            // The record is loaded afresh: an edit of an earlier sheet closed without Apply is gone with
            // it, and must not make this sheet save values the user never touched.
            *behaviour.changed = 0;
            struct FillingFlag {
                bool& filling;
                ~FillingFlag() { filling = false; }
            } flag{state.filling = true};
            behaviour.initialise(page);
            return TRUE;
        }
        case WM_COMMAND:
            if (!pageState().filling) {
                behaviour.command(page, LOWORD(wParam), HIWORD(wParam));
            }
            return FALSE;
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lParam)->code == UINT(PSN_APPLY)) {
                apply(behaviour, page);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
        }
    });
}

void markChanged(HWND page, DWORD& changed) {
    changed = 1;
    notifySheet(page);
}

void notifySheet(HWND page) {
    ::SendMessageW(::GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}

bool runDialog(HWND page, int templateId, DLGPROC procedure, LPARAM parameter) {
    return ::DialogBoxParamW(moduleHandle(), MAKEINTRESOURCEW(templateId), page, procedure, parameter) ==
           IDOK;
}

} // namespace lumo
