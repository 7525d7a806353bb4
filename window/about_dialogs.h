// The version dialog, opened from the Help menu (CAboutBox) and from the system menu (CAboutDlg).
#pragma once

#include "window/framework/dialog.h"
#include "window/resource.h"

namespace window {

class CAboutBox : public framework::Dialog {
public:
    CAboutBox(platform::Language language, HWND parent) : Dialog(IDD_ABOUTBOX, language, parent) {}
};

class CAboutDlg : public framework::Dialog {
public:
    CAboutDlg(platform::Language language, HWND parent) : Dialog(IDD_ABOUTBOX, language, parent) {}
};

} // namespace window
