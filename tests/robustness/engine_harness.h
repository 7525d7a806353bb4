// One print engine run inside the test program: a job in a spool folder of its own with real EMF
// pages, two in-memory printers that read those pages through the real GDI, recorded message boxes, and
// the checks that a run lost nothing the user did not choose to discard.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "engine/tests/playback_fixture.h"
#include "testing/fake_shell.h"
#include "testing/real_metafile_printing.h"
#include "testing/recording_user_interface.h"
#include "testing/temp_folder.h"

namespace robustness {

inline constexpr char kPrinterA[] = "Printer A";
inline constexpr char kPrinterB[] = "Printer B";

class EngineHarness {
public:
    EngineHarness();

    testing_support::TempFolder root;
    testing_support::FakeShell shell;
    testing_support::RecordingUserInterface ui;
    engine_testing::EngineSystem system;
    testing_support::RealMetafilePrinting printing;
    engine::EngineContext context{printing, printing, ui, shell, system};

    [[nodiscard]] std::string spoolFolder() const { return root / "Tandora\\Output"; }
    [[nodiscard]] std::string jobFile() const { return spoolFolder() + "\\job1.ini"; }
    [[nodiscard]] std::string spoolPdf() const { return spoolFolder() + "\\job1.pdf"; }
    [[nodiscard]] std::string pagePath(int pageIndex) const;
    [[nodiscard]] std::string pdfFolder() const { return root / "PDF"; }
    [[nodiscard]] std::string settingsFolder() const { return root / "AppData\\Roaming\\Tandora"; }
    [[nodiscard]] std::string settingsFile() const { return settingsFolder() + "\\Tandi.ini"; }
    [[nodiscard]] std::string placementFile() const { return settingsFolder() + "\\Place.ini"; }
    [[nodiscard]] std::string logFolder() const { return root / "ProgramData\\Tandora\\Log"; }

    // Real EMF pages 0 ... count - 1 in the spool folder (the pages listed landscape), and the job's PDF.
    void writePages(int count, const std::set<int>& landscape = {});
    void writeSpoolPdf();
    // A page file of the user's outside the spool folder, which no run may delete.
    [[nodiscard]] std::string outsidePage() const { return root / "Elsewhere\\keep.emf"; }
    void writeOutsidePage();
    // The job description file a sound driver writes for the pages above.
    [[nodiscard]] std::string soundJob(int pageCount) const;
    // Writes the job description file and puts its path on the command line.
    void writeJob(const std::string& text);
    // A sound job of `pageCount` pages: the pages, the job's PDF and the job description file.
    void writeSoundJob(int pageCount);
    void setSetting(const char* section, const char* key, const std::string& value);

    // One run of the engine, bounded in time; its exit code. A run over its time ends the test program
    // with `what` as the reason.
    int run(std::string what = "one engine run");

    // The page files played in ended documents of a printer, in order, one list per document.
    [[nodiscard]] std::vector<std::vector<std::string>> printedPages(const std::string& printer) const;
    [[nodiscard]] std::vector<std::string> messages() const { return ui.texts(); }
};

// What a run starts from, to check afterwards that nothing was lost.
struct SpoolSnapshot {
    std::vector<std::wstring> emfFiles; // every page file in the spool folder
    std::vector<std::string> jobPages;  // the page files of the job as the engine reads its entries
    std::vector<std::string> targets;   // the target printers in slot order
    bool pdf = false;                   // the job's PDF is in the spool folder
    bool pdfKept = false;               // PDF output is on
    std::vector<std::string> pdfFolder; // what the PDF folder holds
};
[[nodiscard]] SpoolSnapshot takeSnapshot(EngineHarness& harness);

// The checks that hold after every run, whatever the input was:
// - every message box has a text;
// - nothing is left open (printer handles, DCs, documents, metafiles);
// - a page file that is gone was printed in an ended document on the last target printer (or no
//   printer was chosen at all), and every target printer that did not print the whole job said why;
// - the job's PDF is still in the spool folder, arrived in the PDF folder, or PDF output is off;
// - the job description file is gone only after a run that ended normally.
void expectNothingLost(EngineHarness& harness, const SpoolSnapshot& before, int exitCode);

// A case's name as a test name: every character but letters and digits becomes '_'.
[[nodiscard]] std::string testName(const char* caseName);
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return testName(info.param.name);
}

} // namespace robustness
