// The dialog base class: a dialog made from a resource template of the window's language, run modally
// (DoModal) or modelessly (Create, used by the tests), with a message map and data exchange.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/language.h"
#include "window/framework/data_exchange.h"
#include "window/framework/message_map.h"

namespace framework {

class Dialog {
public:
    Dialog(UINT templateId, platform::Language language, HWND parent = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog until EndDialog; its result, or -1 when the dialog could not be made.
    INT_PTR DoModal();
    // Makes the dialog without a message loop of its own; EndDialog then hides it and keeps the result.
    [[nodiscard]] bool Create();
    // Ends a modal dialog's loop, or hides a modeless dialog.
    void EndDialog(INT_PTR result);
    // The result given to EndDialog, while the dialog has not been ended: nothing.
    [[nodiscard]] std::optional<INT_PTR> endedWith() const { return result_; }

    [[nodiscard]] HWND GetSafeHwnd() const { return window_; }
    [[nodiscard]] HWND GetDlgItem(int id) const { return ::GetDlgItem(window_, id); }
    [[nodiscard]] platform::Language templateLanguage() const { return language_; }

    // Runs DoDataExchange: true moves the controls' values into the members, false the other way.
    bool UpdateData(bool saveAndValidate = true);

protected:
    // Default: the members go to the controls. Returns whether the system should set the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(DataExchange& exchange) { (void)exchange; }
    // IDOK and IDCANCEL when the message map has no handler of its own for them.
    virtual void OnOK();
    virtual void OnCancel();
    // Whether a command (WM_COMMAND of a control or menu item) is to be handled now; one refused is
    // dropped without any handling.
    [[nodiscard]] virtual bool acceptsCommand(UINT id, UINT code) const {
        (void)id;
        (void)code;
        return true;
    }

    MessageMap& messageMap() { return map_; }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR answer(UINT message, LRESULT result);
    void useMenuOfTemplateLanguage();

    UINT templateId_;
    platform::Language language_;
    HWND parent_;
    HWND window_ = nullptr;
    bool modal_ = false;
    std::optional<INT_PTR> result_;
    MessageMap map_;
};

} // namespace framework
