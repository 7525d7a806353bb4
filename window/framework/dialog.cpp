// The dialog base class: a dialog made from a resource template of the window's language, run modally
// (DoModal) or modelessly (Create, used by the tests), with a message map and data exchange.
#include "window/framework/dialog.h"

#include "window/framework/resources.h"

namespace framework {

namespace {

// The dialog templates and menus are looked up in the executable's own module.
HINSTANCE programModule() {
    return ::GetModuleHandleW(nullptr);
}

// Messages whose result the dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
    // Under the Win32 dialog rules, these messages return their result as the procedure's return
    // value; every other result goes through DWLP_MSGRESULT (see answer).
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

} // namespace

Dialog::Dialog(UINT templateId, platform::Language language, HWND parent)
    : templateId_(templateId), language_(language), parent_(parent) {}

Dialog::~Dialog() {
    // Clearing the pointer makes procedure ignore any later message instead of calling into a
    // destroyed object; a modal window is already gone once DoModal has returned.
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, DWLP_USER, 0);
        if (!modal_) {
            ::DestroyWindow(window_);
        }
    }
}

INT_PTR Dialog::DoModal() {
    const DLGTEMPLATE* dialogTemplate =
        findDialogTemplate(programModule(), templateId_, resourceLanguage(language_));
    // A missing template for the language gives -1, the same value DialogBoxIndirectParamW returns
    // on failure.
    if (dialogTemplate == nullptr) {
        return -1;
    }
    modal_ = true;
    result_.reset();
    // `this` travels as the init parameter and arrives as WM_INITDIALOG's lParam.
    return ::DialogBoxIndirectParamW(programModule(), dialogTemplate, parent_, &Dialog::procedure,
                                     reinterpret_cast<LPARAM>(this));
}

bool Dialog::Create() {
    const DLGTEMPLATE* dialogTemplate =
        findDialogTemplate(programModule(), templateId_, resourceLanguage(language_));
    if (dialogTemplate == nullptr) {
        return false;
    }
    modal_ = false;
    result_.reset();
    return ::CreateDialogIndirectParamW(programModule(), dialogTemplate, parent_, &Dialog::procedure,
                                        reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Dialog::EndDialog(INT_PTR result) {
    // The result is kept even with no window, so endedWith reports it either way; a modeless
    // dialog is only hidden and is destroyed by the destructor.
    result_ = result;
    if (window_ == nullptr) {
        return;
    }
    if (modal_) {
        ::EndDialog(window_, result);
    } else {
        ::ShowWindow(window_, SW_HIDE);
    }
}

bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange{window_, saveAndValidate};
    DoDataExchange(exchange);
    // No validation is done, so OnOK always ends the dialog.
    return true;
}

BOOL Dialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// The dialog manager loads the template's menu in the thread's language; the window shows the menu of
// its own language instead.
void Dialog::useMenuOfTemplateLanguage() {
    HMENU current = ::GetMenu(window_);
    if (current == nullptr) {
        return;
    }
    const UINT menuId =
        templateMenuId(findDialogTemplate(programModule(), templateId_, resourceLanguage(language_)));
    HMENU own = menuId != 0 ? loadMenu(programModule(), menuId, resourceLanguage(language_)) : nullptr;
    // Exactly one of the two menus is destroyed: the old one when SetMenu takes the new one,
    // otherwise the new one.
    if (own != nullptr && ::SetMenu(window_, own)) {
        ::DestroyMenu(current);
    } else if (own != nullptr) {
        ::DestroyMenu(own);
    }
}

INT_PTR CALLBACK Dialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no stored pointer and
    // return FALSE at the check below.
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    } else {
        self = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    }
    if (self == nullptr) {
        return FALSE;
    }
    // Nothing may leave a window procedure by an exception; a handler that fails leaves the message to
    // the default handling.
    try {
        const INT_PTR handled = self->dispatch(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // WM_NCDESTROY is the window's last message; clearing window_ keeps the destructor
            // from touching a destroyed window.
            self->window_ = nullptr;
        }
        return handled;
    } catch (...) {
        return FALSE;
    }
}

INT_PTR Dialog::answer(UINT message, LRESULT result) {
    if (answersDirectly(message)) {
        return static_cast<INT_PTR>(result);
    }
    ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR Dialog::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        useMenuOfTemplateLanguage();
        return OnInitDialog();
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (!acceptsCommand(id, code)) {
            // A refused command still returns TRUE, so the default handling does not act on it
            // either.
            return TRUE;
        }
        // A handler in the map takes precedence over OnOK and OnCancel for IDOK and IDCANCEL.
        if (const auto* handler = map_.command(id, code)) {
            (*handler)();
            return TRUE;
        }
        if (code == BN_CLICKED && id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (code == BN_CLICKED && id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (const auto* handler = map_.notify(static_cast<UINT>(header->idFrom), header->code)) {
            return answer(message, (*handler)(*header));
        }
        return FALSE;
    }
    default:
        if (const auto* handler = map_.message(message)) {
            const MessageResult result = (*handler)(wParam, lParam);
            // A handler that returns an empty result leaves the message to the default handling.
            return result ? answer(message, *result) : FALSE;
        }
        return FALSE;
    }
}

} // namespace framework
