// playback_bench.exe: the engine's playback over the in-memory spooler and GDI against a bare loop that
// makes the same calls for the same pages and nothing else, and against that loop with the file work
// the job needs (its page names read, its page files deleted).
// Usage: [--pages N] [--repetitions N] [--folder WINDOWS_PATH for the job's files].
// Exit code 1 when the sides do not make the same calls or the engine's playback goes wrong.
#include <windows.h>
#include <winspool.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "engine/engine_context.h"
#include "engine/playback.h"
#include "engine/target_printers.h"
#include "testing/fake_printing.h"
#include "testing/fake_shell.h"
#include "testing/fake_system.h"
#include "testing/recording_user_interface.h"
#include "testing/temp_folder.h"

namespace {

using testing_support::FakePrinting;

// Each slot is filled in the constructor, and engineRanWell requires exactly this many printed
// documents.
constexpr int kPrinters = 10;
// EMF frames in hundredths of a millimetre, the same sheet upright and turned; playBare compares
// only right against bottom.
constexpr RECTL kPortrait{0, 0, 21000, 29700};
constexpr RECTL kLandscape{0, 0, 29700, 21000};

// Every fifth page is landscape, so that the device mode really changes between pages.
RECTL frameOf(int page) {
    // Pages count from 0 here, so pages 4, 9, 14 and so on are landscape: 40 of the default 200.
    return page % 5 == 4 ? kLandscape : kPortrait;
}

// A job as the virtual printer leaves it, ten printer slots with saved properties and the job log on,
// all in a temporary folder; the in-memory printers are made afresh for every run.
class PlaybackBench {
public:
    // Writes the settings, saved properties and job description once; every run reuses them.
    explicit PlaybackBench(int pages);

    // Both prepare methods always return true; they return bool to fit Side's prepare.
    [[nodiscard]] bool prepareEngine();
    [[nodiscard]] bool prepareBare(bool withFiles);
    // Returns -1 when the checks after the run fail, which measureInTurn takes as a failure.
    [[nodiscard]] double runEngine();
    [[nodiscard]] double runBare(bool withFiles);
    // The calls of the last run: function, printer and text of each.
    [[nodiscard]] std::vector<std::string> callTrace() const;

    // What the file work of each bare run with files took: reading the page names, deleting the pages.
    std::vector<double> readingTimes;
    // One entry per call of runBare(true), the warm-up included, since measureInTurn calls it
    // there as well.
    std::vector<double> deletingTimes;

private:
    void freshPrinters();
    void writePageFiles();
    // deletePages is true only for the last printer, which deletes each page on disk once it has
    // played it.
    void playBare(const std::string& printer, const std::vector<std::string>& pageFiles, bool deletePages);
    [[nodiscard]] std::vector<std::string> readPageNames() const;
    [[nodiscard]] bool engineRanWell() const;

