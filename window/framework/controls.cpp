// Thin holders of a dialog's child controls, bound by the data exchange, with the calls the dialogs use.
#include "window/framework/controls.h"

#include "platform/text.h"

namespace framework {

void Control::setTextAnsi(std::string_view text) const {
    // A string_view need not end in a null character, so it is copied before the C call.
    const std::string copy(text);
    ::SetWindowTextA(window_, copy.c_str());
}

std::string Control::textAnsi() const {
    const int length = ::GetWindowTextLengthA(window_);
    // One extra character leaves room for the terminator; the text is cut to the count actually
    // copied, and to empty on failure.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(window_, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void Control::setTextUtf8(std::string_view text) const {
    ::SetWindowTextW(window_, platform::widen(text, CP_UTF8).c_str());
}

std::string Control::textUtf8() const {
    // The wide calls read text outside the ANSI code page, and the result is returned as UTF-8.
    const int length = ::GetWindowTextLengthW(window_);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window_, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return platform::narrow(text, CP_UTF8);
}

} // namespace framework
