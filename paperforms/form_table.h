// The eleven Japanese paper and envelope forms that the paper forms tool registers, in their order.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <array>
#include <string>
#include <string_view>

namespace paperforms {

// The printer that receives the forms.
inline constexpr char kTargetPrinter[] = "Corvallo";

struct PaperForm {
    std::string_view name; // UTF-8; a trailing blank is part of the name
    LONG width;            // thousandths of a millimetre
    LONG height;
};

inline constexpr std::array<PaperForm, 11> kPaperForms{{
    {"はがき ", 100000, 148000},
    {"長形3号", 120000, 235000},
    {"長形4号", 90000, 205000},
    {"洋形4号", 105000, 235000},
    {"洋形6号 ", 98000, 190000},
    {"L判 ", 89000, 127000},
    {"2L判 ", 127000, 178000},
    {"カード ", 54000, 86000},
    {"A3ﾉﾋﾞ", 329000, 483000},
    {"B5 ", 182000, 257000},
    {"B4 ", 257000, 364000},
}};

// A form record as AddForm level 1 takes it: a user form whose whole sheet is printable. The name
// (code page 932 bytes) must outlive the record.
[[nodiscard]] FORM_INFO_1A userFormRecord(const std::string& ansiName, const PaperForm& form);

} // namespace paperforms
