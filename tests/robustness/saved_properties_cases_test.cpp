// Damaged saved printer properties files through a whole engine run: empty, shorter than a device
// mode, written for another printer, with sizes that claim more than the file holds, far too long, a
// folder in the file's place. The printer prints with the file or its own defaults, or is skipped with
// its message while the other printer prints; nothing is lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/robustness/engine_harness.h"
#include "testing/fake_printing.h"

namespace {

using robustness::EngineHarness;
using robustness::kPrinterA;
using robustness::kPrinterB;
using testing_support::makeDevMode;

std::vector<BYTE> withFixedPart(std::vector<BYTE> bytes, const std::function<void(DEVMODEA&)>& change) {
    DEVMODEA mode = testing_support::devModeFields(bytes);
    change(mode);
    std::memcpy(bytes.data(), &mode, sizeof(mode));
    return bytes;
}

enum class Use {
    Saved,    // Printer A prints with the file's device mode
    Defaults, // Printer A prints with its own defaults, without a message
    Skipped,  // "Failed in reading DEVMODE." and Printer A prints nothing
};

struct SavedCase {
    const char* name;
    std::function<void(EngineHarness&)> arrange; // writes _Prop0 (or what stands in its place)
    Use use;
    const char* deviceName = kPrinterA; // dmDeviceName of the mode Printer A prints with
};

std::function<void(EngineHarness&)> saved(std::vector<BYTE> bytes) {
    return [bytes](EngineHarness& h) {
        testing_support::writeFile(h.settingsFolder() + "\\_Prop0", std::string(bytes.begin(), bytes.end()));
    };
}

const std::vector<BYTE> kSound = makeDevMode(kPrinterA, DMPAPER_A3, DMORIENT_PORTRAIT, 4, 16);

const SavedCase kCases[] = {
    {"sound", saved(kSound), Use::Saved},
    {"empty", saved({}), Use::Skipped},
    {"ten bytes", saved(std::vector<BYTE>(10, 0x41)), Use::Skipped},
    {"one byte short of a device mode",
     saved(std::vector<BYTE>(kSound.begin(), kSound.begin() + sizeof(DEVMODEA) - 1)), Use::Skipped},
    {"written for another printer", saved(makeDevMode(kPrinterB, DMPAPER_LETTER, DMORIENT_LANDSCAPE, 2, 8)),
     Use::Saved, kPrinterB},
    {"written for a printer of a 40-character name",
     saved(makeDevMode(std::string(40, 'Q'), DMPAPER_A4, DMORIENT_PORTRAIT, 1, 8)), Use::Saved,
     "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ"},
    {"dmDriverExtra larger than the file",
     saved(withFixedPart(kSound, [](DEVMODEA& m) { m.dmDriverExtra = 0xFFFF; })), Use::Skipped},
    {"dmSize larger than the file", saved(withFixedPart(kSound, [](DEVMODEA& m) { m.dmSize = 0xFFF0; })),
     Use::Skipped},
    {"dmSize too small for the paper fields",
     saved(withFixedPart(kSound, [](DEVMODEA& m) { m.dmSize = offsetof(DEVMODEA, dmFormName); })),
     Use::Skipped},
    {"dmSize zero", saved(withFixedPart(kSound, [](DEVMODEA& m) { m.dmSize = 0; })), Use::Skipped},
    {"bytes after the driver's part", saved([] {
         auto bytes = kSound;
         bytes.resize(bytes.size() + 1000, 0x5A);
         return bytes;
     }()),
     Use::Saved},
    {"a megabyte", saved(std::vector<BYTE>(1 << 20, 0x41)), Use::Skipped},
    {"random bytes of a device mode's length", saved([] {
         std::vector<BYTE> bytes(kSound.size());
         unsigned seed = 17;
         for (auto& b : bytes) {
             seed = seed * 1103515245u + 12345u;
             b = BYTE(seed >> 16);
         }
         return bytes;
     }()),
     Use::Skipped},
    {"a folder in the file's place",
     [](EngineHarness& h) { testing_support::createFolders(h.settingsFolder() + "\\_Prop0"); },
     Use::Defaults},
    {"switch on without a file", [](EngineHarness&) {}, Use::Defaults},
    {"switch off with a sound file",
     [](EngineHarness& h) {
         saved(kSound)(h);
         h.setSetting("Printers", "prop1", "0");
     },
     Use::Defaults},
    {"switch of another value",
     [](EngineHarness& h) {
         saved(kSound)(h);
         h.setSetting("Printers", "prop1", "-1");
     },
     Use::Saved},
};

void PrintTo(const SavedCase& c, std::ostream* out) {
    *out << c.name;
}

class SavedPropertiesFiles : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedPropertiesFiles, PrintWithThemOrTheDefaultsOrSkipThePrinterWithAMessage) {
    const SavedCase& c = GetParam();
    EngineHarness h;
    h.writeSoundJob(2);
    h.setSetting("Printers", "prop1", "1");
    c.arrange(h);
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run();

    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> messages = c.use == Use::Skipped
                                                  ? std::vector<std::string>{"Failed in reading DEVMODE."}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(h.messages(), messages);
    EXPECT_EQ(h.printedPages(kPrinterB).size(), 1u) << "the other printer did not print";
    const auto printedA = h.printedPages(kPrinterA);
    if (c.use == Use::Skipped) {
        EXPECT_TRUE(printedA.empty());
    } else {
        ASSERT_EQ(printedA.size(), 1u);
        EXPECT_EQ(printedA[0], before.jobPages);
        const auto resets = h.printing.callsOf("ResetDCA", kPrinterA);
        ASSERT_FALSE(resets.empty());
        const DEVMODEA mode = testing_support::devModeFields(resets[0].devMode);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mode.dmDeviceName)),
                  c.use == Use::Saved ? c.deviceName : kPrinterA);
        // The job's paper replaces the saved one; the saved copies stay, the defaults take the job's.
        EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
        if (c.use == Use::Defaults) {
            EXPECT_EQ(mode.dmCopies, 1);
        }
    }
    robustness::expectNothingLost(h, before, exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedPropertiesFiles, ::testing::ValuesIn(kCases),
                         robustness::caseName<SavedCase>);

} // namespace
