// Small helpers that move values between dialog controls and settings records.
#pragma once

#include <windows.h>

#include <exception>
#include <initializer_list>
#include <span>

namespace lumo {

[[nodiscard]] bool isChecked(HWND dialog, int control);
void setChecked(HWND dialog, int control, DWORD checked);
void enableControls(HWND dialog, std::initializer_list<int> controls, bool enabled);

void setText(HWND dialog, int control, const wchar_t* text);
void limitText(HWND dialog, int control, size_t characters);
// The edit's text, cut to the field (its size less the terminating zero) and to maxCharacters.
void readText(HWND dialog, int control, std::span<wchar_t> field, size_t maxCharacters);

// Shows the number in full even when it needs more characters than the edit lets the user type:
// the limit is for typing, and a stored value must come back unchanged when the user leaves it alone.
void setSignedNumber(HWND dialog, int control, DWORD number);   // "%i"
void setUnsignedNumber(HWND dialog, int control, DWORD number); // "%lu"
// The decimal number of the edit's whole text; empty gives 0. A sign is honoured, so that a value
// shown with "%i" reads back as it was stored.
[[nodiscard]] DWORD readNumber(HWND dialog, int control);

// A drop-down list of numbered choices: each entry carries its number as item data.
struct Choice {
    DWORD number;
    const wchar_t* label;
};
// Fills the list and selects the entry with the number (none when no entry has it).
void fillChoices(HWND dialog, int control, std::span<const Choice> choices, DWORD selected);
// The number of the selected entry; false when nothing is selected.
[[nodiscard]] bool selectedChoice(HWND dialog, int control, DWORD& number);

// Dialog and window procedures are called by the system: no exception may leave them (an allocation
// that fails while a page works ends that message's handling only).
template <typename Body>
INT_PTR withoutExceptions(Body body) noexcept {
    try {
        return body();
    } catch (const std::exception&) {
        return FALSE;
    }
}

// A settings dialog's buttons: OK takes the dialog's values (through takeValues) and ends with OK,
// Cancel ends with Cancel and leaves the record alone. TRUE when the command was one of them.
INT_PTR endOnButton(HWND dialog, WPARAM wParam, void (*takeValues)(HWND));

} // namespace lumo