    int pages_;
    testing_support::TempFolder root_;
    testing_support::FakeShell shell_;
    testing_support::RecordingUserInterface ui_;
    testing_support::FakeSystem system_;
    // Replaced by freshPrinters before every run, so its calls and documents hold only the last
    // run.
    std::unique_ptr<FakePrinting> printing_;
    // The time spent deleting in one bare run with files; reset at the start of each.
    double deleting_ = 0;
    std::vector<std::string> printers_;
    std::vector<std::string> pageFiles_;
    std::string jobFile_;
    std::string settingsFile_;
    // Filled and given its saved properties in the constructor, then passed to every engine run.
    engine::TargetPrinters targets_;
    // The engine and playBare pass this same DOCINFOA, so their StartDocA calls carry the same
    // document name.
    DOCINFOA docInfo_{sizeof(DOCINFOA), "Quarterly report.docx", nullptr, nullptr, 0};
};

PlaybackBench::PlaybackBench(int pages) : pages_(pages) {
    using testing_support::writeFile;
    const std::string appData = root_ / "AppData\\Roaming";
    const std::string commonAppData = root_ / "ProgramData";
    const std::string settingsFolder = appData + "\\Tandora";
    const std::string spoolFolder = root_ / "Tandora\\Output";
    // Application data lives under the temporary root; the fake shell returns these folders for
    // CSIDL_APPDATA and CSIDL_COMMON_APPDATA.
    for (const auto& folder : {settingsFolder, commonAppData, spoolFolder}) {
        testing_support::createFolders(folder);
    }
    shell_.folders[CSIDL_APPDATA] = appData;
    shell_.folders[CSIDL_COMMON_APPDATA] = commonAppData;

    settingsFile_ = settingsFolder + "\\Tandi.ini";
    std::string settings = "[Printers]\r\n";
    // Slots count from 1 in keys and names but from 0 in the arrays and _Prop files: slot 3 writes
    // Printer3=Printer 3 and _Prop2, at index 2.
    for (int slot = 1; slot <= kPrinters; ++slot) {
        const std::string name = "Printer " + std::to_string(slot);
        const std::string n = std::to_string(slot);
        printers_.push_back(name);
        settings += "Printer" + n + "=" + name + "\r\nAvailable" + n + "=1\r\nprop" + n + "=1\r\n";
        targets_.available[size_t(slot - 1)] = 1;
        targets_.names[size_t(slot - 1)] = name;
        const std::vector<BYTE> saved = testing_support::makeDevMode(name);
        writeFile(settingsFolder + "\\_Prop" + std::to_string(slot - 1),
                  std::string(saved.begin(), saved.end()));
    }
    // Every slot is marked available, so both counts are 10.
    targets_.targetCount = targets_.availableSum = kPrinters;
    writeFile(settingsFile_, settings);
    writeFile(settingsFolder + "\\Place.ini", "[Log File]\r\nEnable=1\r\n");
    // The main flow reads the saved properties with the job's settings, before playback.
    engine::readSavedPropertiesOfTargets(targets_, settingsFile_);

    // The job lists Count and File0 to FileN-1 under [EMF]; readPageNames reads back those same
    // keys.
    jobFile_ = spoolFolder + "\\job0001.ini";
    std::string job = "[Document]\r\nName=Quarterly report.docx\r\nPaperSize=9\r\nPaperSizeName=A4\r\n"
                      "Copies=1\r\n[EMF]\r\nCount=" +
                      std::to_string(pages) + "\r\n";
    for (int page = 0; page < pages; ++page) {
        // Page file names count from 0: job0001_0.emf, job0001_1.emf and so on.
        pageFiles_.push_back(spoolFolder + "\\job0001_" + std::to_string(page) + ".emf");
        job += "File" + std::to_string(page) + "=" + pageFiles_.back() + "\r\n";
    }
    writeFile(jobFile_, job);
}

void PlaybackBench::freshPrinters() {
    // Dropping the previous FakePrinting clears its recorded calls and documents.
    printing_ = std::make_unique<FakePrinting>();
    for (const auto& name : printers_) {
        printing_->addPrinter(name);
    }
    for (int page = 0; page < pages_; ++page) {
        // The fake gets each page's frame by path; on disk each page file holds just the three
        // characters "EMF", written by writePageFiles.
        printing_->addMetafile(pageFiles_[size_t(page)], frameOf(page));
    }
}

void PlaybackBench::writePageFiles() {
    for (const auto& path : pageFiles_) {
        testing_support::writeFile(path, "EMF");
    }
}

bool PlaybackBench::prepareEngine() {
    freshPrinters();
    // Cleared so engineRanWell sees only the message boxes of this run.
    ui_.boxes.clear();
    // The last printer deletes the page files: they must be there again.
    writePageFiles();
    return true;
}

bool PlaybackBench::prepareBare(bool withFiles) {
    freshPrinters();
    if (withFiles) {
        writePageFiles();
    }
    return true;
}

double PlaybackBench::runEngine() {
    // *printing_ is given for both of the context's first two parts.
    engine::EngineContext context{*printing_, *printing_, ui_, shell_, system_};
    const double milliseconds = bench::millisecondsOf([&] {
        engine::playOnTargets(context, targets_, pages_, docInfo_, DMPAPER_A4, jobFile_, settingsFile_);
    });
    // Only playOnTargets is timed; the checks come after the timing.
    return engineRanWell() ? milliseconds : -1;
}

bool PlaybackBench::engineRanWell() const {
    if (!ui_.boxes.empty()) {
        std::fprintf(stderr, "playback showed: %s\n", ui_.boxes.front().text.c_str());
        return false;
    }
    for (const auto& document : printing_->documents) {
        // Every document must have ended and hold every page; the first that does not ends the
        // check.
        if (document.end != testing_support::PrintedDocument::End::Ended ||
            document.pages.size() != size_t(pages_)) {
            std::fprintf(stderr, "%s did not print every page\n", document.printer.c_str());
            return false;
        }
    }
    // The engine must have deleted every page file from disk.
    for (const auto& path : pageFiles_) {
        if (testing_support::fileExists(path)) {
            std::fprintf(stderr, "a page file was left: %s\n", path.c_str());
            return false;
        }
    }
    // Fewer than ten documents means some printer got no document.
    return printing_->documents.size() == size_t(kPrinters);
}

double PlaybackBench::runBare(bool withFiles) {
    return bench::millisecondsOf([&] {
        // Without files the names come from memory and nothing is deleted: only the printer calls.
        if (!withFiles) {
            for (const auto& printer : printers_) {
                playBare(printer, pageFiles_, false);
            }
            return;
        }
        // The reading is timed on its own but also falls inside the run's total.
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> names = readPageNames();
        readingTimes.push_back(bench::millisecondsSince(start));
        deleting_ = 0;
        for (size_t i = 0; i < printers_.size(); ++i) {
            // Only the last printer deletes, as the engine does after its last printer.
            playBare(printers_[i], names, i + 1 == printers_.size());
        }
        deletingTimes.push_back(deleting_);
    });
}

std::vector<std::string> PlaybackBench::readPageNames() const {
    std::vector<std::string> names;
    // Each name must fit MAX_PATH; a missing key leaves an empty name, from the "" default.
    char name[MAX_PATH] = {};
    for (int page = 0; page < pages_; ++page) {
        const std::string key = "File" + std::to_string(page);
        ::GetPrivateProfileStringA("EMF", key.c_str(), "", name, sizeof(name), jobFile_.c_str());
        names.emplace_back(name);
    }
    return names;
}

// The engine's calls for one printer: the defaults and the paper lists, then every page reset to its
// orientation, placed and played (and deleted after the last printer, when asked).
void PlaybackBench::playBare(const std::string& printer, const std::vector<std::string>& pageFiles,
                             bool deletePages) {
    FakePrinting& p = *printing_;
    std::string name = printer;
    HANDLE handle = nullptr;
    // Return values are ignored here; sameCalls compares the recorded calls instead.
    p.OpenPrinterA(name.data(), &handle, nullptr);
    // The first call, with no buffer, returns the size the device mode needs; the second fills it.
    std::vector<BYTE> mode(size_t(p.DocumentPropertiesA(nullptr, handle, name.data(), nullptr, nullptr, 0)));
    auto* devMode = reinterpret_cast<DEVMODEA*>(mode.data());
    p.DocumentPropertiesA(nullptr, handle, name.data(), devMode, nullptr, DM_OUT_BUFFER);
    DWORD needed = 0;
    // The first GetPrinterA only reports the size needed; the second fills the buffer of that
    // size.
    p.GetPrinterA(handle, 5, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    p.GetPrinterA(handle, 5, info.data(), needed, &needed);
    const auto* info5 = reinterpret_cast<const PRINTER_INFO_5A*>(info.data());
    // With no buffer DC_PAPERNAMES returns the number of papers; each name gets 64 characters.
    const size_t papers =
        size_t(p.DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERNAMES, nullptr, nullptr));
    std::vector<char> names(papers * 64);
    std::vector<WORD> codes(papers);
    std::vector<POINT> sizes(papers);
    p.DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERNAMES, names.data(), nullptr);
    p.DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERS,
                          reinterpret_cast<LPSTR>(codes.data()), nullptr);
    p.DeviceCapabilitiesA(info5->pPrinterName, info5->pPortName, DC_PAPERSIZE,
                          reinterpret_cast<LPSTR>(sizes.data()), nullptr);
    p.ClosePrinter(handle);

    const HDC dc = p.CreateDCA(nullptr, name.c_str(), nullptr, nullptr);
    p.StartDocA(dc, &docInfo_);
    for (const auto& path : pageFiles) {
        const HENHMETAFILE metafile = p.GetEnhMetaFileA(path.c_str());
        // The engine walks the page's records before it plays them.
        std::vector<BYTE> bits(p.GetEnhMetaFileBits(metafile, 0, nullptr));
        p.GetEnhMetaFileBits(metafile, UINT(bits.size()), bits.data());
        ENHMETAHEADER header{};
        p.GetEnhMetaFileHeader(metafile, sizeof(header), &header);
        // kLandscape, 29700 wide and 21000 high, gives landscape; kPortrait gives portrait.
        devMode->dmOrientation =
            short(header.rclFrame.right > header.rclFrame.bottom ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        p.ResetDCA(dc, devMode);
        const float horzRes = float(p.GetDeviceCaps(dc, HORZRES));
        const float vertRes = float(p.GetDeviceCaps(dc, VERTRES));
        const float horzSize = float(p.GetDeviceCaps(dc, HORZSIZE));
        const float vertSize = float(p.GetDeviceCaps(dc, VERTSIZE));
        // Example: frame right 21000, HORZRES 4960 and HORZSIZE 210 give 21000 × 4960 / 21000 =
        // 4960 device units across.
        const RECT bounds{0, 0, LONG(float(header.rclFrame.right) * horzRes / (horzSize * 100)),
                          LONG(float(header.rclFrame.bottom) * vertRes / (vertSize * 100))};
        p.StartPage(dc);
        p.PlayEnhMetaFile(dc, metafile, &bounds);
        p.EndPage(dc);
        p.DeleteEnhMetaFile(metafile);
        // Deleting is timed apart into deleting_ and also counts in the run's total.
        if (deletePages) {
            const auto start = std::chrono::steady_clock::now();
            ::DeleteFileA(path.c_str());
            deleting_ += bench::millisecondsSince(start);
        }
    }
    p.EndDoc(dc);
    p.DeleteDC(dc);
}

