// Moving values between a dialog's members and its controls (UpdateData).
#include "window/framework/data_exchange.h"

namespace framework {

void DDX_Control(const DataExchange& exchange, int id, Control& control) {
    // A control is bound only once; later exchanges keep the first handle.
    if (control.GetSafeHwnd() == nullptr) {
        control.attach(::GetDlgItem(exchange.dialog, id));
    }
}

void DDX_Text(const DataExchange& exchange, int id, std::string& value) {
    // A temporary control is used for the exchange, and saveAndValidate chooses the direction.
    const Control control(::GetDlgItem(exchange.dialog, id));
    if (exchange.saveAndValidate) {
        value = control.textAnsi();
    } else {
        control.setTextAnsi(value);
    }
}

void DDX_Check(const DataExchange& exchange, int id, bool& value) {
    const Button button(::GetDlgItem(exchange.dialog, id));
    if (exchange.saveAndValidate) {
        // Only BST_CHECKED counts as true, so an indeterminate box reads as false.
        value = button.isChecked();
    } else {
        button.SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
    }
}

} // namespace framework
