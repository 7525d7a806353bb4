// The menu commands: job log on/off, log folder, paper size tool, Close, help and the version dialog.
#include "window/main_dialog.h"

#include "platform/message_box.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "window/resource.h"

namespace window {

namespace {
constexpr char kNoMenu[] = "Cannot obtain menu handle.";
constexpr char kEngineCaption[] = "Tandora.exe";
} // namespace

void CTndMain_UIDlg::mapMenuCommands() {
    // Close keeps the working files in the current group before the window's own closing.
    messageMap().onCommand(ID_FILE_CLOSE, 0, [this] {
        (void)StoreCurrentGroup();
        OnCancel();
    });
}

void CTndMain_UIDlg::loadLogSwitch() {
    if (const auto placementFile = settings::settingsFolderFile(
            {services_.shell, services_.ui, language_, settings::Program::Window},
            settings::kPlacementFileName)) {
        logOn_ = settings::readInt(*placementFile, settings::section::kLogFile, settings::key::kEnable,
                                   settings::window_default::kLog);
    }
    HMENU menu = ::GetMenu(GetSafeHwnd());
    if (menu == nullptr) {
        platform::messageBox(services_.ui, nullptr, kNoMenu, kEngineCaption,
                             MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
        return;
    }
    ::CheckMenuItem(menu, ID_LOG_SWITCH, MF_BYCOMMAND | (logOn_ != 0 ? MF_CHECKED : MF_UNCHECKED));
    ::DrawMenuBar(GetSafeHwnd());
}

} // namespace window
