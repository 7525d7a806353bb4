// What every settings page does alike: load on creation, mark itself changed at each edit, save to
// the current user on Apply when changed, and report a failed save without refusing the Apply.
#pragma once

#include <windows.h>

namespace lumo {

struct PageBehaviour {
    // Loads the page's group and fills its controls.
    void (*initialise)(HWND page);
    // A WM_COMMAND from one of the page's controls.
    void (*command)(HWND page, int control, int code);
    // Takes the page's own edit texts into the record before a save; changed tells whether one follows.
    void (*takeTexts)(HWND page, bool changed);
    // Saves the page's group to the current user.
    bool (*save)();
    DWORD* changed;
};

INT_PTR runPageProtocol(const PageBehaviour& behaviour, HWND page, UINT message, WPARAM wParam,
                        LPARAM lParam);

// Sets the page's changed flag and tells the sheet, which enables its Apply button.
void markChanged(HWND page, DWORD& changed);
// Tells the sheet of a change without marking the page (a dialog that was cancelled).
void notifySheet(HWND page);

// The page's modal dialog; true when it ended with OK.
[[nodiscard]] bool runDialog(HWND page, int templateId, DLGPROC procedure, LPARAM parameter = 0);

} // namespace lumo
