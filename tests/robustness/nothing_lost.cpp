// The checks that a run of the engine lost nothing the user did not choose to discard.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "engine/job_description.h"
#include "engine/target_printers.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/settings_file.h"
#include "tests/robustness/engine_harness.h"

namespace robustness {

using testing_support::fileExists;
using testing_support::folderEntries;

namespace {

// A job may announce any number of pages; past this many the engine has long met a missing entry.
constexpr int kPagesLooked = 256;

// Wide names, so that a page whose name the session's code page cannot spell is still seen.
std::vector<std::wstring> emfFilesOf(const std::string& folder) {
    std::vector<std::wstring> files;
    const std::wstring wideFolder = platform::widen(folder);
    WIN32_FIND_DATAW entry{};
    const platform::ScopedFind find(::FindFirstFileW((wideFolder + L"\\*.emf").c_str(), &entry));
    if (find) {
        do {
            files.push_back(wideFolder + L"\\" + entry.cFileName);
        } while (::FindNextFileW(find.get(), &entry));
    }
    return files;
}

// The same file by its name: the system takes paths without regard to case and through "." and "..".
bool samePath(const std::wstring& a, const std::wstring& b) {
    const auto full = [](const std::wstring& path) {
        wchar_t buffer[4 * MAX_PATH];
        const DWORD length = ::GetFullPathNameW(path.c_str(), DWORD(std::size(buffer)), buffer, nullptr);
        return length > 0 && length < std::size(buffer) ? std::wstring(buffer, length) : path;
    };
    const std::wstring fullA = full(a);
    const std::wstring fullB = full(b);
    return ::CompareStringOrdinal(fullA.c_str(), int(fullA.size()), fullB.c_str(), int(fullB.size()), TRUE) ==
           CSTR_EQUAL;
}

bool exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

SpoolSnapshot takeSnapshot(EngineHarness& harness) {
    SpoolSnapshot snapshot;
    snapshot.emfFiles = emfFilesOf(harness.spoolFolder());
    const engine::JobHeader header = engine::readJobHeader(harness.jobFile());
    for (int page = 0; page < std::min(header.pageCount, kPagesLooked); ++page) {
        const std::string path = engine::readPageFile(harness.jobFile(), page);
        if (path.empty()) {
            break;
        }
        snapshot.jobPages.push_back(path);
    }
    const engine::TargetPrinters targets =
        engine::LoadTargetPrinters(harness.context, harness.settingsFile());
    for (size_t slot = 0; slot < targets.names.size(); ++slot) {
        if (targets.available[slot] != 0 && !targets.names[slot].empty()) {
            snapshot.targets.push_back(targets.names[slot]);
        }
    }
    snapshot.pdf = fileExists(harness.spoolPdf());
    snapshot.pdfKept = settings::readPdfSwitch(harness.settingsFile(), settings::Program::Engine) != 0;
    snapshot.pdfFolder = folderEntries(harness.pdfFolder());
    return snapshot;
}

void expectNothingLost(EngineHarness& harness, const SpoolSnapshot& before, int exitCode) {
    const auto messages = harness.messages();
    for (const auto& text : messages) {
        EXPECT_FALSE(text.empty()) << "a message box without a text";
    }
    EXPECT_EQ(harness.printing.openPrinterHandles(), 0u) << "a printer handle was left open";
    EXPECT_EQ(harness.printing.openDeviceContexts(), 0u) << "a device context was left";
    EXPECT_EQ(harness.printing.openDocuments(), 0u) << "a document was neither ended nor aborted";
    EXPECT_EQ(harness.printing.openMetafiles(), 0u) << "a metafile handle was left open";
    EXPECT_EQ(harness.printing.openRealMetafiles(), 0u) << "a metafile of the system was left open";

    // Only the last target printer deletes page files, each right after printing it.
    std::vector<std::wstring> printedOnLast;
    if (!before.targets.empty()) {
        for (const auto& document : harness.printedPages(before.targets.back())) {
            for (const auto& page : document) {
                printedOnLast.push_back(platform::widen(page));
            }
        }
    }
    for (const auto& page : before.emfFiles) {
        if (!exists(page) && !before.targets.empty()) {
            EXPECT_TRUE(std::any_of(printedOnLast.begin(), printedOnLast.end(),
                                    [&](const std::wstring& printed) { return samePath(printed, page); }))
                << platform::narrow(page, CP_UTF8) << " is gone but was not printed";
        }
    }
    // A printer that did not print the whole job in one document has said why.
    size_t incomplete = 0;
    if (!before.jobPages.empty() && exitCode == 0) {
        for (const auto& printer : before.targets) {
            const auto printed = harness.printedPages(printer);
            incomplete += printed.size() == 1 && printed[0] == before.jobPages ? 0 : 1;
        }
    }
    EXPECT_GE(messages.size(), incomplete) << "a printer did not print the whole job and said nothing";

    if (before.pdf && !fileExists(harness.spoolPdf()) && before.pdfKept) {
        EXPECT_EQ(folderEntries(harness.pdfFolder()).size(), before.pdfFolder.size() + 1)
            << "the job's PDF left the spool folder but did not arrive";
    }
    if (!fileExists(harness.jobFile())) {
        EXPECT_EQ(exitCode, 0) << "the job description file is gone after a failed run";
    }
}

} // namespace robustness
