// The main dialog made from its real template, modeless, in a settings folder and installation of the
// test's own, with the spooler, system and user interface doubles; and the user's actions on it.
#include "window/tests/main_dialog_fixture.h"

#include <windows.h>

#include <atomic>

#include "platform/text.h"
#include "settings/settings_keys.h"

namespace window_tests {

namespace {
// The default value GetPrivateProfileString returns for an absent key; a stored value equal to it
// would read the same.
constexpr char kMissing[] = "<missing>";

// The returned length excludes the terminator, so the resize trims the buffer to the value.
std::string readValue(const std::string& file, const char* section, const char* key) {
    std::string value(4096, '\0');
    const DWORD length =
        ::GetPrivateProfileStringA(section, key, kMissing, value.data(), DWORD(value.size()), file.c_str());
    value.resize(length);
    return value;
}
} // namespace

std::string ansi(const std::string& utf8) {
    return platform::ansi(utf8);
}

// The counter and the process ID give each fixture its own registry key, so tests running at the
// same time never share an installation. A failure to create the key is passed over silently.
MainDialogTest::MainDialogTest() {
    static std::atomic<int> counter{0};
    installationKey_ = "Software\\TandoraTests\\" + std::to_string(::GetCurrentProcessId()) + "-" +
                       std::to_string(counter++);
    testing_support::createFolders(spoolFolder());
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, installationKey_.c_str(), 0, nullptr, 0,
                          KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        const std::string folder = installFolder();
        ::RegSetValueExA(key, settings::kInstallationValue, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(folder.c_str()), DWORD(folder.size() + 1));
        ::RegCloseKey(key);
    }
    // The program lies in the installation folder, beside its spool folder.
    system.moduleFileName = platform::widen(installFolder() + "\\Tnd3UI.exe");
    // These defaults are why a first start puts Tnd-A into slot 1 unless a test changes them.
    spooler.printers = std::vector<std::string>{"Tnd-A", "Tnd-B", "Tnd-C"};
    spooler.defaultPrinter = std::optional<std::string>("Tnd-A");
}

// The dialog is destroyed before its installation key is removed.
MainDialogTest::~MainDialogTest() {
    dialog.reset();
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, installationKey_.c_str());
}

// Any box not taken by takeBoxes fails the test.
void MainDialogTest::TearDown() {
    for (const auto& box : ui.boxes) {
        ADD_FAILURE() << "message box no test expected: \"" << box.text << "\" (" << box.caption << ")";
    }
}

// Each call builds a new dialog and services from the current doubles, so tests change them before
// opening. A failed Create stops only this helper; the test itself continues.
void MainDialogTest::open(Language language, std::vector<std::wstring> arguments) {
    system.localeName = language == Language::Japanese ? "Japanese_Japan.932" : "English_United States.1252";
    window::WindowServices services{spooler, ui, shell, system, installationKey_};
    dialog = std::make_unique<window::CTndMain_UIDlg>(services, language, std::move(arguments));
    ASSERT_TRUE(dialog->Create());
}

std::string MainDialogTest::installFolder() const {
    return root / "Install";
}

std::string MainDialogTest::spoolFolder() const {
    return installFolder() + "\\Output";
}

// Writes one job description file whose name the caller chooses.
void MainDialogTest::addWaitingJob(const std::string& name) {
    testing_support::writeFile(spoolFolder() + "\\" + name, "[Document]\r\nName=job\r\n");
}

// The folder is created first because the profile write needs it to exist.
void MainDialogTest::writeSetting(const char* section, const std::string& key, const std::string& value) {
    testing_support::createFolders(settingsFolder());
    ::WritePrivateProfileStringA(section, key.c_str(), value.c_str(), settingsFile().c_str());
}

std::string MainDialogTest::setting(const char* section, const std::string& key) const {
    return readValue(settingsFile(), section, key.c_str());
}

std::string MainDialogTest::placementSetting(const char* section, const char* key) const {
    return readValue(placementFile(), section, key);
}

HWND MainDialogTest::item(int id) const {
    return ::GetDlgItem(dialog->GetSafeHwnd(), id);
}

bool MainDialogTest::checked(int id) const {
    return ::SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool MainDialogTest::enabled(int id) const {
    return ::IsWindowEnabled(item(id)) != FALSE;
}

bool MainDialogTest::visible(int id) const {
    // This reads the control's own WS_VISIBLE bit rather than calling IsWindowVisible, which also
    // checks the parent windows.
    return (::GetWindowLongW(item(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string MainDialogTest::textOf(int id) const {
    return framework::Control(item(id)).textUtf8();
}

std::vector<std::string> MainDialogTest::comboEntries(int id) const {
    const framework::ComboBox combo(item(id));
    std::vector<std::string> entries;
    for (int index = 0; index < combo.GetCount(); ++index) {
        entries.push_back(combo.textAt(index));
    }
    return entries;
}

std::string MainDialogTest::comboSelection(int id) const {
    return framework::ComboBox(item(id)).selectedText().value_or("<none>");
}

void MainDialogTest::click(int id) {
    ::SendMessageW(item(id), BM_CLICK, 0, 0);
}

// Setting the selection by program sends no CBN_SELCHANGE, so the notification the control would
// send is posted here by hand. An entry not found clears the selection but still notifies.
void MainDialogTest::choose(int comboId, const std::string& entry) {
    const framework::ComboBox combo(item(comboId));
    combo.SetCurSel(combo.FindStringExact(-1, entry));
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(item(comboId)));
}

// This only sets the text; the handlers that commit a memo see it once leave or Enter follows.
void MainDialogTest::typeInto(int editId, const std::string& text) {
    ::SetWindowTextA(item(editId), text.c_str());
}

// Sends only the focus-loss notification; the keyboard focus does not actually move.
void MainDialogTest::leave(int editId) {
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(editId, EN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(item(editId)));
}

// A moved-from vector is not guaranteed empty, so it is cleared explicitly.
std::vector<testing_support::RecordedMessageBox> MainDialogTest::takeBoxes() {
    auto boxes = std::move(ui.boxes);
    ui.boxes.clear();
    return boxes;
}

} // namespace window_tests
