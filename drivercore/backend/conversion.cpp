// The converter runs of one job.
#include "drivercore/backend/conversion.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "drivercore/backend/pdf_facts.h"
#include "drivercore/backend/process.h"
#include "drivercore/backend/text_files.h"
#include "drivercore/backend/tool_step.h"

namespace backend {

namespace fs = std::filesystem;

namespace {

// Upper bound on the pages of one converter run, handed to pageRuns; the time limits of a run's
// steps grow per page, so a run of 50 raster pages gets 60 + 20 × 50 = 1060 seconds.
constexpr int kMaximumRunPages = 50;

// The PostScript Courier family has a Windows namesake that is a bitmap font, which Windows printer
// drivers print as pictures (no text on the page, and coarse): its TrueType cousin instead.
constexpr char kFontMap[] = "Courier \"Courier New\"\n"
                            "Courier-Bold \"Courier New\"\n"
                            "Courier-Oblique \"Courier New\"\n"
                            "Courier-BoldOblique \"Courier New\"\n";
// Pixel budget of one raster page for rasterResolution. The 150 dpi ceiling is reached first for
// ordinary pages; a 40 × 60 inch poster (2400 square inches) gets floor(sqrt(35e6 / 2400)) = 120
// dpi.
constexpr double kMaximumRasterPixels = 35e6;

// Uses the error_code overloads so a missing or unreadable file gives false instead of throwing;
// an empty file counts as not written.
bool nonEmptyFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0;
}

// Puts the number where the first "%d" of the pattern is, so "/w/r12-%d.bmp" with 3 gives
// "/w/r12-3.bmp". Every pattern built in this file holds one "%d".
std::string numbered(const std::string& pattern, int number) {
    const size_t at = pattern.find("%d");
    return pattern.substr(0, at) + std::to_string(number) + pattern.substr(at + 2);
}

// The pages done so far over all runs, told to the job as one count; runs report from several threads.
class SharedProgress {
public:
    // One partial count per worker, indexed 0 to workers - 1. The report function is held by
    // reference, so it must outlive this object, as it does inside convertPages.
    SharedProgress(const std::function<void(int)>& report, int workers)
        : report_(report), partial_(static_cast<size_t>(workers), 0) {}

    // `written` pages of the run a worker converts are complete.
    void partial(int worker, int written) {
        // One lock serialises both the slot update and the call to report, which is what gives
        // "one call at a time".
        const std::lock_guard<std::mutex> lock(mutex_);
        partial_[static_cast<size_t>(worker)] = written;
        tell();
    }

    // A run of a worker is finished with `pages` pages.
    void finished(int worker, int pages) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The run's pages move from its partial slot into done_ in one locked step, so a report
        // never counts them twice or drops them.
        done_ += pages;
        partial_[static_cast<size_t>(worker)] = 0;
        tell();
    }

private:
    // Called with the mutex held; reports finished pages plus every worker's partial count. For
    // example, 50 done, worker 0 at 12 and worker 1 at 3 reports 65.
    void tell() {
        int sum = done_;
        for (const int pages : partial_) {
            sum += pages;
        }
        report_(sum);
    }

    const std::function<void(int)>& report_;
    std::mutex mutex_;
    int done_ = 0;
    std::vector<int> partial_;
};

// The converter runs of one worker; files of a run are named after its first page, so that workers
// never share one.
class RunConverter {
public:
    // One per worker, reused for each run it takes; the references point at convertPages' locals.
    // error_ and cancelled_ describe the run that last failed.
    RunConverter(const std::string& pdf, const std::string& workFolder, const std::vector<PageSize>& sizes,
                 const std::string& fontMap, SharedProgress& progress, int worker)
        : pdf_(pdf), work_(workFolder), sizes_(sizes), fontMap_(fontMap), progress_(progress),
          worker_(worker) {}

