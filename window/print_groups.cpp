// Print groups in the main window: the group combo box, opening the group dialog, and the copies
// between the working files and the current group's folder.
#include "window/main_dialog.h"

#include "platform/owned_mutex.h"
#include "platform/text.h"
#include "settings/hand_off.h"
#include "settings/profile.h"
#include "window/edit_group_dialog.h"
#include "window/print_group_messages.h"
#include "window/resource.h"

namespace window {

namespace {
constexpr char kCannotFindIniPath[] = "Can not find ini file path.";
constexpr char kCannotCreateIniFolder[] = "Can not create ini file folder.";
constexpr platform::Bilingual kCannotAddGroup{"印刷グループをコンボボックスに追加できません。",
                                              "Can not add Print Group to Combobox"};
constexpr char kNoGroupChosen[] = "Failed to get Print Group.";
constexpr char kGroupNotSaved[] = "Failed to save Print Group.";
} // namespace

// Each handler captures this, so the map has to be filled while the dialog object is alive and
// dropped before it goes.
void CTndMain_UIDlg::mapPrintGroups() {
    messageMap().onCommand(IDC_EDIT_GROUPS, BN_CLICKED, [this] { OpenGroupDialog(); });
    messageMap().onCommand(IDC_PRINT_GROUP, CBN_SELCHANGE, [this] { SelectGroup(); });
    // The close box keeps the working files in the current group before the window's own closing.
    messageMap().onMessage(WM_CLOSE, [this](WPARAM, LPARAM) {
        OnFileClose();
        return framework::MessageResult(0);
    });
}

std::string CTndMain_UIDlg::settingsFolder() const {
    // The folder is everything before the last backslash: "C:\a\x.ini" gives "C:\a". A path
    // without a backslash gives an empty folder, so group paths built from it begin with the
    // backslash.
    const size_t separator = settingsFile_.find_last_of('\\');
    return separator == std::string::npos ? std::string() : settingsFile_.substr(0, separator);
}

// An absent key gives the empty default, which StoreCurrentGroup treats as no current group.
std::string CTndMain_UIDlg::currentGroupName() const {
    return settings::readString(settingsFile_, settings::section::kPrintGroup,
                                settings::key::kCurrentSelected, "", settings::kPathLimit);
}

void CTndMain_UIDlg::OpenGroupDialog() {
    const GroupMessages messages(services_.ui, services_.system, language_);
    const std::string defaultFolder = settingsFolder() + "\\" + defaultGroupName_;
    const std::wstring wideFolder = platform::widen(defaultFolder);
    // The default group's folder is made and seeded with the working files only when it does not
    // exist yet, so the group dialog opens with the default group already on disk.
    if (::GetFileAttributesW(wideFolder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!::CreateDirectoryW(wideFolder.c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            // A missing parent path and any other creation failure get separate texts; either way
            // the dialog is not opened.
            const bool missingPath = error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND;
            messages.show(nullptr, missingPath ? kCannotFindIniPath : kCannotCreateIniFolder,
                          MB_OKCANCEL | MB_ICONINFORMATION, platform::kJapaneseButtons);
            return;
        }
        // A failed saved-properties copy also keeps the dialog closed, while a failed settings
        // file copy is reported and the dialog still opens.
        if (!messages.copyWorkingFiles(GetSafeHwnd(), settingsFile_, defaultFolder, true)) {
            return;
        }
    }
    CEditPrtGrp groups(services_, language_, defaultGroupName_, GetSafeHwnd());
    groups.DoModal();
    // The group dialog may have written the added, deleted and current keys, so the combo box is
    // brought up to date only after it returns.
    RefreshGroupList();
}

void CTndMain_UIDlg::RefreshGroupList() {
    using namespace settings;
    const GroupMessages messages(services_.ui, services_.system, language_);
    // An absent key gives the default group. A key that is present but blank gives empty, and the
    // default group is then written back as current.
    std::string current = readString(settingsFile_, section::kPrintGroup, key::kCurrentSelected,
                                     defaultGroupName_.c_str(), kPathLimit);
    if (current.empty()) {
        (void)writeString(settingsFile_, section::kPrintGroup, key::kCurrentSelected, defaultGroupName_);
        current = defaultGroupName_;
    }
    const std::string deleted =
        readString(settingsFile_, section::kPrintGroup, key::kDeleted, "", kPathLimit);
    if (!deleted.empty()) {
        // Passing -1 to FindStringExact searches the whole list; the deleted group's entry is
        // removed only on an exact match.
        if (const int index = m_PrinterGrp.FindStringExact(-1, deleted); index >= 0) {
            (void)m_PrinterGrp.DeleteString(index);
        }
    }
    int currentIndex = m_PrinterGrp.FindStringExact(-1, current);
    if (currentIndex < 0) {
        // A current group missing from the list is added first so it can be selected; if adding
        // fails, the message is shown and no selection is made.
        currentIndex = m_PrinterGrp.AddString(current);
        if (currentIndex < 0) {
            messages.show(nullptr, kCannotAddGroup, MB_OK | MB_ICONERROR, platform::kJapaneseButtons);
        }
    }
    if (currentIndex >= 0) {
        m_PrinterGrp.SetCurSel(currentIndex);
    }
    const std::string added = readString(settingsFile_, section::kPrintGroup, key::kAdded, "", kPathLimit);
    // The && chain calls AddString only when the added name is non-empty and not listed yet, so a
    // repeated refresh adds no duplicate.
    if (!added.empty() && m_PrinterGrp.FindStringExact(-1, added) < 0 && m_PrinterGrp.AddString(added) < 0) {
        messages.show(nullptr, kCannotAddGroup, MB_OK | MB_ICONERROR, platform::kJapaneseButtons);
    }
}

bool CTndMain_UIDlg::StoreCurrentGroup() {
    const GroupMessages messages(services_.ui, services_.system, language_);
    const std::string current = currentGroupName();
    if (current.empty()) {
        messages.show(nullptr, group_text::kNoCurrentGroup, MB_OK | MB_ICONINFORMATION,
                      platform::kEnglishButtons);
        return false;
    }
    // A name from a hand-edited settings file could point outside the settings folder.
    if (!messages.acceptsName(nullptr, settingsFolder(), current)) {
        return false;
    }
    const std::string groupFolder = settingsFolder() + "\\" + current;
    ::CreateDirectoryW(platform::widen(groupFolder).c_str(), nullptr);
    // Passing false keeps a failed settings file copy silent here; only a failed saved-properties
    // copy is reported and gives false.
    return messages.copyWorkingFiles(nullptr, settingsFile_, groupFolder, false);
}

void CTndMain_UIDlg::SelectGroup() {
    const GroupMessages messages(services_.ui, services_.system, language_);
    (void)StoreCurrentGroup();
    const auto chosen = m_PrinterGrp.selectedText();
    if (!chosen) {
        messages.show(nullptr, kNoGroupChosen, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
        return;
    }
    const GroupSwitch switched = switchWorkingFiles(*chosen);
    // A failed settings file copy leaves the working files and the current name as they were, so
    // nothing is reloaded.
    if (switched.settingsFileError != 0) {
        messages.copyFailed(nullptr, switched.settingsFileError);
        return;
    }
    if (!switched.currentGroupWritten) {
        messages.show(nullptr, kGroupNotSaved, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
    }
    // The settings file has already been replaced at this point, so the PDF controls follow the
    // new group even when the saved-properties copy below has failed.
    loadPdfSwitchAndFolder();
    if (switched.savedPropertiesError != 0) {
        messages.copyFailed(nullptr, switched.savedPropertiesError);
        return;
    }
    // The interactive box's mark is taken from the controls and written into the new settings file
    // before everything is reloaded from that file.
    UpdateData(true);
    (void)settings::writeString(settingsFile_, settings::section::kInteractiveMode, settings::key::kEnable,
                                m_Interactive.isChecked() ? settings::kOn : settings::kOff);
    (void)ReloadSettings();
}

// The chosen group's settings file and saved properties files over the working files, with the group's
// name as the current one. An engine run reads a job's settings while holding the same mutex, so it
// takes either the group before or the group after, never half of each; the messages come after it is
// given up, so that no engine waits on a message box.
CTndMain_UIDlg::GroupSwitch CTndMain_UIDlg::switchWorkingFiles(const std::string& chosen) {
    // The mutex is held for as long as switching lives, that is until this function returns, and
    // takeWithin waits at most kWorkingFilesWait for it.
    const platform::OwnedMutex switching = platform::OwnedMutex::takeWithin(
        services_.system, settings::kWorkingFilesMutexName, settings::kWorkingFilesWait);
    GroupSwitch result;
    const std::string groupFolder = settingsFolder() + "\\" + chosen;
    // The copy runs in the opposite direction to copyWorkingFiles: from the group's folder over
    // the working settings file.
    result.settingsFileError = copyReplacing(groupFolder + "\\" + settings::kSettingsFileName, settingsFile_);
    if (result.settingsFileError != 0) {
        return result;
    }
    // The name is written only after the copy, because the group's own settings file replaces the
    // working one and would overwrite a name written earlier.
    result.currentGroupWritten = settings::writeString(settingsFile_, settings::section::kPrintGroup,
                                                       settings::key::kCurrentSelected, chosen);
    // Saved properties files come from the group's folder into the settings folder.
    result.savedPropertiesError = copySavedPropertiesFiles(groupFolder, settingsFolder());
    return result;
}

} // namespace window
