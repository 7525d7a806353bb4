// The driver settings model against the real registry: hive order, defaults, INI overrides, saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "driverui/driver_settings.h"
#include "driverui/password_protection.h"
#include "testing/test_registry_root.h"
#include "testing/temp_folder.h"

namespace driverui_tests {
namespace {

using namespace lumo;

constexpr DWORD kBothHives = kCurrentUser | kLocalMachine;
const std::wstring kPostconverterKey = L"Application\\Postconverter";

// Returns a record with every byte set to one nonzero pattern, so a later check can tell whether a
// load cleared or defaulted each field or left it untouched.
template <typename Record>
Record filledWithGarbage() {
    Record record;
    // Filling and comparing whole records byte by byte relies on the settings records being plain
    // aggregates of numbers and arrays, as the memcmp checks further down also do.
    std::memset(&record, 0x41, sizeof(record));
    return record;
}

// True only when the record's bytes equal a value-initialised record, which means every DWORD is
// zero and every text array holds only zeros.
template <typename Record>
bool isCleared(const Record& record) {
    const Record cleared{};
    return std::memcmp(&record, &cleared, sizeof(Record)) == 0;
}

// The registry layout as the driver core reads it, written out here apart from the code: each
// value's name, type and default, and the record field it fills.
template <typename Record>
struct LayoutValue {
    // The registry value name under the group's key.
    const wchar_t* name;
    // Either REG_DWORD or REG_SZ; checkLayout picks which of the next fields to use from this.
    DWORD type;
    // Expected result when the group key exists but the value is absent. It is used only for
    // REG_DWORD entries, because every text default is checked as empty.
    DWORD defaultNumber;
    // Member pointer to the record's DWORD; null for REG_SZ entries.
    DWORD Record::*number;                           // REG_DWORD values
    // Gives the whole fixed wchar_t array, terminator slot included, so the test can fill it and
    // read it back; empty for REG_DWORD entries.
    std::function<std::span<wchar_t>(Record&)> text; // REG_SZ values: the whole array
    // When set, the stored text must differ from the plain text and decryptText must turn it back
    // into the plain text.
    bool encrypted;
};

// Makes a REG_DWORD entry; the default is 0 unless one is given, and the text accessor stays
// empty.
template <typename Record>
LayoutValue<Record> dword(const wchar_t* name, DWORD Record::*field, DWORD defaultNumber = 0) {
    return {name, REG_DWORD, defaultNumber, field, {}, false};
}

// Makes a REG_SZ entry; N is deduced from the array member, so the span covers all N characters of
// the field.
template <typename Record, size_t N>
LayoutValue<Record> sz(const wchar_t* name, wchar_t (Record::*field)[N], bool encrypted = false) {
    return {name, REG_SZ, 0, nullptr, [field](Record& r) { return std::span<wchar_t>(r.*field); }, encrypted};
}

// One layout serves all three application kinds; only the subkey they are saved under differs.
const std::vector<LayoutValue<ApplicationSettings>> kApplicationLayout = {
    dword(L"Enabled", &ApplicationSettings::enabled),
    dword(L"Early Access", &ApplicationSettings::earlyAccess),
    sz(L"Executable File", &ApplicationSettings::executableFile),
    dword(L"Skip Mode", &ApplicationSettings::skipMode),
    dword(L"Transfer Mode", &ApplicationSettings::transferMode),
    sz(L"Window Title", &ApplicationSettings::windowTitle),
    sz(L"Window Class", &ApplicationSettings::windowClass),
    dword(L"Message Id", &ApplicationSettings::messageId),
    dword(L"Notify All", &ApplicationSettings::notifyAll),
    sz(L"Pipe Name", &ApplicationSettings::pipeName),
    dword(L"Pipe Message Size", &ApplicationSettings::pipeMessageSize),
    dword(L"Pipe Launch Application", &ApplicationSettings::pipeLaunchApplication),
    dword(L"Timeout", &ApplicationSettings::timeout),
};

// Enabled, Threads, Show Progress and Pages Per Sheet default to 1; every other value defaults to
// 0 or empty.
const std::vector<LayoutValue<ConverterSettings>> kConverterLayout = {
    dword(L"Enabled", &ConverterSettings::enabled, 1),
    dword(L"Threads", &ConverterSettings::threads, 1),
    dword(L"Show Progress", &ConverterSettings::showProgress, 1),
    sz(L"Output Directory", &ConverterSettings::outputDirectory),
    dword(L"Cleanup Output", &ConverterSettings::cleanupOutput),
    dword(L"Pages Per Sheet", &ConverterSettings::pagesPerSheet, 1),
    dword(L"Draw Borders", &ConverterSettings::drawBorders),
    sz(L"File name mask", &ConverterSettings::fileNameMask),
};

// Every EMF value defaults to 0 or empty.
const std::vector<LayoutValue<EmfSettings>> kEmfLayout = {
    dword(L"Enabled", &EmfSettings::enabled),
    dword(L"Normalize lines", &EmfSettings::normalizeLines),
    dword(L"Thin line width", &EmfSettings::thinLineWidth),
    dword(L"Thick line width", &EmfSettings::thickLineWidth),
    dword(L"Store embedded fonts", &EmfSettings::storeEmbeddedFonts),
    dword(L"Store system fonts", &EmfSettings::storeSystemFonts),
    sz(L"Embedded fonts directory", &EmfSettings::embeddedFontsDirectory),
    dword(L"Cut document", &EmfSettings::cutDocument),
    dword(L"Extra bottom space", &EmfSettings::extraBottomSpace),
};

// Multipage defaults to 1 and Image Quality to 80; the two password texts are the only values
// stored encrypted.
const std::vector<LayoutValue<PdfSettings>> kPdfLayout = {
    dword(L"Enabled", &PdfSettings::enabled),
    dword(L"Multipage", &PdfSettings::multipage, 1),
    dword(L"Produce PDFA", &PdfSettings::producePdfA),
    dword(L"Timezone", &PdfSettings::timezone),
    dword(L"Page Layout", &PdfSettings::pageLayout),
    dword(L"Page Mode", &PdfSettings::pageMode),
    dword(L"Security Enabled", &PdfSettings::securityEnabled),
    dword(L"Encryption Level", &PdfSettings::encryptionLevel),
    dword(L"User Password Enabled", &PdfSettings::userPasswordEnabled),
    sz(L"User Password", &PdfSettings::userPassword, true),
    dword(L"Owner Password Enabled", &PdfSettings::ownerPasswordEnabled),
    sz(L"Owner Password", &PdfSettings::ownerPassword, true),
    dword(L"Allow Copying", &PdfSettings::allowCopying),
    dword(L"Allow Commenting", &PdfSettings::allowCommenting),
    dword(L"Allow Changing", &PdfSettings::allowChanging),
    dword(L"Allow Printing", &PdfSettings::allowPrinting),
    sz(L"Title", &PdfSettings::title),
    sz(L"Author", &PdfSettings::author),
    sz(L"Producer", &PdfSettings::producer),
    sz(L"Creator", &PdfSettings::creator),
    sz(L"Subject", &PdfSettings::subject),
    sz(L"Keywords", &PdfSettings::keywords),
    dword(L"Cleanup", &PdfSettings::cleanup),
    dword(L"Image Quality", &PdfSettings::imageQuality, 80),
    dword(L"Black and White", &PdfSettings::blackAndWhite),
    dword(L"Grayscale", &PdfSettings::grayscale),
    dword(L"Subsetting", &PdfSettings::subsetting),
    dword(L"MarginX", &PdfSettings::marginX),
    dword(L"MarginY", &PdfSettings::marginY),
};

// A group's whole layout: a record whose every field differs from the others and from its default is
// saved and read back raw by name and type (and loads back whole); an empty group key loads every
// default.
template <typename Record, typename Save, typename Load>
void checkLayout(const std::wstring& subkey, const std::vector<LayoutValue<Record>>& layout, Save save,
                 Load load) {
    // Labels every failure below with the group's subkey. The subkey is narrowed character by
    // character, which holds for the ASCII subkeys used here.
    SCOPED_TRACE(std::string(subkey.begin(), subkey.end()));
    // A fresh unique root, so values left by another group or test cannot be counted.
    const testing_support::TestRegistryRoot root;
    Record record{};
    // texts[i] lines up with layout[i]; DWORD entries get a text too, so that the indexes stay
    // aligned.
    std::vector<std::wstring> texts;
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto& value = layout[i];
        // Index 3 gives "text 3". Each text is distinct and short enough for every field, so a
        // text saved under the wrong name would be caught.
        texts.push_back(L"text " + std::to_wstring(i));
        if (value.type == REG_DWORD) {
            // Each number is 1000 plus the index, so the third entry gets 1002. The numbers differ
            // from each other and from every default (0, 1, 80), so a swapped or defaulted field
            // shows up.
            record.*value.number = DWORD(1000 + i);
        } else {
            const std::span<wchar_t> field = value.text(record);
            // Copies without a terminator; the record was value-initialised, so the rest of the
            // array is already zero and the text ends there.
            std::copy(texts[i].begin(), texts[i].end(), field.begin());
        }
    }
    // Saves to the current user only; every raw read below looks only in that hive.
    ASSERT_TRUE(save(record, kCurrentUser, root.path()));
    // The count of values directly under the group key must equal the layout size, so nothing is
    // saved under a name the layout lacks.
    EXPECT_EQ(root.valueCount(HKEY_CURRENT_USER, subkey), layout.size()) << "no value under another name";
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto& value = layout[i];
        const std::string name(value.name, value.name + std::wcslen(value.name));
        // Reads the raw value first, so a missing value fails with its name before its type or
        // content is checked.
        const auto raw = root.raw(HKEY_CURRENT_USER, subkey, value.name);
        ASSERT_TRUE(raw.has_value()) << name;
        EXPECT_EQ(raw->type, value.type) << name;
        if (value.type == REG_DWORD) {
            EXPECT_EQ(root.number(HKEY_CURRENT_USER, subkey, value.name), DWORD(1000 + i)) << name;
        } else if (value.encrypted) {
            // A missing value reads as empty here, and the raw checks below then fail rather than
            // stopping the whole test.
            const std::wstring stored = root.text(HKEY_CURRENT_USER, subkey, value.name).value_or(L"");
            EXPECT_NE(stored, texts[i]) << name;
            EXPECT_EQ(decryptText(stored), texts[i]) << name;
        } else {
            EXPECT_EQ(root.text(HKEY_CURRENT_USER, subkey, value.name), texts[i]) << name;
        }
    }
    // Loads into a separate record and compares field by field; text fields are compared only up
    // to their first zero.
    Record loaded{};
    ASSERT_TRUE(load(loaded, kCurrentUser, root.path()));
    for (const auto& value : layout) {
        if (value.type == REG_DWORD) {
            EXPECT_EQ(loaded.*value.number, record.*value.number) << value.name;
        } else {
            EXPECT_EQ(std::wstring(value.text(loaded).data()), std::wstring(value.text(record).data()))
                << value.name;
        }
    }