    // The pages of the run moved to their page names; false with error_ when a step failed.
    bool convert(const PageRun& run, std::vector<ConvertedPage>& pages) {
        // The first page number names this run's intermediate files and log.
        const std::string tag = std::to_string(run.pages.front());
        std::string pattern;
        // Raster goes through Ghostscript; the Text and Outlines modes both take the vector path.
        if (run.mode == PageMode::Raster) {
            pattern = work_ + "/r" + tag + "-%d.bmp";
            if (!raster(run, pattern)) {
                return false;
            }
        } else {
            pattern = work_ + "/v" + tag + "-%d.emf";
            if (!vector(run, pattern)) {
                return false;
            }
        }
        // Converters number their outputs 1..n in run order, so output index + 1 belongs to
        // run.pages[index].
        int converted = 0;
        for (size_t index = 0; index < run.pages.size(); ++index) {
            const int page = run.pages[index];
            const std::string made = numbered(pattern, static_cast<int>(index) + 1);
            // For a missing vector page, the nested call converts that page alone as a one-page
            // raster run. That call renames, stores and reports the page itself. A raster run has
            // no fallback.
            if (!nonEmptyFile(made)) {
                // The vector converter writes nothing for some pages: that page alone as a picture.
                if (run.mode == PageMode::Raster ||
                    !convert(PageRun{PageMode::Raster, {page}, true}, pages)) {
                    // An error set by the nested raster run is more precise and is kept.
                    if (error_.empty()) {
                        error_ = "page " + std::to_string(page) + " could not be converted";
                    }
                    return false;
                }
                continue;
            }
            // Final names depend only on the page number, so page files of different runs and
            // workers never collide.
            const std::string file =
                work_ + "/page" + std::to_string(page) + (run.mode == PageMode::Raster ? ".bmp" : ".emf");
            std::error_code renameError;
            fs::rename(made, file, renameError);
            if (renameError) {
                error_ = "cannot keep the page file " + file + ": " + renameError.message();
                return false;
            }
            // Page numbers start at 1; the vector is indexed from 0.
            pages[static_cast<size_t>(page - 1)] = ConvertedPage{run.mode, file};
            ++converted;
        }
        std::error_code ignored;
        // The log is removed only after success; after a failure it stays in the work folder.
        fs::remove(logOf(run), ignored);
        // Counts only the pages renamed here; pages made by the raster fallback were already
        // reported by the nested call's own finished.
        progress_.finished(worker_, converted);
        return true;
    }

    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }

private:
    [[nodiscard]] std::string logOf(const PageRun& run) const {
        return work_ + "/run" + std::to_string(run.pages.front()) + ".log";
    }

    // Wraps runStep with a label naming the tool and the run's pages. On failure it keeps whether
    // the step was cancelled rather than failed, for Conversion.cancelled.
    bool step(const Command& command, const char* what, const PageRun& pages) {
        const StepOutcome outcome = runStep(command, std::string(what) + " of pages " + pages.list());
        if (outcome.done()) {
            return true;
        }
        cancelled_ = outcome.kind == StepOutcome::Kind::Cancelled;
        error_ = outcome.error;
        return false;
    }

    // A tick: how many pages of the run the converter has written so far.
    std::function<void()> ticker(const std::string& pattern, const PageRun& run) {
        return [this, pattern, run] {
            int written = 0;
            std::error_code ignored;
            while (written < static_cast<int>(run.pages.size()) &&
                   fs::exists(numbered(pattern, written + 1), ignored)) {
                ++written;
            }
            // The last file written may still be growing.
            progress_.partial(worker_, std::max(0, written - 1));
        };
    }

    // The PDF, optionally cut to the run's pages by qpdf, becomes PostScript through pdftops, then
    // one EMF per page through pstoedit. All three tools write to the run's log.
    bool vector(const PageRun& run, const std::string& pattern) {
        const int pages = static_cast<int>(run.pages.size());
        const std::string tag = std::to_string(run.pages.front());
        const std::string postscript = work_ + "/run" + tag + ".ps";
        const std::string log = logOf(run);
        // Pages that are not neighbours are taken out of the document first (qpdf keeps them whole).
        std::string source = pdf_;
        // For pages {3, 5, 9}, qpdf makes a 3-page PDF, so pdftops takes pages 1 to 3 of it. For
        // {4, 5, 6}, pdftops reads pages 4 to 6 of the original.
        if (!run.consecutive()) {
            source = work_ + "/run" + tag + ".pdf";
            const Command select{{"qpdf", "--empty", "--pages", pdf_, run.list(), "--", source},
                                 {},
                                 "/dev/null",
                                 log,
                                 std::chrono::seconds(60 + pages),
                                 {}};
            if (!step(select, "qpdf", run)) {
                return false;
            }
        }
        const std::string first = run.consecutive() ? std::to_string(run.pages.front()) : "1";
        const std::string last = run.consecutive() ? std::to_string(run.pages.back()) : std::to_string(pages);
        const Command toPostScript{{"pdftops", "-f", first, "-l", last, "-origpagesizes", source, postscript},
                                   {},
                                   "/dev/null",
                                   log,
                                   std::chrono::seconds(60 + 5 * pages),
                                   {}};
        if (!step(toPostScript, "pdftops", run)) {
            return false;
        }
        // Each page to its own EMF; text as text where it is Western, otherwise as glyph outlines.
        bool outlines = run.mode == PageMode::Outlines;
        // There are at most two attempts: first text as text (unless the run is already Outlines),
        // then with -dt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<std::string> arguments{"pstoedit", "-q", "-f", "emf", "-split", "-fontmap", fontMap_};
            if (outlines) {
                arguments.push_back("-dt");
            }
            arguments.push_back(postscript);
            arguments.push_back(pattern);
            const Command toEmf{
                arguments, {}, "/dev/null", log, std::chrono::seconds(60 + 10 * pages), ticker(pattern, run)};
            if (!step(toEmf, "pstoedit", run)) {
                return false;
            }
            // A glyph it cannot name as a character would print as the wrong character: outlines.
            if (outlines || readFile(log).find("unable to map") == std::string::npos) {
                break;
            }
            outlines = true;
            std::error_code ignored;
            for (int page = 1; page <= pages; ++page) {
                fs::remove(numbered(pattern, page), ignored);
            }
        }
        std::error_code ignored;
        fs::remove(postscript, ignored);
        // Only a selection made by qpdf differs from pdf_, so the caller's document is never
        // removed.
        if (source != pdf_) {
            fs::remove(source, ignored);
        }
        return true;
    }

    // Ghostscript renders just the run's pages (PageList) as 24-bit BMPs. They are numbered 1..n
    // in list order, at one resolution chosen for the run's largest page.
    bool raster(const PageRun& run, const std::string& pattern) {
        const int pages = static_cast<int>(run.pages.size());
        const Command render{{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bmp16m",
                              "-r" + std::to_string(rasterResolution(sizes_, run.pages)),
                              "-sPageList=" + run.list(), "-sOutputFile=" + pattern, pdf_},
                             {},
                             "/dev/null",
                             logOf(run),
                             std::chrono::seconds(60 + 20 * pages),
                             ticker(pattern, run)};
        return step(render, "Ghostscript", run);
    }

    // References to convertPages' locals; they outlive every converter because workers are joined
    // before convertPages returns.
    const std::string& pdf_;
    const std::string& work_;
    const std::vector<PageSize>& sizes_;
    const std::string& fontMap_;
    SharedProgress& progress_;
    const int worker_;
    std::string error_;
    bool cancelled_ = false;
};

