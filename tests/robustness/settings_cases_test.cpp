// Damaged settings and placement files as the engine reads them: garbage lines, duplicate sections,
// 300-character values, missing keys, switches with values other than 0 and 1, printer names of 127,
// 128 and 300 characters, a settings folder that cannot be made. Each run prints on exactly the
// printers chosen or ends with a clear message, and loses nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/robustness/engine_harness.h"

namespace {

using robustness::EngineHarness;
using robustness::kPrinterA;
using robustness::kPrinterB;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

// The 128-character name is this 127-character one plus one letter, so a name cut to 127
// characters would reach the printer the test adds under kName127.
const std::string kName127(127, 'N');
const std::string kName128 = kName127 + "X";
const std::string kName300(300, 'L');

// Messages are compared for equality, so this text must match the engine's message exactly; the
// expected name is the one the engine quotes, such as the first 127 characters of a 300-character
// name.
std::string cannotOpen(const std::string& printer) {
    return "Can not open printer: " + printer + ".(1)";
}

// One damaged settings case and what the run must give: the exit code, the exact messages in
// order, the printers that print, and whether the PDF arrives.
struct SettingsCase {
    const char* name;
    std::function<void(EngineHarness&)> arrange;
    int exitCode;
    std::vector<std::string> messages;
    // A printer outside this set must print nothing; a printer inside it must print the whole job
    // as one document.
    std::set<std::string> printing; // the printers that print the job
    // Only the cases that end with exit code 1 set this to false.
    bool pdfDelivered = true;
};

// The settings file replaced by this text, with the PDF settings of the harness after it.
std::function<void(EngineHarness&)> settingsText(std::string text) {
    // The text is captured by value, so the function still holds it when the test runs it later;
    // Folder points at the harness's PDF folder, where the test looks for the delivered PDF.
    return [text](EngineHarness& h) {
        writeFile(h.settingsFile(), text + "\r\n[PDF File]\r\nyes=1\r\nFolder=" + h.pdfFolder() +
                                        "\r\nSameName.PDF=1\r\nOverwrite=0\r\n");
    };
}
// Only the pointers of section and key are copied, so they must be literals or otherwise outlive
// the returned function.
std::function<void(EngineHarness&)> setting(const char* section, const char* key, std::string value) {
    return [=](EngineHarness& h) { h.setSetting(section, key, value); };
}
// The first change is made before the second, on the same harness.
std::function<void(EngineHarness&)> both(std::function<void(EngineHarness&)> first,
                                         std::function<void(EngineHarness&)> second) {
    return [=](EngineHarness& h) {
        first(h);
        second(h);
    };
}

// Each arrange runs after the harness has written its sound job and settings, so a case can read
// the harness's settings file and add to it.
const SettingsCase kCases[] = {
    {"sound", [](EngineHarness&) {}, 0, {}, {kPrinterA, kPrinterB}},
    {"garbage lines before the sections",
     [](EngineHarness& h) {
         // Lines outside any section are put in front of the harness's file; both printers must
         // still print.
         writeFile(h.settingsFile(),
                   "no section here\r\n=\r\nkey without section=1\r\n" + readFile(h.settingsFile()));
     },
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"control bytes before the sections",
     [](EngineHarness& h) { writeFile(h.settingsFile(), "\x01\x02\x7f\r\n" + readFile(h.settingsFile())); },
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"a lone bracket before the sections",
     [](EngineHarness& h) { writeFile(h.settingsFile(), "[\r\n]]]\r\n" + readFile(h.settingsFile())); },
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"zero bytes and stray bytes after the sections",
     [](EngineHarness& h) {
         // The length is given because the text holds zero bytes and would end at the first one
         // without it: 14 written bytes plus the literal's closing zero make 15.
         writeFile(h.settingsFile(), readFile(h.settingsFile()) + std::string("\r\n\0\0garbage\xff\r\n", 15));
     },
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"duplicate sections",
     settingsText("[Printers]\r\nAvailable1=1\r\nPrinter1=Printer A\r\n[Printers]\r\nAvailable2=1\r\n"
                  "Printer2=Printer B\r\n[printers]\r\nAvailable1=0\r\n"),
     0,
     {},
     {kPrinterA}},
    {"duplicate keys",
     settingsText("[Printers]\r\nAvailable1=1\r\nPrinter1=Printer A\r\nPrinter1=Printer B\r\n"),
     0,
     {},
     {kPrinterA}},
    {"every key missing",
     [](EngineHarness& h) { writeFile(h.settingsFile(), ""); },
     1,
     {"Printer is not sellected."},
     {},
     false},
    {"no Printers section, PDF on", settingsText(""), 1, {"Printer is not sellected."}, {}, false},
    {"enabled slots without names, PDF on",
     settingsText("[Printers]\r\nAvailable1=1\r\nAvailable2=1\r\n"),
     0,
     {},
     {}},
    {"switch values other than 0 and 1",
     both(setting("Printers", "Available1", "-1"), setting("Printers", "Available2", "7")),
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"switches that add up to 0",
     both(setting("Printers", "Available1", "-1"), setting("Printers", "Available2", "1")),
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"switches that overflow when added",
     both(setting("Printers", "Available1", "2147483647"), setting("Printers", "Available2", "1")),
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"a switch that is no number", setting("Printers", "Available1", "yes"), 0, {}, {kPrinterB}},
    {"values of 300 characters after a number",
     setting("Printers", "Available1", "1" + std::string(299, 'z')),
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"a printer name of 300 characters",
     setting("Printers", "Printer1", kName300),
     0,
     {cannotOpen(kName300.substr(0, 127))},
     {kPrinterB}},
    {"a printer name of exactly 127 characters",
     setting("Printers", "Printer1", kName127),
     0,
     {},
     {kName127, kPrinterB}},
    // Cut to 127 characters it would name the printer above: it must not print there.
    {"a printer name of 128 characters",
     setting("Printers", "Printer1", kName128),
     0,
     {cannotOpen(kName127)},
     {kPrinterB}},
    {"PDF switch of another value", setting("PDF File", "yes", "-5"), 0, {}, {kPrinterA, kPrinterB}},
    {"interactive switch that is no number",
     setting("Interactive Mode", "Enable", "on"),
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"log switch of another value",
     [](EngineHarness& h) {
         // Two log sections, the first with Enable=9; a log switch of any value leaves printing on
         // both printers unchanged.
         writeFile(h.placementFile(), "[Log File]\r\nEnable=9\r\n[Log File]\r\nEnable=0\r\n");
     },
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"a settings file in UTF-16",
     [](EngineHarness& h) {
         // The harness's text becomes UTF-16 behind the FF FE byte-order mark; wchar_t is two
         // bytes on Windows, so each code unit is written as two bytes, little end first.
         const std::wstring text = platform::widen(readFile(h.settingsFile()));
         std::string bytes = "\xff\xfe";
         bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
         writeFile(h.settingsFile(), bytes);
     },
     0,
     {},
     {kPrinterA, kPrinterB}},
    {"a folder in the settings file's place",
     [](EngineHarness& h) {
         ::DeleteFileA(h.settingsFile().c_str());
         // With a folder where the settings file belongs, the run ends with code 1, the message
         // that no printer was chosen, and no PDF.
         testing_support::createFolders(h.settingsFile());
     },
     1,
     {"Printer is not sellected."},
     {},
     false},
    {"a settings folder that cannot be made",
     [](EngineHarness& h) {
         // A file named blocked under the harness root makes every folder below that path
         // impossible to create.
         writeFile(h.root / "blocked", "a file where a folder should be");
         // The application data folder the harness's shell reports now lies under that file, so
         // the engine cannot make its settings folder and ends with its message.
         h.shell.folders[CSIDL_APPDATA] = h.root / "blocked\\AppData";
     },
     1,
     {"Can not get AppIni file path."},
     {},
     false},
};

// Failure output names the case instead of printing its bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsFiles : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFiles, PrintOnTheChosenPrintersOrEndWithAMessage) {
    const SettingsCase& c = GetParam();
    EngineHarness h;
    // Gives the 127-character name a printer to open; the 128-character case must not reach it.
    h.printing.addPrinter(kName127);
    h.writeSoundJob(2);
    c.arrange(h);
    // The snapshot is taken after the damage, so expectNothingLost compares the run with what the
    // engine actually found.
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run();

    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(h.messages(), c.messages);
    // Only these three printers are checked; the 300-character name has no printer, so it cannot
    // print.
    for (const std::string& printer : {std::string(kPrinterA), std::string(kPrinterB), kName127}) {
        const auto printed = h.printedPages(printer);
        if (c.printing.contains(printer)) {
            EXPECT_EQ(printed, std::vector<std::vector<std::string>>{before.jobPages}) << printer;
        } else {
            // The name is cut to 20 characters to keep failure lines short for the long name.
            EXPECT_TRUE(printed.empty()) << printer.substr(0, 20) << " printed";
        }
    }
    // The PDF must be in the PDF folder exactly when the case expects delivery.
    EXPECT_EQ(fileExists(h.pdfFolder() + "\\Quarterly report.pdf"), c.pdfDelivered);
    robustness::expectNothingLost(h, before, exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFiles, ::testing::ValuesIn(kCases),
                         robustness::caseName<SettingsCase>);

} // namespace