std::vector<std::string> PlaybackBench::callTrace() const {
    std::vector<std::string> trace;
    // One line per call, so two runs can be compared line by line.
    for (const auto& call : printing_->calls) {
        trace.push_back(call.function + " " + call.printer + " " + call.text + " " +
                        std::to_string(call.number));
    }
    return trace;
}

// The floor is only a floor if it makes exactly the engine's calls.
bool sameCalls(PlaybackBench& bench) {
    // The engine runs first, and its trace is taken before prepareBare replaces printing_.
    if (!bench.prepareEngine() || bench.runEngine() < 0) {
        return false;
    }
    const std::vector<std::string> engineCalls = bench.callTrace();
    // The bare loop runs without files here: its file work uses real Windows calls that the fake
    // does not record.
    if (!bench.prepareBare(false) || bench.runBare(false) < 0) {
        return false;
    }
    const std::vector<std::string> bareCalls = bench.callTrace();
    // Runs to the longer trace, showing "(none)" where one ran out, and reports the first index
    // that differs.
    for (size_t i = 0; i < engineCalls.size() || i < bareCalls.size(); ++i) {
        const std::string engineCall = i < engineCalls.size() ? engineCalls[i] : "(none)";
        const std::string bareCall = i < bareCalls.size() ? bareCalls[i] : "(none)";
        if (engineCall != bareCall) {
            std::fprintf(stderr, "call %zu differs: engine %s, bare loop %s\n", i, engineCall.c_str(),
                         bareCall.c_str());
            return false;
        }
    }
    return true;
}

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f ms", value);
    return text;
}

