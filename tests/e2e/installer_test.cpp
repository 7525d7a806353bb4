// The built installer under Wine, run silently as an administrator's script would: it puts programs,
// help files, spool folder, driver settings and Start menu in place, the engine it registers runs a
// job, and its uninstaller takes all of it away again while the user's own settings stay.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/installation.h"
#include "testing/kept_file.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;
using testing_support::fileExists;
using testing_support::folderExists;
using testing_support::KeptFile;
using testing_support::kProductKey;
using testing_support::kUninstallKey;
using testing_support::machineKeyExists;
using testing_support::machineNumber;
using testing_support::machineText;
using testing_support::removeAnyInstallation;
using testing_support::shellFolder;
using testing_support::userSettingsFolder;

// Both keys hang under the product key. The App Paths key is where Windows looks up a program
// started by its bare name.
const std::string kPostconverterKey = std::string(kProductKey) + "\\Application\\Postconverter";
const std::string kConverterKey = std::string(kProductKey) + "\\Converter";
const std::string kQuilletAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quillet.exe";

// The paper-size tool is optional in the build, so every file list and check that involves it
// depends on whether it was built.
bool quilletBuilt() {
    return fileExists(testing_support::builtProgramsFolder() + "\\Quillet.exe");
}

// What the build hands to the installer; each must arrive byte for byte.
std::vector<std::string> shippedFiles() {
    // Uninstall.exe is not listed because the installer creates it rather than copying it from the
    // build; the tests check it separately.
    std::vector<std::string> files{"Tandora.exe", "Tnd3UI.exe", "Ovelle.dll",      "Formalto.exe",
                                   "Help.pdf",    "HelpEn.pdf", "TndJobWriter.exe"};
    if (quilletBuilt()) {
        files.emplace_back("Quillet.exe");
    }
    return files;
}

// Adds one line for every message box caught during the run, so failures show what the setup
// program displayed.
std::string describeBoxes(const testing_support::SetupRun& run) {
    std::string text;
    for (const auto& box : run.boxes) {
        text += "\n  unexpected message box: " + automation::describe(box);
    }
    return text;
}

::testing::AssertionResult cleanRun(const testing_support::SetupRun& run) {
    // A run counts as clean only when it ended in time, exited with 0 and showed no message box. A
    // timeout is reported first, since its exit code means nothing.
    if (!run.ended) {
        return ::testing::AssertionFailure() << "did not end in time" << describeBoxes(run);
    }
    if (run.exitCode != 0 || !run.boxes.empty()) {
        return ::testing::AssertionFailure() << "exit code " << run.exitCode << describeBoxes(run);
    }
    return ::testing::AssertionSuccess();
}

template <typename Interface>
struct ComRelease {
    // Releases the COM object when its unique_ptr goes out of scope, so every early return in
    // readShortcut lets go of what it acquired.
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease<Interface>>;

struct Shortcut {
    std::wstring target;
    std::wstring arguments;
};

// Creates a shell link object, loads the .lnk file through its IPersistFile interface, then reads
// the target and arguments. Any failing step returns nullopt. COM must already be initialized on
// the calling thread. SLGP_RAWPATH returns the stored path without expanding environment
// variables.
std::optional<Shortcut> readShortcut(const std::wstring& path) {
    IShellLinkW* rawLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&rawLink)))) {
        return std::nullopt;
    }
    ComPtr<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        return std::nullopt;
    }
    ComPtr<IPersistFile> file(rawFile);
    if (FAILED(file->Load(path.c_str(), STGM_READ))) {
        return std::nullopt;
    }
    // Both buffers are zero-filled, so data() gives a terminated string even when a call writes
    // less than the buffer holds.
    std::array<wchar_t, MAX_PATH> target{};
    std::array<wchar_t, 1024> arguments{};
    if (FAILED(link->GetPath(target.data(), int(target.size()), nullptr, SLGP_RAWPATH)) ||
        FAILED(link->GetArguments(arguments.data(), int(arguments.size())))) {
        return std::nullopt;
    }
    return Shortcut{target.data(), arguments.data()};
}

