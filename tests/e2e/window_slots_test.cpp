// The printer slots chosen by a user in the installed settings window decide where the next job
// prints: the window, driven as a user drives it, enables two slots with printers of its lists and
// disables two others, and a submitted job prints on exactly the two enabled printers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "product_in_use.h"
#include "testing/installation.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "window/resource.h"

namespace {

using namespace std::chrono_literals;

constexpr char kVirtualPrinter[] = "Tandora";

struct Slot {
    int number;
    int enableBox;
    int printerList;
};
constexpr Slot kSlot1{1, IDC_SLOT1_ENABLE, IDC_SLOT1_PRINTER};
constexpr Slot kSlot2{2, IDC_SLOT2_ENABLE, IDC_SLOT2_PRINTER};
constexpr Slot kSlot3{3, IDC_SLOT3_ENABLE, IDC_SLOT3_PRINTER};
constexpr Slot kSlot4{4, IDC_SLOT4_ENABLE, IDC_SLOT4_PRINTER};

class SlotsChosenInTheWindow : public e2e::ProductInUse {
protected:
    static void SetUpTestSuite() {
        ProductInUse::SetUpTestSuite();
        if (!testing_support::buildTree().empty()) {
            std::string output;
            queueAdded_ = testing_support::addCupsQueue(kVirtualPrinter, "A4", 0, &output) == 0;
            queueProblem_ = output;
        }
    }
    static void TearDownTestSuite() {
        testing_support::cupsQueue("remove-queue", kVirtualPrinter);
        ProductInUse::TearDownTestSuite();
    }

    void SetUp() override {
        ProductInUse::SetUp();
        ASSERT_TRUE(queueAdded_) << queueProblem_;
        // As the window leaves it after its first start on a machine whose default printer is
        // Tnd-PDF-A: slot 1 enabled with that printer, every other slot off; no PDF, no interactive mode.
        std::vector<std::string> lines{"[Printers]", "Printer1=Tnd-PDF-A", "Available1=1", "prop1=0"};
        for (int slot = 2; slot <= 10; ++slot) {
            lines.push_back("Available" + std::to_string(slot) + "=0");
        }
        for (const char* line : {"[PDF File]", "yes=0", "[Interactive Mode]", "Enable=0"}) {
            lines.emplace_back(line);
        }
        writeSettings(lines);
        setJobLog(true);
    }

    void TearDown() override {
        if (window_.running()) {
            if (dialog_ != nullptr) {
                (void)automation::postClose(dialog_);
            }
            // Closing may ask about waiting jobs; none wait here, so any box is unexpected.
            EXPECT_TRUE(window_.waitForExit(20s)) << "the settings window did not close";
        }
        for (const auto& box : window_.boxes()) {
            ADD_FAILURE() << "unexpected message box of the settings window: " << automation::describe(box);
        }
    }

    void openWindow() {
        dialog_ = startSettingsWindow(window_);
        ASSERT_NE(dialog_, nullptr) << "the settings window did not appear";
    }

    // A user's action on the window must not bring up a message box.
    void expectNoBox(const char* action) {
        const auto boxes = automation::messageBoxes(window_.processId());
        for (const auto& box : boxes) {
            ADD_FAILURE() << action << ": unexpected message box: " << automation::describe(box);
            (void)automation::answerMessageBox(box, automation::dismissingButton(box));
        }
    }

    void enable(const Slot& slot, bool on) {
        ASSERT_TRUE(automation::setChecked(dialog_, slot.enableBox, on)) << "slot " << slot.number;
        expectNoBox("switching a slot");
        EXPECT_EQ(automation::checkState(dialog_, slot.enableBox), on ? BST_CHECKED : BST_UNCHECKED)
            << "slot " << slot.number;
    }

    void choose(const Slot& slot, const std::wstring& printer) {
        ASSERT_TRUE(automation::selectComboItem(dialog_, slot.printerList, printer))
            << "slot " << slot.number;
        expectNoBox("choosing a printer");
    }

