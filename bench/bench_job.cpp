// The document the engine benchmarks print and its job, staged afresh for each engine run.
#include "bench/bench_job.h"

#include <windows.h>

#include <cstdio>

#include "drivercore/jobwriter/job_description_writer.h"
#include "platform/text.h"
#include "tools/submitter/emf_page.h"
#include "tools/submitter/papers.h"

namespace bench {

namespace {
constexpr int kLinesPerPage = 30; // fits a landscape A4 page as well
// Pages are counted from 1 here, so pages 10, 20, 30 and so on are landscape, and a document of
// nine pages or fewer has none.
constexpr int kLandscapeEvery = 10;
} // namespace

// Built once, on the first call, and shared by every later caller, so the document, its page files
// and the job description all use the same paper.
const submitter::Paper& benchPaper() {
    static const submitter::Paper paper = *submitter::findPaper("A4");
    return paper;
}

submitter::Document benchDocument(int pages) {
    std::wstring text;
    std::set<int> landscape;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) {
            // The form feed goes between pages only: before every page but the first, never at the
            // end of the text.
            text += L'\f';
        }
        for (int line = 1; line <= kLinesPerPage; ++line) {
            text += L"Page " + std::to_wstring(page) + L", line " + std::to_wstring(line) +
                    L": the quarterly figures, as the board asked for them.\n";
        }
        if (page % kLandscapeEvery == 0) {
            landscape.insert(page);
        }
    }
    return submitter::layOutText(L"Quarterly report.txt", text, benchPaper(), landscape);
}

std::string pageFile(const std::string& folder, int pageIndex) {
    char name[32];
    // The index counts from 0 but the file name from 1, padded to four digits: index 0 gives
    // "\page_0001.emf" and index 41 gives "\page_0042.emf".
    std::snprintf(name, sizeof(name), "\\page_%04d.emf", pageIndex + 1);
    return folder + name;
}

bool writePageFiles(const std::string& folder, const submitter::Document& document) {
    for (size_t page = 0; page < document.pages.size(); ++page) {
        if (!submitter::writeEmfPage(platform::widen(pageFile(folder, int(page)), CP_ACP), document, page,
                                     benchPaper())) {
            return false;
        }
    }
    return true;
}

std::string stageJob(const std::string& pagesFolder, const std::string& spoolFolder, int pages) {
    drivercore::JobDescription job{L"Quarterly report.txt", benchPaper(), 1, {}};
    for (int page = 0; page < pages; ++page) {
        job.pageFiles.push_back(pageFile(spoolFolder, page));
        // FALSE lets a copy left by an earlier run be overwritten; one failed copy ends staging
        // with an empty path and leaves the copies made so far.
        if (!::CopyFileA(pageFile(pagesFolder, page).c_str(), job.pageFiles.back().c_str(), FALSE)) {
            return {};
        }
    }
    // The name carries the page count (job100.ini for 100 pages), and an older file of that name
    // is deleted before the new one is written.
    const std::string jobFile = spoolFolder + "\\job" + std::to_string(pages) + ".ini";
    ::DeleteFileA(jobFile.c_str());
    return drivercore::writeJobDescription(jobFile, job) ? jobFile : std::string();
}

} // namespace bench