    // A second root that holds only the empty group key. Here the load must succeed and fill in
    // defaults, unlike a missing key, which fails the load.
    const testing_support::TestRegistryRoot empty;
    empty.createKey(HKEY_CURRENT_USER, subkey);
    // Starts from garbage, so any field the load fails to set would keep nonzero bytes and fail
    // its check.
    Record defaults = filledWithGarbage<Record>();
    ASSERT_TRUE(load(defaults, kCurrentUser, empty.path()));
    for (const auto& value : layout) {
        if (value.type == REG_DWORD) {
            EXPECT_EQ(defaults.*value.number, value.defaultNumber) << value.name;
        } else {
            EXPECT_EQ(std::wstring(value.text(defaults).data()), L"") << value.name;
        }
    }
}

// Every group is saved, read back raw and loaded back; the three application kinds share one
// layout but each uses its own subkey.
TEST(SettingsLayout, EveryGroupsValuesByNameTypeAndDefault) {
    const std::pair<DWORD, const wchar_t*> kinds[] = {{kPreprocessor, L"Application\\Preprocessor"},
                                                      {kPreconverter, L"Application\\Preconverter"},
                                                      {kPostconverter, L"Application\\Postconverter"}};
    for (const auto& [kind, subkey] : kinds) {
        // The lambdas fix the kind and add the session argument and an empty INI path, so every
        // group fits the same save and load shape.
        checkLayout(
            subkey, kApplicationLayout,
            [kind](const ApplicationSettings& r, DWORD hives, const std::wstring& rootPath) {
                return saveApplicationSettings(kind, r, hives, rootPath);
            },
            [kind](ApplicationSettings& r, DWORD hives, const std::wstring& rootPath) {
                return loadApplicationSettings(kind, r, hives, rootPath, kCurrentSession, L"");
            });
    }
    // The converter save already has the (record, hives, root) shape and is passed as it is; only
    // its load needs the session argument added.
    checkLayout(L"Converter", kConverterLayout, saveConverterSettings,
                [](ConverterSettings& r, DWORD hives, const std::wstring& rootPath) {
                    return loadConverterSettings(r, hives, rootPath, kCurrentSession, L"");
                });
    // The EMF and PDF loads take no session argument, only the INI path.
    checkLayout(L"Converter\\EMF", kEmfLayout, saveEmfSettings,
                [](EmfSettings& r, DWORD hives, const std::wstring& rootPath) {
                    return loadEmfSettings(r, hives, rootPath, L"");
                });
    checkLayout(L"Converter\\PDF", kPdfLayout, savePdfSettings,
                [](PdfSettings& r, DWORD hives, const std::wstring& rootPath) {
                    return loadPdfSettings(r, hives, rootPath, L"");
                });
}