// Converts from the ANSI code page. One wide character per input byte is always enough room, so
// "C:\\Program Files" (16 bytes) fits in 16. A failed conversion yields an empty string.
std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), result.data(), int(result.size()));
    result.resize(length > 0 ? size_t(length) : 0);
    return result;
}

struct StartMenuLink {
    std::wstring name;
    std::wstring target;
    std::wstring arguments;
};

// Each entry gives the link name, the target relative to the installation folder, and the
// arguments. Only the settings entry takes "/m", and each language opens its own help file.
std::vector<StartMenuLink> startMenuLinks(bool japanese) {
    if (japanese) {
        return {{L"タンドラ３ 設定ウインドウ", L"Tnd3UI.exe", L"/m"},
                {L"タンドラ３ ヘルプ", L"Help.pdf", L""},
                {L"Tandora のアンインストール", L"Uninstall.exe", L""}};
    }
    return {{L"Tandora 3 Settings", L"Tnd3UI.exe", L"/m"},
            {L"Tandora 3 Help", L"HelpEn.pdf", L""},
            {L"Uninstall Tandora", L"Uninstall.exe", L""}};
}

class InstalledProduct : public ::testing::Test {
protected:
    // Installs once for the whole suite, and every test reads that same installation. Without a
    // build tree it installs nothing and lets SetUp fail each test.
    static void SetUpTestSuite() {
        if (testing_support::buildTree().empty()) {
            return;
        }
        removeAnyInstallation();
        setup_ = testing_support::runSetup();
    }
    // Removes the installation after the last test, so later suites start from a machine without
    // the product.
    static void TearDownTestSuite() { removeAnyInstallation(); }

    void SetUp() override {
        ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
        // Every test fails on its own when the shared setup run was not clean, instead of checking
        // an installation that may be partial.
        ASSERT_TRUE(cleanRun(setup_)) << "TandoraSetup.exe /S";
    }

    // The default folder the silent install is expected to use; registry values and shortcut
    // targets are compared against it.
    const std::string folder_ = testing_support::defaultInstallFolder();
    static inline testing_support::SetupRun setup_;
};

TEST_F(InstalledProduct, PutsEveryProgramAndBothHelpFilesIntoProgramFiles) {
    EXPECT_NE(folder_.find("Program Files\\Tandora"), std::string::npos) << folder_;
    for (const std::string& file : shippedFiles()) {
        const std::string installed = folder_ + "\\" + file;
        ASSERT_TRUE(fileExists(installed)) << installed;
        // Compares the whole contents byte for byte, so a file altered during packaging fails even
        // when its size is right.
        EXPECT_TRUE(testing_support::readFile(installed) ==
                    testing_support::readFile(testing_support::builtProgramsFolder() + "\\" + file))
            << file << " differs from the built one";
    }
    EXPECT_TRUE(fileExists(folder_ + "\\Uninstall.exe"));
}

TEST_F(InstalledProduct, CreatesTheEmptySpoolFolder) {
    // The spool folder must exist right after installation, and must hold no entries yet.
    const std::string spool = folder_ + "\\Output";
    ASSERT_TRUE(folderExists(spool));
    EXPECT_TRUE(testing_support::folderEntries(spool).empty());
}

TEST_F(InstalledProduct, NamesItsFolderAndTellsTheDriverToStartTheEngineAndSpoolIntoOutput) {
    struct Text {
        std::string key;
        const char* value;
        std::string expected;
    };
    for (const Text& row : std::vector<Text>{
             {kProductKey, "Installation Directory", folder_},
             {kPostconverterKey, "Executable File", folder_ + "\\Tandora.exe"},
             {kConverterKey, "Output Directory", folder_ + "\\Output"},
         }) {
        // machineText gives an optional value, so a missing registry value fails the comparison
        // instead of reading as empty.
        EXPECT_EQ(machineText(row.key, row.value), row.expected)
            << row.key << " / " << row.value << " (REG_SZ)";
    }
    struct Number {
        std::string key;
        const char* value;
        DWORD expected;
    };
    for (const Number& row : std::vector<Number>{
             {kPostconverterKey, "Enabled", 1},
             {kPostconverterKey, "Transfer Mode", 0}, // on the command line
             {kConverterKey, "Enabled", 1},
             {kConverterKey + "\\EMF", "Enabled", 0},
             {kConverterKey + "\\PDF", "Enabled", 1},
         }) {
        EXPECT_EQ(machineNumber(row.key, row.value), row.expected)
            << row.key << " / " << row.value << " (REG_DWORD)";
    }
}

