// Moving values between a dialog's members and its controls (UpdateData).
#pragma once

#include <windows.h>

#include <string>

#include "window/framework/controls.h"

namespace framework {

struct DataExchange {
    HWND dialog;
    bool saveAndValidate; // true: controls to members; false: members to controls
};

// Binds a control member to the dialog's control of that id.
void DDX_Control(const DataExchange& exchange, int id, Control& control);

// Exchanges the text of the control of that id (ANSI bytes) with a member.
void DDX_Text(const DataExchange& exchange, int id, std::string& value);

// Exchanges the check state of a check box of that id with a member (true = checked).
void DDX_Check(const DataExchange& exchange, int id, bool& value);

} // namespace framework
