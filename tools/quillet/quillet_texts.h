// The paper size tool's texts in both languages (UTF-8; the dialog is a Unicode window).
#pragma once

#include "platform/language.h"

namespace quillet::texts {

// Used both as the window caption and as the title of the error message box; wide() picks one of
// the two texts by the dialog's language.
inline constexpr platform::Bilingual kCaption{"Tandora の規定の用紙サイズ", "Tandora default paper size"};
// An ampersand marks the letter after it as the control's keyboard mnemonic.
inline constexpr platform::Bilingual kPrinterLabel{"プリンタ(&P):", "&Printer:"};
inline constexpr platform::Bilingual kPapersLabel{"用紙サイズ(&S):", "Paper &sizes:"};
// Ends in a space because showDefault appends the paper's name and size after it.
inline constexpr platform::Bilingual kCurrent{"規定の用紙: ", "Default paper: "};
inline constexpr platform::Bilingual kUnknown{"(不明)", "(unknown)"};
inline constexpr platform::Bilingual kSetButton{"規定にする(&D)", "Set as &default"};
inline constexpr platform::Bilingual kClose{"閉じる", "Close"};
// Shown alone on the default line, without kCurrent, when the printer lists no papers.
inline constexpr platform::Bilingual kNoPapers{"このプリンタは用紙サイズを報告しません。",
                                               "This printer reports no paper sizes."};
inline constexpr platform::Bilingual kCannotSet{"規定の用紙を変更できません。",
                                                "Cannot change the default paper."};

} // namespace quillet::texts