// The property pages read the user's values first and the machine's after them; a group missing in
// both would load as zeros and be saved back so.
TEST_F(InstalledProduct, EveryDriverSettingsGroupExistsInTheMachineHive) {
    for (const char* group :
         {"Application\\Preprocessor", "Application\\Preconverter", "Application\\Postconverter", "Converter",
          "Converter\\EMF", "Converter\\PDF"}) {
        // Every group is required, including those the installer writes no value checked here
        // into.
        EXPECT_TRUE(machineKeyExists(std::string(kProductKey) + "\\" + group)) << group;
    }
}

TEST_F(InstalledProduct, RegistersItsUninstallerWithTheSystem) {
    EXPECT_EQ(machineText(kUninstallKey, "DisplayName"), "Tandora 3");
    // The path is quoted because it contains spaces; the quiet form adds /S for a silent removal.
    EXPECT_EQ(machineText(kUninstallKey, "UninstallString"), "\"" + folder_ + "\\Uninstall.exe\"");
    EXPECT_EQ(machineText(kUninstallKey, "QuietUninstallString"), "\"" + folder_ + "\\Uninstall.exe\" /S");
    EXPECT_EQ(machineText(kUninstallKey, "InstallLocation"), folder_);
}

// Started by hand, the settings window needs "/m", else it closes at once when no job waits.
TEST_F(InstalledProduct, StartMenuOpensTheSettingsWindowAndTheHelpOfTheSessionsLanguage) {
    // The expected names and help file follow the primary language of the user's default UI
    // language.
    const bool japanese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
    const std::wstring menu = wide(shellFolder(CSIDL_COMMON_PROGRAMS)) + L"\\Tandora\\";
    const std::wstring installed = wide(folder_) + L"\\";
    const std::vector<StartMenuLink> links = startMenuLinks(japanese);
    // COM has to be initialized on this thread before readShortcut can create the shell link
    // object.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (const StartMenuLink& link : links) {
        const auto shortcut = readShortcut(menu + link.name + L".lnk");
        // Entries are reported by their zero-based index in links, worked out from the element's
        // address.
        ASSERT_TRUE(shortcut.has_value()) << "missing Start menu entry #" << (&link - links.data());
        // Compared without regard to case, as Windows paths are.
        EXPECT_TRUE(::lstrcmpiW(shortcut->target.c_str(), (installed + link.target).c_str()) == 0)
            << "entry #" << (&link - links.data()) << " starts the wrong file";
        EXPECT_TRUE(shortcut->arguments == link.arguments) << "entry #" << (&link - links.data());
    }
    ::CoUninitialize();
}

TEST_F(InstalledProduct, PaperSizeToolIsFoundByItsBareName) {
    if (!quilletBuilt()) {
        GTEST_SKIP() << "the build has no Quillet.exe yet";
    }
    // The empty value name reads the key's default value, which must hold the tool's full
    // installed path.
    EXPECT_EQ(machineText(kQuilletAppPathKey, ""), folder_ + "\\Quillet.exe");
}

