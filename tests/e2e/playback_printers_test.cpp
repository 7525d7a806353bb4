// Playback on the private CUPS printers through the real spooler and GDI: one job of GDI-made EMF
// pages on three printers (one with printable-area offsets, one with saved properties), checked in the
// PDFs that arrive.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/playback.h"
#include "platform/scoped.h"
#include "platform/win32/win32_platform.h"
#include "settings/profile.h"
#include "testing/fake_system.h"
#include "testing/recording_gdi.h"
#include "testing/settings_folder_fixture.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using testing_support::PdfWord;

constexpr char kPrinterA[] = "Tnd-PDF-A";
constexpr char kMargins[] = "Tnd-Margins";
constexpr char kSaved[] = "Tnd-PDF-B";
constexpr int kSavedSlot = 5;

struct GdiObjectTraits {
    using Value = HGDIOBJ;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::DeleteObject(value); }
};
struct RealDcTraits {
    using Value = HDC;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::DeleteDC(value); }
};

struct TestPage {
    RECTL frame;      // 0.01 mm
    POINT textAt;     // reference pixels (300 dpi)
    std::string word; // one word, so that pdftotext gives one box for it
};

// An EMF page as the virtual printer would spool it: recorded against a printer DC, with its frame.
void recordPage(const std::string& path, const TestPage& page) {
    const platform::Scoped<RealDcTraits> reference(::CreateDCA(nullptr, kPrinterA, nullptr, nullptr));
    ASSERT_TRUE(reference);
    const RECT frame{page.frame.left, page.frame.top, page.frame.right, page.frame.bottom};
    HDC recording = ::CreateEnhMetaFileA(reference.get(), path.c_str(), &frame, "Tandora test\0page\0");
    ASSERT_NE(recording, nullptr);
    {
        const platform::Scoped<GdiObjectTraits> font(
            ::CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        const HGDIOBJ old = ::SelectObject(recording, font.get());
        ::TextOutA(recording, page.textAt.x, page.textAt.y, page.word.c_str(), int(page.word.size()));
        ::SelectObject(recording, old);
    }
    const HENHMETAFILE done = ::CloseEnhMetaFile(recording);
    ASSERT_NE(done, nullptr);
    ::DeleteEnhMetaFile(done);
}

const PdfWord* findWord(const std::vector<PdfWord>& words, const std::string& text) {
    for (const auto& word : words) {
        if (word.text == text) {
            return &word;
        }
    }
    return nullptr;
}

// PHYSICALOFFSETX and PHYSICALOFFSETY of a printer in PDF points.
POINT printableOffsetInPoints(const char* printer) {
    const platform::Scoped<RealDcTraits> dc(::CreateDCA(nullptr, printer, nullptr, nullptr));
    if (!dc) {
        return {};
    }
    return {::GetDeviceCaps(dc.get(), PHYSICALOFFSETX) * 72 / ::GetDeviceCaps(dc.get(), LOGPIXELSX),
            ::GetDeviceCaps(dc.get(), PHYSICALOFFSETY) * 72 / ::GetDeviceCaps(dc.get(), LOGPIXELSY)};
}

class PlaybackOnPrinters : public testing_support::SettingsFolderFixture {
protected:
    PlaybackOnPrinters() {
        testing_support::createFolders(settingsFolder());
        testing_support::createFolders(spoolFolder());
    }

    std::string spoolFolder() const { return root / "Tandora\\Output"; }
    std::string jobFile() const { return spoolFolder() + "\\job0001.ini"; }
    std::string pageFile(size_t page) const {
        return spoolFolder() + "\\job0001_" + std::to_string(page) + ".emf";
    }

    void writeJob(const std::string& name, const std::vector<TestPage>& pages) {
        testing_support::writeFile(jobFile(), "[Document]\r\nName=" + name +
                                                  "\r\nPaperSize=9\r\nPaperSizeName=A4\r\nPaperWidth=2100\r\n"
                                                  "PaperLength=2970\r\nCopies=1\r\n[EMF]\r\nCount=" +
                                                  std::to_string(pages.size()) + "\r\n");
        for (size_t page = 0; page < pages.size(); ++page) {
            recordPage(pageFile(page), pages[page]);
            ASSERT_TRUE(settings::writeString(jobFile(), "EMF", ("File" + std::to_string(page)).c_str(),
                                              pageFile(page)));
        }
    }

    // The printer's own default device mode, as the settings window saves it after the user's choice:
    // here 600 dpi instead of the driver's 300.
    void saveProperties(const char* printer, int slot) {
        platform::win32::Win32Spooler spooler;
        const platform::ScopedPrinter handle = platform::openPrinter(spooler, printer);
        ASSERT_TRUE(handle);
        std::string name = printer;
        const LONG size =
            spooler.DocumentPropertiesA(nullptr, handle.get(), name.data(), nullptr, nullptr, 0);
        ASSERT_GE(size, LONG(sizeof(DEVMODEA)));
        std::vector<BYTE> bytes(size_t(size), 0);
        auto* mode = reinterpret_cast<DEVMODEA*>(bytes.data());
        ASSERT_EQ(
            spooler.DocumentPropertiesA(nullptr, handle.get(), name.data(), mode, nullptr, DM_OUT_BUFFER),
            IDOK);
        mode->dmPrintQuality = 600;
        mode->dmYResolution = 600;
        mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        testing_support::writeFile(settingsFolder() + "\\_Prop" + std::to_string(slot - 1),
                                   std::string(bytes.begin(), bytes.end()));
        savedDevMode = bytes;
        ASSERT_TRUE(
            settings::writeString(settingsFile(), "Printers", ("prop" + std::to_string(slot)).c_str(), "1"));
    }

    platform::win32::Win32Spooler spooler;
    testing_support::RecordingGdi gdi;
    testing_support::FakeSystem system;
    engine::EngineContext context{spooler, gdi, ui, shell, system};
    std::vector<BYTE> savedDevMode;
};

TEST_F(PlaybackOnPrinters, EveryPrinterGetsEveryPageInItsOrientationAndPlace) {
    const std::string token = std::to_string(::GetCurrentProcessId());
    const std::vector<TestPage> pages{{{0, 0, 21000, 29700}, {300, 300}, "PortraitOne" + token},
                                      {{0, 0, 29700, 21000}, {300, 300}, "LandscapeTwo" + token},
                                      {{0, 0, 21000, 29700}, {300, 600}, "PortraitThree" + token},
                                      // A label smaller than any printable area, after sheets that were not.
                                      {{2000, 2000, 12000, 12000}, {400, 400}, "LabelFour" + token}};
    writeJob("Tandora playback " + token, pages);
    saveProperties(kSaved, kSavedSlot);

    engine::TargetPrinters targets;
    const std::map<int, std::string> slots{{1, kPrinterA}, {3, kMargins}, {kSavedSlot, kSaved}};
    for (const auto& [slot, printer] : slots) {
        targets.available[size_t(slot - 1)] = 1;
        targets.names[size_t(slot - 1)] = printer;
        ++targets.targetCount;
    }
    std::map<std::string, std::set<std::string>> known;
    for (const auto& [slot, printer] : slots) {
        known[printer] = testing_support::pdfFiles(testing_support::cupsOutputFolder(printer));
    }
    const DOCINFOA docInfo{sizeof(DOCINFOA), "Tandora playback", nullptr, nullptr, 0};

    // The saved properties are read as the main flow reads them, with the job's settings.
    engine::readSavedPropertiesOfTargets(targets, settingsFile());
    engine::playOnTargets(context, targets, int(pages.size()), docInfo, DMPAPER_A4, jobFile(),
                          settingsFile());

    EXPECT_TRUE(ui.boxes.empty()) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    for (size_t page = 0; page < pages.size(); ++page) {
        EXPECT_FALSE(testing_support::fileExists(pageFile(page)))
            << "page file " << page << " is still there";
    }

    std::map<std::string, std::vector<std::vector<PdfWord>>> words; // printer -> page -> words
    for (const auto& [slot, printer] : slots) {
        const auto pdf =
            testing_support::waitForNewPdf(testing_support::cupsOutputFolder(printer), known[printer]);
        ASSERT_TRUE(pdf.has_value()) << "no PDF from " << printer;
        ASSERT_EQ(testing_support::pdfPageCount(*pdf), int(pages.size())) << printer;
        for (size_t page = 0; page < pages.size(); ++page) {
            words[printer].push_back(testing_support::pdfWords(*pdf, int(page) + 1));
            const PdfWord* word = findWord(words[printer].back(), pages[page].word);
            ASSERT_NE(word, nullptr) << printer << " page " << page + 1 << " lacks " << pages[page].word;
            // Wine keeps the portrait sheet and turns a landscape page onto it: its text runs upward.
            const bool sideways = word->yMax - word->yMin > word->xMax - word->xMin;
            EXPECT_EQ(sideways, page == 1) << printer << " page " << page + 1;
        }
    }

    // A whole sheet on the printer with margins is placed from the sheet's corner, where the printer
    // without margins puts it; the label that fits starts at the printable area's corner, the physical
    // offset further in, and not where the sheet before it was moved.
    const auto at = [&](const char* printer, size_t page) {
        return *findWord(words[printer][page], pages[page].word);
    };
    const POINT inset = printableOffsetInPoints(kMargins);
    ASSERT_GT(inset.x, 0);
    ASSERT_GT(inset.y, 0);
    EXPECT_NEAR(at(kMargins, 0).xMin, at(kPrinterA, 0).xMin, 3.0);
    EXPECT_NEAR(at(kMargins, 0).yMin, at(kPrinterA, 0).yMin, 3.0);
    EXPECT_NEAR(at(kMargins, 3).xMin - at(kPrinterA, 3).xMin, inset.x, 3.0);
    EXPECT_NEAR(at(kMargins, 3).yMin - at(kPrinterA, 3).yMin, inset.y, 3.0);

    // The saved properties reached the driver, which took their resolution; the others print at 300 dpi.
    const auto savedResets = gdi.resetsOf(kSaved);
    ASSERT_EQ(savedResets.size(), pages.size());
    for (const auto& reset : savedResets) {
        ASSERT_EQ(reset.devMode.size(), savedDevMode.size());
        EXPECT_TRUE(std::equal(savedDevMode.begin() + sizeof(DEVMODEA), savedDevMode.end(),
                               reset.devMode.begin() + sizeof(DEVMODEA)));
        EXPECT_EQ(reset.logPixelsX, 600);
    }
    for (const char* printer : {kPrinterA, kMargins}) {
        for (const auto& reset : gdi.resetsOf(printer)) {
            EXPECT_EQ(reset.logPixelsX, 300) << printer;
        }
    }
}

} // namespace
