// The PDF details dialog made from its real template, modeless: what it shows of the settings file,
// its radio buttons, and what OK and Cancel leave in the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "testing/settings_folder_fixture.h"
#include "window/framework/controls.h"
#include "window/pdf_details_dialog.h"
#include "window/resource.h"

namespace window_tests {
namespace {

using platform::Language;

// Default passed to GetPrivateProfileStringA, so an absent key reads back as this text.
constexpr char kMissing[] = "<missing>";
// Same order as kButtons: each key belongs to the button at the same index.
constexpr const char* kKeys[] = {"SameName.PDF", "yyyymmddmm.PDF", "Overwrite", "Seqnumber"};
constexpr int kButtons[] = {IDC_PDF_SAME_NAME, IDC_PDF_DATE_NAME, IDC_PDF_OVERWRITE, IDC_PDF_SEQUENCE};

// The four keys in the order of kKeys; nullptr: the key is missing.
using PdfKeys = std::array<const char*, 4>;
// Ticks of the four buttons in the order of kButtons.
using Ticks = std::array<bool, 4>;

// Creates the dialog modeless with a nullptr parent, so tests click and read its controls
// directly, with no modal loop.
class PdfDetailsTest : public testing_support::SettingsFolderFixture {
protected:
    // The settings folder is made first because the profile writer does not create folders.
    // nullptr entries are skipped and stay absent.
    void writeKeys(const PdfKeys& keys) {
        testing_support::createFolders(settingsFolder());
        for (size_t index = 0; index < keys.size(); ++index) {
            if (keys[index] != nullptr) {
                ::WritePrivateProfileStringA("PDF File", kKeys[index], keys[index], settingsFile().c_str());
            }
        }
    }

    [[nodiscard]] std::string setting(const char* key) const {
        // The 64-byte buffer fits the one-character values these tests store.
        char value[64] = {};
        ::GetPrivateProfileStringA("PDF File", key, kMissing, value, sizeof(value), settingsFile().c_str());
        return value;
    }

    void open(Language language = Language::English) {
        dialog = std::make_unique<window::CDlgPdf>(settingsFile(), language, nullptr);
        // Create builds the window from its template; the ASSERT ends the test here if that fails.
        ASSERT_TRUE(dialog->Create());
    }

    [[nodiscard]] HWND item(int id) const { return dialog->GetDlgItem(id); }
    [[nodiscard]] bool ticked(int id) const {
        return ::SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    [[nodiscard]] Ticks ticks() const {
        return {ticked(kButtons[0]), ticked(kButtons[1]), ticked(kButtons[2]), ticked(kButtons[3])};
    }
    // Both collision buttons must share one enabled state. A mismatch fails the test, and the
    // Overwrite button's state is returned.
    [[nodiscard]] bool collisionChoiceEnabled() const {
        const bool overwrite = ::IsWindowEnabled(item(IDC_PDF_OVERWRITE)) != FALSE;
        EXPECT_EQ(overwrite, ::IsWindowEnabled(item(IDC_PDF_SEQUENCE)) != FALSE);
        return overwrite;
    }
    // BM_CLICK makes the button act as if the user clicked it, so radio ticks and enabling change
    // as they would for a user.
    void click(int id) { ::SendMessageW(item(id), BM_CLICK, 0, 0); }
    // OK and Cancel get WM_COMMAND with BN_CLICKED and the button's handle, sent straight to the
    // dialog.
    void press(int id) {
        ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(item(id)));
    }