// The font map of the vector runs, written once before they start.
std::string writeFontMap(const std::string& work) {
    const std::string path = work + "/fonts.map";
    std::ofstream(path) << kFontMap;
    return path;
}

// Points to whole millimetres: 595 pt × 25.4 / 72 = 209.9, which gives "210".
std::string millimetres(double points) {
    return std::to_string(static_cast<long>(std::lround(points * 25.4 / 72.0)));
}

} // namespace

std::optional<std::vector<PageSize>> readPageSizes(const std::string& pdf, const std::string& work,
                                                   std::string& reason) {
    // The last page given is the largest 32-bit int, so pdfinfo lists every page. Its standard
    // error goes to pdfinfo.err, which the damage reason quotes.
    const Command info{{"pdfinfo", "-f", "1", "-l", "2147483647", pdf},
                       {},
                       {},
                       work + "/pdfinfo.err",
                       std::chrono::seconds(120),
                       {}};
    std::string output;
    if (!capture(info, work + "/pdfinfo.out", output)) {
        reason = withWhatItSaid("the PDF document is damaged", work + "/pdfinfo.err");
        return std::nullopt;
    }
    const auto count = pageCountOf(output);
    // An unreadable page count is treated as no pages.
    if (!count || *count == 0) {
        reason = "the document has no pages";
        return std::nullopt;
    }
    auto sizes = pageSizesOf(output, *count);
    if (!sizes) {
        reason = "the PDF document is damaged (its page sizes cannot be read)";
        return std::nullopt;
    }
    // Each page is checked in tenths of a millimetre. The first page whose longest side passes
    // kLongestPaperSide, or whose shortest side is under 10 (1 mm), is named 1-based in the
    // reason.
    for (size_t i = 0; i < sizes->size(); ++i) {
        const PageSize& size = (*sizes)[i];
        const int longest = std::max(toTenthsOfMillimetre(size.width), toTenthsOfMillimetre(size.height));
        const int shortest = std::min(toTenthsOfMillimetre(size.width), toTenthsOfMillimetre(size.height));
        if (longest > kLongestPaperSide || shortest < 10) {
            reason = "page " + std::to_string(i + 1) + " is " + millimetres(size.width) + " x " +
                     millimetres(size.height) + " mm; Tandora prints pages of 1 mm to " +
                     std::to_string(kLongestPaperSide / 10) + " mm a side";
            return std::nullopt;
        }
    }
    return sizes;
}