// A root with no group key in either hive: the load fails with ERROR_PATH_NOT_FOUND and zeroes the
// record rather than filling in defaults.
TEST(SettingsLoad, MissingGroupKeyFailsAndLeavesTheRecordCleared) {
    const testing_support::TestRegistryRoot root;
    auto converter = filledWithGarbage<ConverterSettings>();
    ::SetLastError(0);
    EXPECT_FALSE(loadConverterSettings(converter, kBothHives, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(converter.enabled, 0u) << "cleared, not the default 1";
    EXPECT_TRUE(isCleared(converter));
}

// Enabled is set in both hives, and the current user's 1 beats the local machine's 0. The other
// values exist only in the local machine and still reach the record, so the hive is chosen for
// each value, not for the key as a whole.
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
    // With no environment reference in the text, the expanded copy equals the stored text.
    EXPECT_EQ(std::wstring(record.expandedExecutableFile), L"C:\\Tandora\\Tandora.exe");
    EXPECT_EQ(record.transferMode, 3u);
    EXPECT_EQ(std::wstring(record.pipeName), L"\\\\.\\pipe\\tnd");
    EXPECT_EQ(record.timeout, 2500u);
    EXPECT_EQ(record.messageId, 0u) << "missing everywhere: the default";
}

// The current user's key holds only two values and the local machine has no key at all. Threads
// therefore falls through to the local machine, whose missing key fails the whole load.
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
    // Read from the current user alone, the values its key lacks take their defaults of 1, even
    // though the record was cleared by the failed load before.
    EXPECT_EQ(record.threads, 1u);
    EXPECT_EQ(record.showProgress, 1u);
    EXPECT_EQ(record.pagesPerSheet, 1u);
}