int run(int argc, char** argv) {
    // The job and settings folders go where the caller says (a RAM disk keeps the shared disk's
    // journal out of the figures); TempFolder takes them from there.
    if (const std::string folder = bench::stringOption(argc, argv, "--folder"); !folder.empty()) {
        ::SetEnvironmentVariableA("TMP", folder.c_str());
    }
    // Defaults: 200 pages and 15 rounds; a value that is not positive falls back to these.
    const int pages = bench::intOption(argc, argv, "--pages", 200);
    const int repetitions = bench::intOption(argc, argv, "--repetitions", 15);
    PlaybackBench bench(pages);
    // Also the first engine run; it deletes the page files, which the next prepareEngine writes
    // again.
    if (!sameCalls(bench)) {
        return 1;
    }
    // Side 0 is the engine, 1 the bare loop, 2 the bare loop with file work: the indices compare
    // uses below.
    const bench::Series series = bench::measureInTurn(
        repetitions,
        {{"the engine's playback", [&] { return bench.prepareEngine(); }, [&] { return bench.runEngine(); }},
         {"the bare loop", [&] { return bench.prepareBare(false); }, [&] { return bench.runBare(false); }},
         {"the bare loop with the file work", [&] { return bench.prepareBare(true); },
          [&] { return bench.runBare(true); }}});
    const std::string job = std::to_string(pages) + " pages x " + std::to_string(kPrinters) + " printers";
    bench::printRow("1. Engine playback on in-memory printers, " + job +
                        ", against the bare loop of the same calls",
                    "ms", bench::compare(series, 0, 1), "<= 1.05");
    // The floor here also pays for reading the names and deleting the files, so it bounds row 1
    // from the file side.
    bench::printRow(
        "1b. The same against the bare loop that also reads the page names and deletes the page files", "ms",
        bench::compare(series, 0, 2), "(what bounds 1)");
    // These medians include the warm-up run with files, which also pushed its times.
    bench::printNote("1: the file work of the job, median of the bare runs with files: reading the " +
                     std::to_string(pages) + " page names from the job description file " +
                     milliseconds(bench::summarize(bench.readingTimes).median) + ", deleting the " +
                     std::to_string(pages) + " page files " +
                     milliseconds(bench::summarize(bench.deletingTimes).median) + ".");
    // The rows are printed whatever happened; the exit code alone tells of a failed series.
    return series.failure.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Any exception escaping run becomes exit code 1 with its text on the error stream.
    return bench::runProgram("playback_bench", &run, argc, argv);
}
