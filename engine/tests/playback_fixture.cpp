// A job in a spool folder of its own, three in-memory printers and the engine's context around them.
#include "engine/tests/playback_fixture.h"

#include <cstring>

#include "engine/job_description.h"
#include "engine/playback.h"
#include "engine/tests/engine_fixture.h"
#include "settings/profile.h"

namespace engine_testing {

using testing_support::createFolders;
using testing_support::fileExists;
using testing_support::writeFile;

// Only a null module with a program path set is answered from program; everything else goes to the
// real call. The result is the length without the terminator, and the buffer must hold one byte
// more: a 30-character path needs a size of at least 31, or the call returns 0 with
// ERROR_INSUFFICIENT_BUFFER.
DWORD EngineSystem::GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module != nullptr || program.empty()) {
        return Win32System::GetModuleFileNameA(module, buffer, size);
    }
    const DWORD length = DWORD(program.size());
    if (size <= length) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // length + 1 copies the terminating null as well.
    std::memcpy(buffer, program.c_str(), length + 1);
    return length;
}

// The program path lies under root\Tandora, so the spool folder the engine derives from it is the
// same root\Tandora\Output that spoolFolder() returns.
PlaybackFixture::PlaybackFixture() {
    createFolders(settingsFolder());
    createFolders(spoolFolder());
    system.program = root / "Tandora\\Tandora.exe";
    for (const char* name : {"Printer A", "Printer B", "Printer C"}) {
        printing.addPrinter(name);
    }
}

// Runs after every test: every printer handle, device context and document must be released. The
// metafile check is skipped when a test switched it off.
void PlaybackFixture::TearDown() {
    EXPECT_EQ(printing.openPrinterHandles(), 0u) << "a printer handle was left open";
    EXPECT_EQ(printing.openDeviceContexts(), 0u) << "a device context was left";
    EXPECT_EQ(printing.openDocuments(), 0u) << "a document was neither ended nor aborted";
    if (expectMetafilesClosed) {
        EXPECT_EQ(printing.openMetafiles(), 0u) << "a metafile handle was left open";
    }
}

std::string PlaybackFixture::spoolFolder() const {
    return root / "Tandora\\Output";
}

std::string PlaybackFixture::jobFile() const {
    return spoolFolder() + "\\job0001.ini";
}

std::string PlaybackFixture::pageFile(int pageIndex) const {
    return spoolFolder() + "\\job0001_" + std::to_string(pageIndex) + ".emf";
}

// pageCount is set first, so pageFile, pageFilesLeft and logLine all agree with the job. Each page
// gets a file with placeholder content, a metafile of that path and frame in the fake printing,
// and a FileN entry in the EMF section.
void PlaybackFixture::writeJob(const std::vector<RECTL>& frames) {
    pageCount = int(frames.size());
    writeFile(jobFile(), "[Document]\r\nName=Quarterly report.docx\r\nPaperSize=9\r\n[EMF]\r\nCount=" +
                             std::to_string(pageCount) + "\r\n");
    for (int page = 0; page < pageCount; ++page) {
        writeFile(pageFile(page), "EMF page " + std::to_string(page));
        printing.addMetafile(pageFile(page), frames[size_t(page)]);
        ASSERT_TRUE(
            settings::writeString(jobFile(), "EMF", ("File" + std::to_string(page)).c_str(), pageFile(page)));
    }
}

void PlaybackFixture::setJobValue(const char* key, const std::string& value) {
    ASSERT_TRUE(settings::writeString(jobFile(), "Document", key, value));
}

// A slot is the pair of keys PrinterN and AvailableN in the Printers section, for example Printer3
// and Available3 for slot 3.
void PlaybackFixture::setSlot(int slot, const std::string& printer, int available) {
    ASSERT_TRUE(settings::writeString(settingsFile(), "Printers", ("Printer" + std::to_string(slot)).c_str(),
                                      printer));
    ASSERT_TRUE(settings::writeString(
        settingsFile(), "Printers", ("Available" + std::to_string(slot)).c_str(), std::to_string(available)));
}

void PlaybackFixture::setProp(int slot, int value) {
    ASSERT_TRUE(settings::writeString(settingsFile(), "Printers", ("prop" + std::to_string(slot)).c_str(),
                                      std::to_string(value)));
}

// Slots are 1-based and stored at index slot - 1. Each listed slot is marked available with 1 and
// adds one to both targetCount and availableSum.
engine::TargetPrinters PlaybackFixture::targets(std::initializer_list<std::pair<int, std::string>> slots) {
    engine::TargetPrinters result;
    for (const auto& [slot, name] : slots) {
        result.available[size_t(slot - 1)] = 1;
        result.names[size_t(slot - 1)] = name;
        ++result.targetCount;
        ++result.availableSum;
    }
    return result;
}

// The saved properties are read as the main flow reads them, with the rest of the job's settings.
void PlaybackFixture::playOnTargets(const engine::TargetPrinters& printers) {
    // The copy is needed because readSavedPropertiesOfTargets fills the TargetPrinters it is
    // given, and printers is const.
    engine::TargetPrinters read = printers;
    engine::readSavedPropertiesOfTargets(read, settingsFile());
    engine::playOnTargets(context, read, pageCount, docInfo, DMPAPER_A4, jobFile(), settingsFile());
}

// slotIndex is 0-based, and remaining is passed through unchanged: the tests use 0 for the last
// printer, which deletes the page files. The page file names are read from the job description for
// pageCount pages.
void PlaybackFixture::playOn(const std::string& printer, int slotIndex, int remaining) {
    engine::TargetPrinters read = targets({{slotIndex + 1, printer}});
    engine::readSavedPropertiesOfTargets(read, settingsFile());
    engine::PlayOnPrinter(context, printer, slotIndex, remaining, pageCount, docInfo, DMPAPER_A4, jobFile(),
                          settingsFile(), engine::readPageFiles(jobFile(), pageCount),
                          read.savedProperties[size_t(slotIndex)]);
}

void PlaybackFixture::switchLogOn() {
    // The fixed clock gives both the log file's name (20240913.log) and the time at the start of
    // each line.
    system.clock = testing_support::makeLocalTime(2024, 9, 13, 4, 39, 2);
    ASSERT_TRUE(settings::writeString(placementFile(), "Log File", "Enable", "1"));
}

std::vector<std::string> PlaybackFixture::logLines() const {
    return engine_test::fileLines(commonAppData() + "\\Tandora\\Log\\20240913.log");
}

// The line for a two-page job on Printer A reads: 2024/09/13 04:39:02 "Quarterly report.docx",
// "Printer A", 2, "OK".
std::string PlaybackFixture::logLine(const std::string& printer, const char* status) const {
    return "2024/09/13 04:39:02 \"Quarterly report.docx\", \"" + printer + "\", " +
           std::to_string(pageCount) + ", \"" + status + "\"";
}

// Checks pages 0 to pageCount - 1, so the answer depends on pageCount matching the job.
int PlaybackFixture::pageFilesLeft() const {
    int left = 0;
    for (int page = 0; page < pageCount; ++page) {
        left += fileExists(pageFile(page)) ? 1 : 0;
    }
    return left;
}

DEVMODEA resetMode(const testing_support::PrintCall& call) {
    return testing_support::devModeFields(call.devMode);
}

} // namespace engine_testing
