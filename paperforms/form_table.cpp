// The form record of one paper form.
#include "paperforms/form_table.h"

namespace paperforms {

FORM_INFO_1A userFormRecord(const std::string& ansiName, const PaperForm& form) {
    FORM_INFO_1A record{};
    record.Flags = FORM_USER;
    // AddFormA takes the name as LPSTR but only reads it.
    record.pName = const_cast<LPSTR>(ansiName.c_str());
    record.Size = {form.width, form.height};
    record.ImageableArea = {0, 0, form.width, form.height};
    return record;
}

} // namespace paperforms