// Both hives hold the key, so values found in neither hive take their defaults, while Grayscale
// comes from the local machine.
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
    // Reads this process's SystemRoot to build the expected expansion; the load expands against
    // the same environment.
    ASSERT_GT(::GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH), 0u);
    root.setText(HKEY_CURRENT_USER, kPostconverterKey, L"Executable File", L"%SystemRoot%\\Tandora.exe");
    ApplicationSettings record{};
    ASSERT_TRUE(
        loadApplicationSettings(kPostconverter, record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::wstring(record.executableFile), L"%SystemRoot%\\Tandora.exe");
    EXPECT_EQ(std::wstring(record.expandedExecutableFile), std::wstring(systemRoot) + L"\\Tandora.exe");

    // Loading an empty path into the same record must also empty the expansion left by the
    // previous load.
    root.setText(HKEY_CURRENT_USER, kPostconverterKey, L"Executable File", L"");
    ASSERT_TRUE(
        loadApplicationSettings(kPostconverter, record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(std::wstring(record.expandedExecutableFile), L"");
}

// Output Directory is cut to its first 1023 characters, in both the stored and the expanded field;
// the 100-character Author is cut to 63.
TEST(SettingsLoad, LongTextsAreCutToTheirFields) {
    const testing_support::TestRegistryRoot root;
    // Three characters plus 1497 gives a 1500-character folder.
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
    // Thirteen characters with the implicit terminator (5 + 1 + 6 + 1), so 26 bytes are written,
    // with a zero after "first".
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
    // The five bytes hold 'a' and 'b' as whole UTF-16 characters plus one lone byte, which is
    // still read as the character 'c'.
    EXPECT_EQ(std::wstring(converter.fileNameMask), L"abc") << "the odd last byte is read too";
}

TEST(SettingsLoad, WideNumbersFailTheirHive) {
    const testing_support::TestRegistryRoot root;
    const unsigned long long wide = 5;
    // The eight bytes of the 64-bit number, which cannot fit a DWORD field.
    const std::string qword(reinterpret_cast<const char*>(&wide), sizeof(wide));
    // Wide in the current user, a DWORD in the local machine: the local machine gives it.
    root.setRaw(HKEY_CURRENT_USER, L"Converter\\EMF", L"Thin line width", REG_QWORD, qword);
    root.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Thin line width", 7);
    EmfSettings emf{};
    ASSERT_TRUE(loadEmfSettings(emf, kBothHives, root.path(), L""));
    EXPECT_EQ(emf.thinLineWidth, 7u);

    // Wide in the last hive tried: the load fails.
    root.setRaw(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Thin line width", REG_QWORD, qword);
    // With no hive left to try, the load fails with ERROR_MORE_DATA and clears the record.
    EXPECT_FALSE(loadEmfSettings(emf, kBothHives, root.path(), L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_MORE_DATA));
    EXPECT_TRUE(isCleared(emf));
}

TEST(SettingsLoad, UsersHiveIsTheCurrentUsersKeyBelowTheirSid) {
    const testing_support::TestRegistryRoot root;
    root.setNumber(HKEY_CURRENT_USER, L"Converter\\EMF", L"Thick line width", 9);
    EmfSettings emf{};
    // A value planted under HKEY_CURRENT_USER is found when loading with kUsersHive.
    ASSERT_TRUE(loadEmfSettings(emf, kUsersHive, root.path(), L""));
    EXPECT_EQ(emf.thickLineWidth, 9u);
}

TEST(SettingsLoad, RefusesUnknownKindsAndEmptyHiveSets) {
    const testing_support::TestRegistryRoot root;
    // The key exists, so the failures below come from the arguments and not from a missing key.
    root.createKey(HKEY_CURRENT_USER, kPostconverterKey);
    auto record = filledWithGarbage<ApplicationSettings>();
    // Kind 3 is refused with ERROR_INVALID_PARAMETER, and the record is cleared even so.
    EXPECT_FALSE(loadApplicationSettings(3, record, kCurrentUser, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(isCleared(record));
    // An empty hive mask is refused in the same way.
    EXPECT_FALSE(loadApplicationSettings(kPostconverter, record, 0, root.path(), kCurrentSession, L""));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(saveApplicationSettings(3, record, kCurrentUser, root.path()));
}

// Only the section for the loaded kind applies. A number there replaces the registry value unless
// it is -1, and a text replaces it unless it is empty, so Timeout keeps 300 and Window Title keeps
// its stored text.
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
    // The expansion ends in the INI's file and contains no '%', without depending on what
    // SystemRoot holds.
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
    // The expanded path is filled by the load and is not part of what was saved, so it is zeroed
    // before comparing against the source record, which left it empty.
    std::memset(loaded.expandedExecutableFile, 0, sizeof(loaded.expandedExecutableFile));
    EXPECT_EQ(std::memcmp(&loaded, &application, sizeof(application)), 0);
    // Saving to the current user alone creates no key in the local machine.
    EXPECT_FALSE(root.keyExists(HKEY_LOCAL_MACHINE, L"Application\\Preconverter"));
    EXPECT_EQ(root.number(HKEY_CURRENT_USER, L"Application\\Preconverter", L"Timeout"), 4000u);
    const auto stored = root.raw(HKEY_CURRENT_USER, L"Application\\Preconverter", L"Pipe Name");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, DWORD(REG_SZ));
    // The pipe name has 10 characters, plus the terminator makes 11 wide characters, so 22 bytes
    // are stored.
    EXPECT_EQ(stored->bytes.size(), (std::wcslen(L"\\\\.\\pipe\\x") + 1) * 2) << "terminating zero included";

    ConverterSettings converter{};
    converter.threads = 4;
    converter.pagesPerSheet = 16;
    wcscpy(converter.fileNameMask, L"%d-%n");
    ASSERT_TRUE(saveConverterSettings(converter, kCurrentUser, root.path()));
    ConverterSettings converterLoaded{};
    ASSERT_TRUE(loadConverterSettings(converterLoaded, kCurrentUser, root.path(), kCurrentSession, L""));
    // The output directory is empty, so its expanded copy stays zero and the whole-record
    // comparison can hold.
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
    // Only the first two values are nonzero; the checks below follow where the save stopped.
    PdfSettings pdf{};
    pdf.enabled = 1;
    pdf.multipage = 1;
    EXPECT_FALSE(savePdfSettings(pdf, kBothHives, root.path()));
    // Enabled reached the current user, but Multipage did not. The save puts each value into both
    // hives before moving to the next one, and it stops at the local machine's failure.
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
    // An empty text is still written: it reads back as an empty string in each hive, not as a
    // missing value.
    ASSERT_TRUE(saveConverterSettings(converter, kBothHives, root.path()));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(root.number(hive, L"Converter", L"Draw Borders"), 1u);
        EXPECT_EQ(root.text(hive, L"Converter", L"File name mask"), L"");
    }
}

} // namespace
} // namespace driverui_tests