    std::unique_ptr<window::CDlgPdf> dialog;
};

// One settings file: its four keys, the expected ticks, and whether the collision pair is enabled.
struct ShownCase {
    const char* name;
    PdfKeys keys;
    Ticks ticks;
    bool collisionEnabled;
};

class PdfDetailsShownTest : public PdfDetailsTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(PdfDetailsShownTest, EachButtonShowsItsOwnKey) {
    writeKeys(GetParam().keys);
    open();
    EXPECT_EQ(ticks(), GetParam().ticks);
    EXPECT_EQ(collisionChoiceEnabled(), GetParam().collisionEnabled);
    // Opening writes nothing.
    for (size_t index = 0; index < 4; ++index) {
        // Each key reads back as written, or as kMissing when it was never there.
        EXPECT_EQ(setting(kKeys[index]),
                  GetParam().keys[index] != nullptr ? GetParam().keys[index] : kMissing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PdfDetailsShownTest,
    ::testing::Values(
        // Without keys the dialog has defaults of its own: the collision default is numbering here.
        ShownCase{"NoKeys", {nullptr, nullptr, nullptr, nullptr}, {true, false, false, true}, true},
        ShownCase{"SameNameOverwrite", {"1", "0", "1", "0"}, {true, false, true, false}, true},
        ShownCase{"DateNameNumbering", {"0", "1", "0", "1"}, {false, true, false, true}, false},
        // Hand-edited files: both or neither button of a pair; the date key has the last word on enabling.
        ShownCase{"BothNames", {"1", "1", "1", "0"}, {true, true, true, false}, false},
        ShownCase{"NeitherName", {"0", "0", "1", "0"}, {false, false, true, false}, true},
        ShownCase{"BothCollisions", {"1", "0", "1", "1"}, {true, false, true, true}, true},
        ShownCase{"NeitherCollision", {"1", "0", "0", "0"}, {true, false, false, false}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// before is the file at open; clicks are the buttons clicked in order; after holds all four keys
// expected once OK is pressed.
struct SavedCase {
    const char* name;
    PdfKeys before;
    std::vector<int> clicks;
    std::array<const char*, 4> after;
};

class PdfDetailsOkTest : public PdfDetailsTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(PdfDetailsOkTest, OkSavesBothPairsAsTheButtonsStand) {
    writeKeys(GetParam().before);
    open();
    for (const int id : GetParam().clicks) {
        click(id);
    }
    // OK is sent as WM_COMMAND, not clicked, then endedWith confirms the dialog ended with IDOK.
    press(IDOK);
    EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDOK));
    for (size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(setting(kKeys[index]), GetParam().after[index]) << kKeys[index];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PdfDetailsOkTest,
    ::testing::Values(
        SavedCase{"Unchanged", {"1", "0", "1", "0"}, {}, {"1", "0", "1", "0"}},
        SavedCase{"DefaultsOfTheDialog", {nullptr, nullptr, nullptr, nullptr}, {}, {"1", "0", "0", "1"}},
        SavedCase{"NumberingChosen", {"1", "0", "1", "0"}, {IDC_PDF_SEQUENCE}, {"1", "0", "0", "1"}},
        // The disabled collision choice keeps its tick and is saved with it.
        SavedCase{"DateNameKeepsTheCollisionChoice",
                  {"1", "0", "1", "0"},
                  {IDC_PDF_DATE_NAME},
                  {"0", "1", "1", "0"}},
        SavedCase{"BackToTheSameName",
                  {"0", "1", "0", "1"},
                  {IDC_PDF_SAME_NAME, IDC_PDF_OVERWRITE},
                  {"1", "0", "1", "0"}},
        SavedCase{"NeitherNameSavesTheDateName", {"0", "0", "1", "0"}, {}, {"0", "1", "1", "0"}},
        SavedCase{"NeitherCollisionSavesNumbering", {"1", "0", "0", "0"}, {}, {"1", "0", "0", "1"}},
        SavedCase{"BothNamesSaveTheSameName", {"1", "1", "0", "1"}, {}, {"1", "0", "0", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfDetailsTest, RadioButtonsTickThemselvesAndUntickTheirPartner) {
    writeKeys({"1", "0", "1", "0"});
    open();
    // Clicking the date name unticks the same name and disables the collision pair, which keeps
    // its Overwrite tick.
    click(IDC_PDF_DATE_NAME);
    EXPECT_EQ(ticks(), (Ticks{false, true, true, false}));
    EXPECT_FALSE(collisionChoiceEnabled());
    click(IDC_PDF_SAME_NAME);
    EXPECT_EQ(ticks(), (Ticks{true, false, true, false}));
    EXPECT_TRUE(collisionChoiceEnabled());
    click(IDC_PDF_SEQUENCE);
    EXPECT_EQ(ticks(), (Ticks{true, false, false, true}));
    click(IDC_PDF_OVERWRITE);
    EXPECT_EQ(ticks(), (Ticks{true, false, true, false}));
}

TEST_F(PdfDetailsTest, APairTickedTwiceInTheFileBecomesOneChoiceOnAClick) {
    // With all four keys at "1", both buttons of each pair open ticked.
    writeKeys({"1", "1", "1", "1"});
    open();
    // Clicking one button in each pair leaves only that button ticked.
    click(IDC_PDF_SAME_NAME);
    click(IDC_PDF_SEQUENCE);
    EXPECT_EQ(ticks(), (Ticks{true, false, false, true}));
    EXPECT_TRUE(collisionChoiceEnabled());
}

TEST_F(PdfDetailsTest, CancelWritesNothing) {
    writeKeys({"1", "0", "1", "0"});
    // The whole file text is compared, so any key written before Cancel fails the test.
    const std::string before = testing_support::readFile(settingsFile());
    open();
    click(IDC_PDF_DATE_NAME);
    click(IDC_PDF_SEQUENCE);
    press(IDCANCEL);
    EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
    EXPECT_EQ(testing_support::readFile(settingsFile()), before);
}

struct LayoutCase {
    Language language;
    std::string caption;
    std::array<std::string, 4> buttons;
};

class PdfDetailsLayoutTest : public PdfDetailsTest, public ::testing::WithParamInterface<LayoutCase> {};

// The caption and four button texts are read as UTF-8 and change with the language passed to the
// dialog.
TEST_P(PdfDetailsLayoutTest, TextsFollowTheWindowLanguage) {
    open(GetParam().language);
    EXPECT_EQ(framework::Control(dialog->GetSafeHwnd()).textUtf8(), GetParam().caption);
    for (size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(framework::Control(item(kButtons[index])).textUtf8(), GetParam().buttons[index]);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PdfDetailsLayoutTest,
                         ::testing::Values(LayoutCase{Language::Japanese,
                                                      "PDF ファイル名",
                                                      {"[元ファイル].pdf", "日付[yyyymmddmmss].pdf",
                                                       "上書きする", "[元ファイル] (連番).pdf"}},
                                           LayoutCase{Language::English,
                                                      "PDF file name",
                                                      {"[Document name].pdf", "Date[yyyymmddmmss].pdf",
                                                       "Overwrite", "[Document name] (number).pdf"}}));

} // namespace
} // namespace window_tests
