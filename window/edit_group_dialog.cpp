// The group dialog: saves the working files as a named print group, or deletes a group.
#include "window/edit_group_dialog.h"

#include "platform/text.h"
#include "settings/profile.h"
#include "window/resource.h"

namespace window {

namespace {

constexpr char kEnterName[] = "印刷グループ名を入力してください。";
// A Bilingual holds the Japanese and English texts, and platform::pick chooses one by the dialog's
// language.
constexpr platform::Bilingual kOverwrite{" はすでに存在します。上書きしますか？",
                                         " is already existed. Overwrite it ?"};
constexpr char kCannotFindPath[] = "Can not find path";
constexpr char kCannotCreateFolder[] = "Can not create folder";
constexpr platform::Bilingual kDefaultGroupKept{
    "「既定」の印刷グループは削除できません。\n選択しなおしてください。",
    "Can not delete 'Default' Print Group.\nSelect another one."};
constexpr platform::Bilingual kCurrentGroupKept{
    "現在選択中の印刷グループは削除できません。\n選択しなおしてください。",
    "Cannot delete current Group. \nSelect another one."};
constexpr platform::Bilingual kNoSuchGroup{"この名前の印刷グループはありません。",
                                           "The Print Group not existed."};
constexpr platform::Bilingual kNothingSelected{"削除する印刷グループを一覧から選択してください。",
                                               "Choose the Print Group to delete from the list."};
constexpr platform::Bilingual kDeletedNotSaved{"削除した印刷グループ名の保存に失敗しました。",
                                               "Failed to save deletd Print Group."};

// Keeps everything before the last backslash: "C:\x\settings.ini" gives "C:\x". With no backslash,
// find_last_of gives npos, and substr then returns the whole text.
std::string folderOf(const std::string& file) {
    return file.substr(0, file.find_last_of('\\'));
}

} // namespace

// messages_ is built from the member services_, not from the moved-from parameter; this works only
// because the header declares services_ before messages_.
CEditPrtGrp::CEditPrtGrp(WindowServices services, platform::Language language, std::string defaultGroupName,
                         HWND owner)
    : Dialog(IDD_EDIT_PRTGRP, language, owner), services_(std::move(services)), language_(language),
      defaultGroupName_(std::move(defaultGroupName)), owner_(owner),
      messages_(services_.ui, services_.system, language) {
    messageMap().onCommand(IDC_GROUP_LIST, LBN_SELCHANGE, [this] { OnSelectionChange(); });
    messageMap().onCommand(IDC_GROUP_SAVE, BN_CLICKED, [this] { OnSave(); });
    messageMap().onCommand(IDC_GROUP_DELETE, BN_CLICKED, [this] { OnDelete(); });
    // The close button ends with IDCANCEL without running OnOK's data exchange.
    messageMap().onCommand(IDC_GROUP_CLOSE, BN_CLICKED, [this] { EndDialog(IDCANCEL); });
}

void CEditPrtGrp::DoDataExchange(framework::DataExchange& exchange) {
    framework::DDX_Control(exchange, IDC_GROUP_LIST, m_GroupList);
    framework::DDX_Control(exchange, IDC_GROUP_NAME, m_GroupName);
}

std::optional<std::string> CEditPrtGrp::settingsFile() const {
    return settings::settingsFilePath(
        {services_.shell, services_.ui, language_, settings::Program::GroupDialog});
}

BOOL CEditPrtGrp::OnInitDialog() {
    // The base call runs UpdateData(false) and so DoDataExchange, which attaches both controls;
    // the list can be filled only after that.
    Dialog::OnInitDialog();
    m_GroupList.ResetContent();
    // When the settings path cannot be found, the list stays empty.
    if (const auto file = settingsFile()) {
        for (const auto& group : groupFolderNames(folderOf(*file))) {
            (void)m_GroupList.AddString(group);
        }
    }
    return TRUE;
}

// The name box follows the selection; OnDelete refuses unless the two still agree.
void CEditPrtGrp::OnSelectionChange() {
    if (const auto selected = m_GroupList.selectedText()) {
        m_GroupName.setTextAnsi(*selected);
    }
}

void CEditPrtGrp::OnSave() {
    // An empty name is refused before any path lookup; this message is Japanese only and has no
    // owner window.
    const std::string name = m_GroupName.textAnsi();
    if (name.empty()) {
        messages_.show(nullptr, platform::ansi(kEnterName), MB_OK | MB_ICONINFORMATION,
                       platform::kJapaneseButtons);
        return;
    }
    const auto file = settingsFile();
    if (!file) {
        return;
    }
    const std::string settingsFolder = folderOf(*file);
    // A name is used as a folder name: nothing is made for one that would lie elsewhere.
    if (!messages_.acceptsName(owner_, settingsFolder, name)) {
        return;
    }
    const std::string groupFolder = settingsFolder + "\\" + name;
    // A failed create is told apart by error and attributes: an existing folder leads to the
    // overwrite question, while an existing file of that name has no directory bit and gets "Can
    // not create folder".
    if (!::CreateDirectoryW(platform::widen(groupFolder).c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(platform::widen(groupFolder).c_str());
        const bool folderExists = error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
                                  (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folderExists) {
            const std::string question = name + platform::pick(kOverwrite, language_);
            if (messages_.show(owner_, question, MB_OKCANCEL | MB_ICONINFORMATION,
                               platform::kJapaneseButtons) == IDCANCEL) {
                return;
            }
        } else {
            // A missing parent folder, reported as path or file not found, gets "Can not find
            // path"; either message ends the save.
            const bool missingPath = error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND;
            messages_.show(owner_, missingPath ? kCannotFindPath : kCannotCreateFolder,
                           MB_OKCANCEL | MB_ICONINFORMATION, platform::kJapaneseButtons);
            return;
        }
    }
    if (!messages_.copyWorkingFiles(owner_, *file, groupFolder, true)) {
        return;
    }
    (void)settings::writeString(*file, settings::section::kPrintGroup, settings::key::kAdded, name);
    (void)settings::writeString(*file, settings::section::kPrintGroup, settings::key::kDeleted, "");
    // OnOK runs UpdateData(true) and then ends the dialog with IDOK.
    OnOK();
}

// The checks run in a fixed order, and the first one that fails shows its message and leaves
// everything unchanged: a selection, the settings path, a recorded current group, not the default
// group, not the current group, and a name box that matches the selection.
void CEditPrtGrp::OnDelete() {
    const auto selected = m_GroupList.selectedText();
    if (!selected) {
        messages_.show(nullptr, kNothingSelected, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
        return;
    }
    const auto file = settingsFile();
    if (!file) {
        return;
    }
    const std::string current = settings::readString(
        *file, settings::section::kPrintGroup, settings::key::kCurrentSelected, "", settings::kPathLimit);
    // An empty current entry means no group is recorded as current, so no deletion is allowed.
    if (current.empty()) {
        messages_.show(nullptr, group_text::kNoCurrentGroup, MB_OK | MB_ICONINFORMATION,
                       platform::kEnglishButtons);
        return;
    }
    if (*selected == defaultGroupName_) {
        messages_.show(nullptr, kDefaultGroupKept, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
        return;
    }
    if (*selected == current) {
        messages_.show(nullptr, kCurrentGroupKept, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
        return;
    }
    if (m_GroupName.textAnsi() != *selected) {
        messages_.show(nullptr, kNoSuchGroup, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
        return;
    }
    (void)m_GroupList.DeleteString(m_GroupList.GetCurSel());
    RemoveFolderTree(folderOf(*file) + "\\" + *selected);
    (void)settings::writeString(*file, settings::section::kPrintGroup, settings::key::kAdded, "");
    // Only this write's failure is reported; the dialog then stays open, although the folder is
    // already gone.
    if (!settings::writeString(*file, settings::section::kPrintGroup, settings::key::kDeleted, *selected)) {
        messages_.show(nullptr, kDeletedNotSaved, MB_OK | MB_ICONINFORMATION, platform::kEnglishButtons);
        return;
    }
    // A deletion ends with IDCANCEL, not IDOK, so no data exchange runs.
    EndDialog(IDCANCEL);
}

} // namespace window