// The driver's part played by hand: a job with no pages written into the spool folder the registry
// names, and the engine the registry names started with its path, quoted, as the only argument.
TEST_F(InstalledProduct, EngineNamedInTheDriverSettingsRunsAJobFromTheSpoolFolderAndEnds) {
    const auto engine = machineText(kPostconverterKey, "Executable File");
    const auto spool = machineText(kConverterKey, "Output Directory");
    // Both values must be present before they are dereferenced below.
    ASSERT_TRUE(engine && spool);

    KeptFile settings(userSettingsFolder() + "\\Tandi.ini");
    // Writes a minimal user configuration with one printer, PDF File set to 0 and Interactive Mode
    // disabled.
    testing_support::writeFile(userSettingsFolder() + "\\Tandi.ini", "[Printers]\r\nPrinter1=Tnd-PDF-A\r\n"
                                                                     "Available1=1\r\nprop1=0\r\n"
                                                                     "[PDF File]\r\nyes=0\r\n"
                                                                     "[Interactive Mode]\r\nEnable=0\r\n");
    const std::string job = *spool + "\\installer-e2e-job.ini";
    // A job with no EMF pages. PaperSize 9 is the Windows A4 code, and 2100 by 2970 is A4 (210 by
    // 297 mm) in tenths of a millimetre.
    testing_support::writeFile(job,
                               "[Document]\r\nName=installer check\r\nPaperSize=9\r\nPaperSizeName=A4\r\n"
                               "PaperWidth=2100\r\nPaperLength=2970\r\nCopies=1\r\n[EMF]\r\nCount=0\r\n");

    automation::Program run;
    ASSERT_TRUE(run.start("\"" + *engine + "\" \"" + job + "\"", false, *spool));
    // The job file is deleted before the assertion, so a timeout still leaves the spool folder
    // empty for other tests.
    const bool ended = run.waitForExit(30s);
    ::DeleteFileA(job.c_str());
    ASSERT_TRUE(ended) << "the engine did not end";
    EXPECT_EQ(run.exitCode(), 0u);
    for (const auto& box : run.boxes()) {
        ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
    }
}

class Uninstalling : public ::testing::Test {
protected:
    // Each test installs on its own, so every test starts and ends on a machine without the
    // product.
    void SetUp() override {
        ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
        removeAnyInstallation();
    }
    void TearDown() override { removeAnyInstallation(); }
};

TEST_F(Uninstalling, RemovesProgramsRegistryAndStartMenuButKeepsTheUserSettings) {
    const std::string folder = testing_support::defaultInstallFolder();
    // Records whether the parent key existed beforehand; the later check only requires that
    // uninstalling leaves that state unchanged.
    const bool makerKeyBefore =
        machineKeyExists("Software\\Ombrix"); // other tests keep keys of their own there
    ASSERT_TRUE(cleanRun(testing_support::runSetup()));
    KeptFile settings(userSettingsFolder() + "\\Tandi.ini");
    const std::string userSettings = "[Printers]\r\nPrinter1=Kept printer\r\nAvailable1=1\r\n";
    // Written after installation, so any change the uninstaller makes to it shows in the final
    // byte comparison.
    testing_support::writeFile(userSettingsFolder() + "\\Tandi.ini", userSettings);

    ASSERT_TRUE(cleanRun(testing_support::runUninstaller(folder))) << "Uninstall.exe /S";

    for (const std::string& file : shippedFiles()) {
        EXPECT_FALSE(fileExists(folder + "\\" + file)) << file << " left behind";
    }
    EXPECT_FALSE(fileExists(folder + "\\Uninstall.exe"));
    // The installation folder itself has to go, not only the files in it.
    EXPECT_FALSE(folderExists(folder)) << "the empty installation folder stays";
    EXPECT_FALSE(folderExists(shellFolder(CSIDL_COMMON_PROGRAMS) + "\\Tandora"));
    EXPECT_FALSE(machineKeyExists(kProductKey)) << "driver settings left in the machine hive";
    EXPECT_EQ(machineKeyExists("Software\\Ombrix"), makerKeyBefore);
    EXPECT_FALSE(machineKeyExists(kUninstallKey));
    EXPECT_FALSE(machineKeyExists(kQuilletAppPathKey));
    EXPECT_EQ(testing_support::readFile(userSettingsFolder() + "\\Tandi.ini"), userSettings);
}

