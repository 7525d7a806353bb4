// The driver settings model against the real registry: hive order, defaults, INI overrides, saving.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driverui/driver_settings.h"
#include "testing/test_registry_root.h"
#include "testing/temp_folder.h"

namespace driverui_tests {
namespace {

using namespace lumo;

constexpr DWORD kBothHives = kCurrentUser | kLocalMachine;
const std::wstring kPostconverterKey = L"Application\\Postconverter";

template <typename Record>
Record filledWithGarbage() {
    Record record;
    std::memset(&record, 0x41, sizeof(record));
    return record;
}

template <typename Record>
bool isCleared(const Record& record) {
    const Record cleared{};
    return std::memcmp(&record, &cleared, sizeof(Record)) == 0;
}

TEST(SettingsLoad, MissingGroupKeyFailsAndLeavesTheRecordCleared) {
    const testing_support::TestRegistryRoot root;
    auto converter = filledWithGarbage<ConverterSettings>();
    ::SetLastError(0);
    EXPECT_FALSE(loadConverterSettings(converter, kBothHives, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(converter.enabled, 0u) << "cleared, not the default 1";
    EXPECT_TRUE(isCleared(converter));
}

TEST(SettingsLoad, CurrentUserWinsValueByValueOverLocalMachine) {
    const testing_support::TestRegistryRoot root;
    root.setNumber(HKEY_CURRENT_USER, kPostconverterKey, L"Enabled", 1);
    root.setNumber(HKEY_LOCAL_MACHINE, kPostconverterKey, L"Enabled", 0);
    root.setText(HKEY_LOCAL_MACHINE, kPostconverterKey, L"Executable File", L"C:\\Tandora\\Tandora.exe");
    root.setNumber(HKEY_LOCAL_MACHINE, kPostconverterKey, L"Transfer Mode", 3);
    root.setText(HKEY_LOCAL_MACHINE, kPostconverterKey, L"Pipe Name", L"\\\\.\\pipe\\tnd");
    root.setNumber(HKEY_LOCAL_MACHINE, kPostconverterKey, L"Timeout", 2500);

    ApplicationSettings record{};
    ASSERT_TRUE(
        loadApplicationSettings(kPostconverter, record, kBothHives, root.path(), kCurrentSession, L""));
    EXPECT_EQ(record.enabled, 1u);
    EXPECT_EQ(std::wstring(record.executableFile), L"C:\\Tandora\\Tandora.exe");
    EXPECT_EQ(std::wstring(record.expandedExecutableFile), L"C:\\Tandora\\Tandora.exe");
    EXPECT_EQ(record.transferMode, 3u);
    EXPECT_EQ(std::wstring(record.pipeName), L"\\\\.\\pipe\\tnd");
    EXPECT_EQ(record.timeout, 2500u);
    EXPECT_EQ(record.messageId, 0u) << "missing everywhere: the default";
}

TEST(SettingsLoad, ValueMissingWhereTheLastHiveHasNoKeyFailsTheLoad) {
    const testing_support::TestRegistryRoot root;
    root.setNumber(HKEY_CURRENT_USER, L"Converter", L"Enabled", 1);
    root.setText(HKEY_CURRENT_USER, L"Converter", L"Output Directory", L"C:\\out");
    auto record = filledWithGarbage<ConverterSettings>();
    EXPECT_FALSE(loadConverterSettings(record, kBothHives, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_PATH_NOT_FOUND)) << "\"Threads\" is in neither hive";
    EXPECT_TRUE(isCleared(record));

    // The same key alone in the current user, read from that hive only: missing values take defaults.
    ASSERT_TRUE(loadConverterSettings(record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(record.threads, 1u);
    EXPECT_EQ(record.showProgress, 1u);
    EXPECT_EQ(record.pagesPerSheet, 1u);
}

TEST(SettingsLoad, DefaultsFillWhatNoHiveHolds) {
    const testing_support::TestRegistryRoot root;
    root.createKey(HKEY_CURRENT_USER, L"Converter\\PDF");
    root.createKey(HKEY_LOCAL_MACHINE, L"Converter\\PDF");
    root.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Grayscale", 1);
    PdfSettings pdf{};
    ASSERT_TRUE(loadPdfSettings(pdf, kBothHives, root.path(), L""));
    EXPECT_EQ(pdf.imageQuality, 80u);
    EXPECT_EQ(pdf.multipage, 1u);
    EXPECT_EQ(pdf.grayscale, 1u);
    EXPECT_EQ(pdf.enabled, 0u);
    EXPECT_EQ(std::wstring(pdf.userPassword), L"");
}

TEST(SettingsLoad, EnvironmentReferencesAreKeptAndExpandedApart) {
    const testing_support::TestRegistryRoot root;
    wchar_t systemRoot[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH), 0u);
    root.setText(HKEY_CURRENT_USER, kPostconverterKey, L"Executable File", L"%SystemRoot%\\Tandora.exe");
    ApplicationSettings record{};
    ASSERT_TRUE(
        loadApplicationSettings(kPostconverter, record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::wstring(record.executableFile), L"%SystemRoot%\\Tandora.exe");
    EXPECT_EQ(std::wstring(record.expandedExecutableFile), std::wstring(systemRoot) + L"\\Tandora.exe");

    root.setText(HKEY_CURRENT_USER, kPostconverterKey, L"Executable File", L"");
    ASSERT_TRUE(
        loadApplicationSettings(kPostconverter, record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::wstring(record.expandedExecutableFile), L"");
}

TEST(SettingsLoad, LongTextsAreCutToTheirFields) {
    const testing_support::TestRegistryRoot root;
    const std::wstring longFolder = L"C:\\" + std::wstring(1497, L'd');
    root.setText(HKEY_CURRENT_USER, L"Converter", L"Output Directory", longFolder);
    root.setText(HKEY_CURRENT_USER, L"Converter\\PDF", L"Author", std::wstring(100, L'a'));
    ConverterSettings converter{};
    ASSERT_TRUE(loadConverterSettings(converter, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::wstring(converter.outputDirectory), longFolder.substr(0, 1023));
    EXPECT_EQ(std::wstring(converter.expandedOutputDirectory), longFolder.substr(0, 1023));
    PdfSettings pdf{};
    ASSERT_TRUE(loadPdfSettings(pdf, kCurrentUser, root.path(), L""));
    EXPECT_EQ(std::wstring(pdf.author), std::wstring(63, L'a'));
}

TEST(SettingsLoad, TextsEndAtTheirFirstZero) {
    const testing_support::TestRegistryRoot root;
    const wchar_t data[] = L"first\0second";
    root.setRaw(HKEY_CURRENT_USER, L"Converter\\EMF", L"Embedded fonts directory", REG_SZ,
                std::string(reinterpret_cast<const char*>(data), sizeof(data)));
    // An odd byte count and no terminating zero at all.
    root.setRaw(HKEY_CURRENT_USER, L"Converter", L"File name mask", REG_SZ, std::string("a\0b\0c", 5));
    EmfSettings emf{};
    ASSERT_TRUE(loadEmfSettings(emf, kCurrentUser, root.path(), L""));
    EXPECT_EQ(std::wstring(emf.embeddedFontsDirectory), L"first");
    ConverterSettings converter{};
    ASSERT_TRUE(loadConverterSettings(converter, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::wstring(converter.fileNameMask), L"abc") << "the odd last byte is read too";
}

TEST(SettingsLoad, WideNumbersFailTheirHive) {
    const testing_support::TestRegistryRoot root;
    const unsigned long long wide = 5;
    const std::string qword(reinterpret_cast<const char*>(&wide), sizeof(wide));
    // Wide in the current user, a DWORD in the local machine: the local machine gives it.
    root.setRaw(HKEY_CURRENT_USER, L"Converter\\EMF", L"Thin line width", REG_QWORD, qword);
    root.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Thin line width", 7);
    EmfSettings emf{};
    ASSERT_TRUE(loadEmfSettings(emf, kBothHives, root.path(), L""));
    EXPECT_EQ(emf.thinLineWidth, 7u);

    // Wide in the last hive tried: the load fails.
    root.setRaw(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Thin line width", REG_QWORD, qword);
    EXPECT_FALSE(loadEmfSettings(emf, kBothHives, root.path(), L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_MORE_DATA));
    EXPECT_TRUE(isCleared(emf));
}

TEST(SettingsLoad, UsersHiveIsTheCurrentUsersKeyBelowTheirSid) {
    const testing_support::TestRegistryRoot root;
    root.setNumber(HKEY_CURRENT_USER, L"Converter\\EMF", L"Thick line width", 9);
    EmfSettings emf{};
    ASSERT_TRUE(loadEmfSettings(emf, kUsersHive, root.path(), L""));
    EXPECT_EQ(emf.thickLineWidth, 9u);
}

TEST(SettingsLoad, RefusesUnknownKindsAndEmptyHiveSets) {
    const testing_support::TestRegistryRoot root;
    root.createKey(HKEY_CURRENT_USER, kPostconverterKey);
    auto record = filledWithGarbage<ApplicationSettings>();
    EXPECT_FALSE(loadApplicationSettings(3, record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(isCleared(record));
    EXPECT_FALSE(loadApplicationSettings(kPostconverter, record, 0, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(saveApplicationSettings(3, record, kCurrentUser, root.path()));
}

TEST(SettingsIni, OverridesReplaceOnlyNonEmptyTextsAndNumbersOtherThanMinusOne) {
    const testing_support::TestRegistryRoot root;
    root.setNumber(HKEY_CURRENT_USER, kPostconverterKey, L"Transfer Mode", 0);
    root.setNumber(HKEY_CURRENT_USER, kPostconverterKey, L"Timeout", 300);
    root.setText(HKEY_CURRENT_USER, kPostconverterKey, L"Window Title", L"Stored title");
    root.setText(HKEY_CURRENT_USER, kPostconverterKey, L"Window Class", L"Stored class");
    const testing_support::TempFolder folder;
    const std::string ini = folder / "overrides.ini";
    testing_support::writeFile(ini, "[OnPOSTCONVERTER]\r\nTransfer Mode=1\r\nTimeout=-1\r\nWindow Title=\r\n"
                                    "Window Class=Overridden\r\nExecutable File=%SystemRoot%\\x.exe\r\n"
                                    "[OnPRECONVERTER]\r\nMessage Id=77\r\n");
    ApplicationSettings record{};
    ASSERT_TRUE(loadApplicationSettings(kPostconverter, record, kCurrentUser, root.path(), kCurrentSession,
                                        std::wstring(ini.begin(), ini.end())));
    EXPECT_EQ(record.transferMode, 1u);
    EXPECT_EQ(record.timeout, 300u);
    EXPECT_EQ(std::wstring(record.windowTitle), L"Stored title");
    EXPECT_EQ(std::wstring(record.windowClass), L"Overridden");
    EXPECT_EQ(record.messageId, 0u) << "another group's section";
    EXPECT_EQ(std::wstring(record.executableFile), L"%SystemRoot%\\x.exe");
    EXPECT_NE(std::wstring(record.expandedExecutableFile).find(L"\\x.exe"), std::wstring::npos);
    EXPECT_EQ(std::wstring(record.expandedExecutableFile).find(L'%'), std::wstring::npos);
}

TEST(SettingsSave, WritesTypedValuesThatLoadBackUnchanged) {
    const testing_support::TestRegistryRoot root;
    ApplicationSettings application{};
    application.enabled = 1;
    application.transferMode = kTransferPipe;
    wcscpy(application.executableFile, L"%ProgramFiles%\\Tandora\\Tandora.exe");
    wcscpy(application.pipeName, L"\\\\.\\pipe\\x");
    application.timeout = 4000;
    application.pipeLaunchApplication = 1;
    ASSERT_TRUE(saveApplicationSettings(kPreconverter, application, kCurrentUser, root.path()));
    ApplicationSettings loaded{};
    ASSERT_TRUE(
        loadApplicationSettings(kPreconverter, loaded, kCurrentUser, root.path(), kCurrentSession, L""));
    std::memset(loaded.expandedExecutableFile, 0, sizeof(loaded.expandedExecutableFile));
    EXPECT_EQ(std::memcmp(&loaded, &application, sizeof(application)), 0);
    EXPECT_FALSE(root.keyExists(HKEY_LOCAL_MACHINE, L"Application\\Preconverter"));
    EXPECT_EQ(root.number(HKEY_CURRENT_USER, L"Application\\Preconverter", L"Timeout"), 4000u);
    const auto stored = root.raw(HKEY_CURRENT_USER, L"Application\\Preconverter", L"Pipe Name");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, DWORD(REG_SZ));
    EXPECT_EQ(stored->bytes.size(), (std::wcslen(L"\\\\.\\pipe\\x") + 1) * 2) << "terminating zero included";

    ConverterSettings converter{};
    converter.threads = 4;
    converter.pagesPerSheet = 16;
    wcscpy(converter.fileNameMask, L"%d-%n");
    ASSERT_TRUE(saveConverterSettings(converter, kCurrentUser, root.path()));
    ConverterSettings converterLoaded{};
    ASSERT_TRUE(loadConverterSettings(converterLoaded, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::memcmp(&converterLoaded, &converter, sizeof(converter)), 0);

    EmfSettings emf{};
    emf.thickLineWidth = 999;
    emf.extraBottomSpace = 3;
    wcscpy(emf.embeddedFontsDirectory, L"C:\\fonts");
    ASSERT_TRUE(saveEmfSettings(emf, kCurrentUser, root.path()));
    EmfSettings emfLoaded{};
    ASSERT_TRUE(loadEmfSettings(emfLoaded, kCurrentUser, root.path(), L""));
    EXPECT_EQ(std::memcmp(&emfLoaded, &emf, sizeof(emf)), 0);
}

TEST(SettingsSave, BothHivesValueByValueStoppingAtTheFirstFailure) {
    const testing_support::TestRegistryRoot root;
    // A non-volatile key cannot be made below a volatile one: the local machine's group key fails.
    root.createKey(HKEY_LOCAL_MACHINE, L"", REG_OPTION_VOLATILE);
    PdfSettings pdf{};
    pdf.enabled = 1;
    pdf.multipage = 1;
    EXPECT_FALSE(savePdfSettings(pdf, kBothHives, root.path()));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_CHILD_MUST_BE_VOLATILE));
    EXPECT_EQ(root.number(HKEY_CURRENT_USER, L"Converter\\PDF", L"Enabled"), 1u);
    EXPECT_FALSE(root.number(HKEY_CURRENT_USER, L"Converter\\PDF", L"Multipage"))
        << "the next value must wait until the first is in both hives";
    EXPECT_FALSE(root.keyExists(HKEY_LOCAL_MACHINE, L"Converter\\PDF"));
}

TEST(SettingsSave, BothHivesGetEveryValue) {
    const testing_support::TestRegistryRoot root;
    ConverterSettings converter{};
    converter.drawBorders = 1;
    ASSERT_TRUE(saveConverterSettings(converter, kBothHives, root.path()));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(root.number(hive, L"Converter", L"Draw Borders"), 1u);
        EXPECT_EQ(root.text(hive, L"Converter", L"File name mask"), L"");
    }
}

} // namespace
} // namespace driverui_tests
