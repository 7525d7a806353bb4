// A job in a spool folder of its own, three in-memory printers and the engine's context around them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_context.h"
#include "engine/target_printers.h"
#include "testing/fake_printing.h"
#include "testing/fake_system.h"
#include "testing/settings_folder_fixture.h"

namespace engine_testing {

// The system double with the engine program's own path (the spool folder lies beside it).
class EngineSystem : public testing_support::FakeSystem {
public:
    std::string program;
    DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) override;
};

// Frames of whole A4 sheets in 0.01 mm.
inline constexpr RECTL kPortraitA4{0, 0, 21000, 29700};
inline constexpr RECTL kLandscapeA4{0, 0, 29700, 21000};

class PlaybackFixture : public testing_support::SettingsFolderFixture {
protected:
    PlaybackFixture();
    void TearDown() override;

    // The folder Output beside the engine program, the job description file in it, and page file p.
    [[nodiscard]] std::string spoolFolder() const;
    [[nodiscard]] std::string jobFile() const;
    [[nodiscard]] std::string pageFile(int pageIndex) const;

    // A job whose pages have these frames: its description file, and one page file per page that the
    // fake GDI knows as a metafile.
    void writeJob(const std::vector<RECTL>& frames);
    // A "Document" key of the job description file.
    void setJobValue(const char* key, const std::string& value);
    // Slot n (1 ... 10) of the settings file.
    void setSlot(int slot, const std::string& printer, int available = 1);
    void setProp(int slot, int value);

    // The target printers of slots (1 ... 10) with their printers, as the main flow loads them.
    [[nodiscard]] static engine::TargetPrinters
    targets(std::initializer_list<std::pair<int, std::string>> slots);
    void playOnTargets(const engine::TargetPrinters& printers);
    void playOn(const std::string& printer, int slotIndex, int remaining);

    // The job log switched on, with the clock at 2024/09/13 04:39:02; the lines of that day's log, and
    // the line expected for a printer.
    void switchLogOn();
    [[nodiscard]] std::vector<std::string> logLines() const;
    [[nodiscard]] std::string logLine(const std::string& printer, const char* status) const;

    // The page files of the job that are still there.
    [[nodiscard]] int pageFilesLeft() const;

    testing_support::FakePrinting printing;
    EngineSystem system;
    engine::EngineContext context{printing, printing, ui, shell, system};
    DOCINFOA docInfo{sizeof(DOCINFOA), "Quarterly report.docx", nullptr, nullptr, 0};
    int pageCount = 0;
    bool expectMetafilesClosed = true;
};

// The fixed part of the device mode of a ResetDCA call.
[[nodiscard]] DEVMODEA resetMode(const testing_support::PrintCall& call);

} // namespace engine_testing