TEST_F(Uninstalling, KeepsJobsThatStillWaitInTheSpoolFolder) {
    const std::string folder = testing_support::defaultInstallFolder();
    ASSERT_TRUE(cleanRun(testing_support::runSetup()));
    const std::string job = folder + "\\Output\\waiting.ini";
    testing_support::writeFile(job, "[Document]\r\nName=waiting\r\n");

    ASSERT_TRUE(cleanRun(testing_support::runUninstaller(folder)));

    // A job still waiting in the spool folder must survive, while every shipped program goes.
    // removeTree then clears the folder the job keeps alive.
    EXPECT_TRUE(fileExists(job));
    for (const std::string& file : shippedFiles()) {
        EXPECT_FALSE(fileExists(folder + "\\" + file)) << file << " left behind";
    }
    testing_support::removeTree(folder);
}

// Installed again into another folder, the product belongs to the new folder: the old folder's
// uninstaller takes its own files only.
TEST_F(Uninstalling, TheOldFoldersUninstallerLeavesAReinstallationElsewhereAlone) {
    // The drive part of the default folder, for example "C:" from "C:\\Program Files\\Tandora", so
    // both folders land on the same drive.
    const std::string drive = testing_support::defaultInstallFolder().substr(0, 2);
    const std::string first = drive + "\\Tandora e2e\\first";
    const std::string second = drive + "\\Tandora e2e\\second";
    ASSERT_TRUE(cleanRun(testing_support::runSetup(first)));
    // After the first install, the engine path points into the first folder; the second install
    // must move it.
    EXPECT_EQ(machineText(kPostconverterKey, "Executable File"), first + "\\Tandora.exe");
    ASSERT_TRUE(cleanRun(testing_support::runSetup(second)));
    EXPECT_EQ(machineText(kProductKey, "Installation Directory"), second);
    EXPECT_EQ(machineText(kPostconverterKey, "Executable File"), second + "\\Tandora.exe");
    EXPECT_EQ(machineText(kConverterKey, "Output Directory"), second + "\\Output");

    // Removing the first folder must leave the second installation's files, registry values and
    // Start menu folder in place.
    ASSERT_TRUE(cleanRun(testing_support::runUninstaller(first)));
    EXPECT_FALSE(folderExists(first));
    EXPECT_TRUE(fileExists(second + "\\Tandora.exe"));
    EXPECT_EQ(machineText(kPostconverterKey, "Executable File"), second + "\\Tandora.exe");
    EXPECT_EQ(machineText(kUninstallKey, "InstallLocation"), second);
    EXPECT_TRUE(folderExists(shellFolder(CSIDL_COMMON_PROGRAMS) + "\\Tandora"));

    ASSERT_TRUE(cleanRun(testing_support::runUninstaller(second)));
    EXPECT_FALSE(folderExists(second));
    EXPECT_FALSE(machineKeyExists(kProductKey));
    // Removes the common parent folder, which neither uninstaller touches.
    testing_support::removeTree(drive + "\\Tandora e2e");
}

// A running settings window holds its program file open: a silent installation gives up with exit
// code 2 before it touches anything, rather than replacing half the programs.
TEST(InstallingWhileTheSettingsWindowIsOpen, EndsWithCode2AndInstallsNothing) {
    ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
    removeAnyInstallation();
    // Runs once for each language's window title, each time on a machine with nothing installed.
    for (const wchar_t* title : {L"Tandora 3(Setting Window)", L"タンドラ３(設定ウインドウ)"}) {
        // A small dialog-class popup with the settings window's caption, created in this process
        // for the installer to find.
        HWND window = ::CreateWindowExW(0, L"#32770", title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        const auto run = testing_support::runSetup();
        ::DestroyWindow(window);

        EXPECT_TRUE(run.ended);
        // The English title starts with 'T', so it is reported as window #1.
        EXPECT_EQ(run.exitCode, 2u) << "window #" << (title[0] == L'T' ? 1 : 2);
        EXPECT_TRUE(run.boxes.empty()) << describeBoxes(run);
        // Nothing installed means neither the installation folder nor the product key exists.
        EXPECT_FALSE(folderExists(testing_support::defaultInstallFolder()));
        EXPECT_FALSE(machineKeyExists(kProductKey));
    }
}

} // namespace