    automation::Program window_;
    HWND dialog_ = nullptr;
    static inline bool queueAdded_ = false;
    static inline std::string queueProblem_;
};

std::string setting(const char* key) {
    std::array<char, 128> value{};
    ::GetPrivateProfileStringA("Printers", key, "(missing)", value.data(), static_cast<DWORD>(value.size()),
                               (testing_support::userSettingsFolder() + "\\Tandi.ini").c_str());
    return value.data();
}

// The values of several keys of section "Printers", joined with "|".
std::string settings(std::initializer_list<const char*> keys) {
    std::string joined;
    for (const char* key : keys) {
        joined.append(joined.empty() ? "" : "|").append(setting(key));
    }
    return joined;
}

TEST_F(SlotsChosenInTheWindow, OffersThePrintersOfTheSystemButNotTheVirtualPrinter) {
    openWindow();
    const auto items = automation::comboItems(dialog_, kSlot2.printerList);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), L"") << "the empty entry comes first";
    for (const wchar_t* printer : {L"Tnd-Margins", L"Tnd-PDF-A", L"Tnd-PDF-B", L"Tnd-PDF-C"}) {
        EXPECT_NE(std::find(items.begin(), items.end(), printer), items.end());
    }
    EXPECT_EQ(std::find(items.begin(), items.end(), L"Tandora"), items.end());
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
}

TEST_F(SlotsChosenInTheWindow, AJobPrintsOnExactlyTheSlotsEnabledThere) {
    openWindow();
    enable(kSlot2, true);
    choose(kSlot2, L"Tnd-Margins");
    enable(kSlot4, true);
    choose(kSlot4, L"Tnd-PDF-C");
    // Slot 3 gets a printer and is switched off again; slot 1's printer is switched off.
    enable(kSlot3, true);
    choose(kSlot3, L"Tnd-PDF-B");
    enable(kSlot3, false);
    enable(kSlot1, false);

    // Every change is in the settings file at once, before the job arrives.
    EXPECT_EQ(settings({"Available1", "Available2", "Available3", "Available4"}), "0|1|0|1");
    EXPECT_EQ(settings({"Printer2", "Printer3", "Printer4"}), "Tnd-Margins|Tnd-PDF-B|Tnd-PDF-C");

    std::map<std::string, std::set<std::string>> before;
    for (const char* printer : {"Tnd-PDF-A", "Tnd-Margins", "Tnd-PDF-B", "Tnd-PDF-C"}) {
        before[printer] = testing_support::pdfFiles(testing_support::cupsOutputFolder(printer));
    }
    const e2e::JobLogTail log;
    const auto job = testing_support::submitJob("--no-pdf --name \"Chosen in the window\"");
    ASSERT_TRUE(testing_support::cleanRun(job)) << testing_support::describeRun(job);

    for (const char* printer : {"Tnd-Margins", "Tnd-PDF-C"}) {
        const auto pdf =
            testing_support::waitForNewPdf(testing_support::cupsOutputFolder(printer), before[printer], 30s);
        ASSERT_TRUE(pdf.has_value()) << printer << " printed nothing";
        EXPECT_EQ(testing_support::pdfPageCount(*pdf), 3) << printer;
    }
    // Slots 1 and 3 come before slot 4, whose PDF is there: theirs would be as well.
    for (const char* printer : {"Tnd-PDF-A", "Tnd-PDF-B"}) {
        EXPECT_EQ(testing_support::pdfFiles(testing_support::cupsOutputFolder(printer)), before[printer])
            << printer << " printed although its slot is off";
    }
    EXPECT_EQ(log.newLines(),
              (std::vector<std::string>{"\"Chosen in the window\", \"Tnd-Margins\", 3, \"OK\"",
                                        "\"Chosen in the window\", \"Tnd-PDF-C\", 3, \"OK\""}));
    expectNoBox("printing");
    EXPECT_TRUE(window_.running()) << "the window stays open while jobs print";
}

} // namespace
