// The dialog procedures of the plug-in's property pages and of the dialogs they open.
#pragma once

#include <windows.h>

namespace lumo {

// Each of these is a dialog procedure for one property page or modal dialog. The dialogs are
// started through runDialog, which takes a DLGPROC.
INT_PTR CALLBACK applicationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK copyDataDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK pipeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK converterPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK pdfPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Both of these write into pageState().pdf only when the dialog ends on a button handled by
// takeDescription or takeSecurity.
INT_PTR CALLBACK descriptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK securityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK emfPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace lumo
