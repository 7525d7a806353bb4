// This program's resources in the window's language, whatever language the thread would pick.
#pragma once

#include <windows.h>

#include <string>

#include "platform/language.h"

namespace framework {

// The resource language of the Japanese and the English layout.
[[nodiscard]] LANGID resourceLanguage(platform::Language language);

// The dialog template of that language (another language's when it has none), or null.
[[nodiscard]] const DLGTEMPLATE* findDialogTemplate(HINSTANCE module, UINT id, LANGID language);

// The menu named by a dialog template (0 when it names none or names it by a string).
[[nodiscard]] UINT templateMenuId(const DLGTEMPLATE* dialogTemplate);

// A menu of that language, or null; the caller owns it.
[[nodiscard]] HMENU loadMenu(HINSTANCE module, UINT id, LANGID language);

// A string of that language's string table, empty when there is none.
[[nodiscard]] std::wstring loadString(HINSTANCE module, UINT id, LANGID language);

} // namespace framework