std::vector<PageMode> planDocument(const std::string& pdf, const std::string& work, int count) {
    // The time limit is shared by both tools: 60 s plus half a second a page, so 100 pages get 110
    // s.
    const std::chrono::seconds limit(60 + count / 2);
    std::string images;
    std::string texts;
    const bool haveImages = capture(Command{{"pdfimages", "-list", pdf}, {}, {}, "/dev/null", limit, {}},
                                    work + "/images.txt", images);
    const bool haveTexts =
        capture(Command{{"pdftotext", "-enc", "UTF-8", pdf, "-"}, {}, {}, "/dev/null", limit, {}},
                work + "/texts.txt", texts);
    // If either listing fails, every page goes raster rather than being planned on partial facts.
    if (!haveImages || !haveTexts) {
        return std::vector<PageMode>(static_cast<size_t>(count), PageMode::Raster);
    }
    return planPages(count, pagesWithImages(images), pageTexts(texts));
}

// Picks the largest area in square inches among the run's pages (numbers start at 1). An A4 page
// (96.6 sq in) fits 602 dpi and is clamped to 150.
int rasterResolution(const std::vector<PageSize>& pages, const std::vector<int>& numbers) {
    double largest = 0;
    for (const int page : numbers) {
        const PageSize& size = pages[static_cast<size_t>(page - 1)];
        largest = std::max(largest, (size.width / 72.0) * (size.height / 72.0));
    }
    // No pages, or only zero-sized ones, give the full 150 dpi.
    if (largest <= 0) {
        return 150;
    }
    const int fitting = static_cast<int>(std::floor(std::sqrt(kMaximumRasterPixels / largest)));
    // Never below 10 dpi, even if that passes the pixel budget.
    return std::clamp(fitting, 10, 150);
}

int converterThreads(std::uint32_t setting) {
    // hardware_concurrency may give 0, hence at least 1. For example, setting 16 on 4 processors
    // gives min(8, 4, 8) = 4.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = setting == 0 ? 1u : static_cast<unsigned>(std::min<std::uint32_t>(setting, 8));
    return static_cast<int>(std::min({wanted, processors, 8u}));
}

Conversion convertPages(const std::string& pdf, const std::string& workFolder,
                        const std::vector<PageSize>& sizes, const std::vector<PageMode>& modes,
                        const std::function<void(int)>& progress, int threads) {
    Conversion conversion;
    // Pages start as Text with no file; runs fill in the pages they convert.
    conversion.pages.resize(modes.size(), ConvertedPage{PageMode::Text, {}});
    // One flag a page from its size, handed with the modes and the 50-page bound to pageRuns,
    // which decides the runs.
    std::vector<bool> shares;
    for (const PageSize& size : sizes) {
        shares.push_back(sharesVectorRun(size.width, size.height));
    }
    const std::vector<PageRun> runs = pageRuns(modes, shares, kMaximumRunPages);
    const bool anyVector = std::any_of(runs.begin(), runs.end(),
                                       [](const PageRun& run) { return run.mode != PageMode::Raster; });
    const std::string fontMap = anyVector ? writeFontMap(workFolder) : std::string();
    // Never more workers than runs: 4 threads with 2 runs gives 2. With no runs the bound is 1.
    const int workers = std::clamp(threads, 1, std::max(1, static_cast<int>(runs.size())));
    SharedProgress shared(progress, workers);
    // Each worker takes the next run until none is left or one has failed; a failure stops the others
    // taking more, and the first failing run (in page order) is the one told.
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    // One slot per run index; scanning them in order later picks the earliest failing run,
    // whichever worker failed first.
    std::vector<std::optional<std::pair<std::string, bool>>> failures(runs.size());
    const auto work = [&](int worker) {
        RunConverter converter(pdf, workFolder, sizes, fontMap, shared, worker);
        // next++ hands out each run index once across workers. stop is checked only before a run
        // starts, so runs already under way finish.
        for (size_t index = next++; index < runs.size() && !stop; index = next++) {
            bool converted = false;
            try {
                converted = converter.convert(runs[index], conversion.pages);
            } catch (const std::exception& failure) {
                // An exception from a run is reported as a failure, never as cancelled.
                failures[index] = std::make_pair(std::string(failure.what()), false);
                stop = true;
                return;
            }
            if (!converted) {
                failures[index] = std::make_pair(converter.error(), converter.cancelled());
                stop = true;
                return;
            }
        }
    };
    // A single worker runs on the calling thread. Otherwise the jthreads join when pool leaves
    // scope, before failures and pages are read.
    if (workers == 1) {
        work(0);
    } else {
        std::vector<std::jthread> pool;
        for (int worker = 0; worker < workers; ++worker) {
            pool.emplace_back(work, worker);
        }
    }
    for (const auto& failure : failures) {
        if (failure) {
            conversion.error = failure->first;
            conversion.cancelled = failure->second;
            // After any failure the pages are dropped, so callers see an empty list with the
            // error.
            conversion.pages.clear();
            break;
        }
    }
    return conversion;
}

} // namespace backend
