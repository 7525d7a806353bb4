// Print groups: the group combo box, the group dialog, and the copies between working files and groups.
#include "window/main_dialog.h"

namespace window {

void CTndMain_UIDlg::mapPrintGroups() {}

std::string CTndMain_UIDlg::settingsFolder() const {
    const size_t separator = settingsFile_.find_last_of('\\');
    return separator == std::string::npos ? std::string() : settingsFile_.substr(0, separator);
}

void CTndMain_UIDlg::OpenGroupDialog() {}
void CTndMain_UIDlg::RefreshGroupList() {}
void CTndMain_UIDlg::SelectGroup() {}
void CTndMain_UIDlg::StoreCurrentGroup() {}

} // namespace window
