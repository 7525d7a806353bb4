// The converter runs of one job.
#include "drivercore/backend/conversion.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drivercore/backend/process.h"

namespace backend {

namespace fs = std::filesystem;

namespace {

constexpr int kMaximumRunPages = 50;
constexpr double kMaximumRasterPixels = 35e6;

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool nonEmptyFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0;
}

std::string numbered(const std::string& pattern, int number) {
    const size_t at = pattern.find("%d");
    return pattern.substr(0, at) + std::to_string(number) + pattern.substr(at + 2);
}

class RunConverter {
public:
    RunConverter(const std::string& pdf, const std::string& workFolder, const std::vector<PageSize>& sizes,
                 const std::function<void(int)>& progress)
        : pdf_(pdf), work_(workFolder), sizes_(sizes), progress_(progress) {}

    // The pages of the run moved to their page names; false with error_ when a step failed.
    bool convert(const PageRun& run, std::vector<ConvertedPage>& pages) {
        const std::string tag = std::to_string(run.first);
        std::string pattern;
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
        for (int page = run.first; page <= run.last; ++page) {
            const std::string made = numbered(pattern, page - run.first + 1);
            ConvertedPage& converted = pages[static_cast<size_t>(page - 1)];
            if (!nonEmptyFile(made)) {
                // The vector converter writes nothing for some pages: that page alone as a picture.
                if (run.mode == PageMode::Raster || !convert(PageRun{PageMode::Raster, page, page}, pages)) {
                    if (error_.empty()) {
                        error_ = "page " + std::to_string(page) + " could not be converted";
                    }
                    return false;
                }
                continue;
            }
            const std::string file =
                work_ + "/page" + std::to_string(page) + (run.mode == PageMode::Raster ? ".bmp" : ".emf");
            std::error_code renameError;
            fs::rename(made, file, renameError);
            if (renameError) {
                error_ = "cannot keep the page file " + file + ": " + renameError.message();
                return false;
            }
            converted = ConvertedPage{run.mode, file};
        }
        done_ = std::max(done_, run.last);
        progress_(done_);
        return true;
    }

    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }

private:
    bool step(Command command, const char* what, int first, int last) {
        const Outcome outcome = run(command);
        if (outcome.succeeded()) {
            return true;
        }
        cancelled_ = outcome.kind == Outcome::Kind::Cancelled;
        error_ = std::string(what) + " of pages " + std::to_string(first) + " to " + std::to_string(last) +
                 " failed: " + describe(outcome, command);
        std::istringstream said(readFile(command.errorFile));
        std::string line;
        if (std::getline(said, line) && !line.empty()) {
            error_ += " (" + line.substr(0, 200) + ")";
        }
        return false;
    }

    // A tick: how many pages of the run the converter has written so far.
    std::function<void()> ticker(const std::string& pattern, const PageRun& run) {
        return [this, pattern, run] {
            int written = 0;
            while (run.first + written <= run.last && fs::exists(numbered(pattern, written + 1))) {
                ++written;
            }
            // The last file written may still be growing.
            progress_(std::max(done_, run.first - 1 + std::max(0, written - 1)));
        };
    }

    bool vector(const PageRun& run, const std::string& pattern) {
        const int pages = run.last - run.first + 1;
        const std::string postscript = work_ + "/run.ps";
        const std::string log = work_ + "/run.log";
        Command toPostScript{{"pdftops", "-f", std::to_string(run.first), "-l", std::to_string(run.last),
                              "-origpagesizes", pdf_, postscript},
                             {},
                             "/dev/null",
                             log,
                             std::chrono::seconds(60 + 5 * pages),
                             {}};
        if (!step(toPostScript, "pdftops", run.first, run.last)) {
            return false;
        }
        // Each page to its own EMF; text as text where it is Western, otherwise as glyph outlines.
        bool outlines = run.mode == PageMode::Outlines;
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<std::string> arguments{"pstoedit", "-q", "-f", "emf", "-split"};
            if (outlines) {
                arguments.push_back("-dt");
            }
            arguments.push_back(postscript);
            arguments.push_back(pattern);
            Command toEmf{arguments,           {}, "/dev/null", log, std::chrono::seconds(60 + 10 * pages),
                          ticker(pattern, run)};
            if (!step(toEmf, "pstoedit", run.first, run.last)) {
                return false;
            }
            // A glyph it cannot name as a character would print as the wrong character: outlines.
            if (outlines || readFile(log).find("unable to map") == std::string::npos) {
                break;
            }
            outlines = true;
            for (int page = 1; page <= pages; ++page) {
                fs::remove(numbered(pattern, page));
            }
        }
        fs::remove(postscript);
        return true;
    }

    bool raster(const PageRun& run, const std::string& pattern) {
        const int pages = run.last - run.first + 1;
        const int resolution = rasterResolution(sizes_, run.first, run.last);
        Command render{{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bmp16m",
                        "-r" + std::to_string(resolution), "-dFirstPage=" + std::to_string(run.first),
                        "-dLastPage=" + std::to_string(run.last), "-sOutputFile=" + pattern, pdf_},
                       {},
                       "/dev/null",
                       work_ + "/run.log",
                       std::chrono::seconds(60 + 20 * pages),
                       ticker(pattern, run)};
        return step(render, "Ghostscript", run.first, run.last);
    }

    const std::string& pdf_;
    const std::string& work_;
    const std::vector<PageSize>& sizes_;
    const std::function<void(int)>& progress_;
    int done_ = 0;
    std::string error_;
    bool cancelled_ = false;
};

} // namespace

int rasterResolution(const std::vector<PageSize>& pages, int first, int last) {
    double largest = 0;
    for (int page = first; page <= last; ++page) {
        const PageSize& size = pages[static_cast<size_t>(page - 1)];
        largest = std::max(largest, (size.width / 72.0) * (size.height / 72.0));
    }
    if (largest <= 0) {
        return 150;
    }
    const int fitting = static_cast<int>(std::floor(std::sqrt(kMaximumRasterPixels / largest)));
    return std::clamp(fitting, 10, 150);
}

Conversion convertPages(const std::string& pdf, const std::string& workFolder,
                        const std::vector<PageSize>& sizes, const std::vector<PageMode>& modes,
                        const std::function<void(int)>& progress) {
    Conversion conversion;
    conversion.pages.resize(modes.size(), ConvertedPage{PageMode::Text, {}});
    RunConverter converter(pdf, workFolder, sizes, progress);
    for (const PageRun& run : pageRuns(modes, kMaximumRunPages)) {
        if (!converter.convert(run, conversion.pages)) {
            conversion.error = converter.error();
            conversion.cancelled = converter.cancelled();
            conversion.pages.clear();
            return conversion;
        }
    }
    return conversion;
}

} // namespace backend
