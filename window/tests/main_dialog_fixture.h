// The main dialog made from its real template, modeless, in a settings folder and installation of the
// test's own, with the spooler, system and user interface doubles; and the user's actions on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/fake_system.h"
#include "testing/recording_user_interface.h"
#include "testing/scripted_spooler.h"
#include "testing/settings_folder_fixture.h"
#include "window/main_dialog.h"

namespace window_tests {

using platform::Language;

class MainDialogTest : public testing_support::SettingsFolderFixture {
protected:
    MainDialogTest();
    ~MainDialogTest() override;
    void TearDown() override;

    testing_support::FakeSystem system;
    testing_support::ScriptedSpooler spooler;
    std::unique_ptr<window::CTndMain_UIDlg> dialog;

    // Makes the dialog (its OnInitDialog runs) in that language with these arguments.
    void open(Language language = Language::English, std::vector<std::wstring> arguments = {L"/m"});

    // <root>\Install, its spool folder <root>\Install\Output (both exist).
    [[nodiscard]] std::string installFolder() const;
    [[nodiscard]] std::string spoolFolder() const;
    // A waiting job: one job description file in the spool folder.
    void addWaitingJob(const std::string& name);

    // The settings file (its folder is made first).
    void writeSetting(const char* section, const std::string& key, const std::string& value);
    // A value of the settings file, "<missing>" when the key is not there.
    [[nodiscard]] std::string setting(const char* section, const std::string& key) const;
    [[nodiscard]] std::string placementSetting(const char* section, const char* key) const;

    // Controls of the dialog.
    [[nodiscard]] HWND item(int id) const;
    [[nodiscard]] bool checked(int id) const;
    [[nodiscard]] bool enabled(int id) const;
    [[nodiscard]] bool visible(int id) const;
    [[nodiscard]] std::string textOf(int id) const; // UTF-8
    [[nodiscard]] std::vector<std::string> comboEntries(int id) const;
    [[nodiscard]] std::string comboSelection(int id) const; // "<none>" without a selection

    // The user's actions, as real messages.
    void click(int id);
    void choose(int comboId, const std::string& entry); // selects the entry and reports the change
    void typeInto(int editId, const std::string& text);
    void leave(int editId); // the edit box loses the focus

    // Every message box recorded since the last call; a box that no test takes fails the test.
    [[nodiscard]] std::vector<testing_support::RecordedMessageBox> takeBoxes();

private:
    std::string installationKey_;
};

// The UTF-8 text of a source as a message box's ANSI bytes show it (code page 932 for Japanese).
[[nodiscard]] std::string ansi(const std::string& utf8);

} // namespace window_tests
