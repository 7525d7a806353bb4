// The steps of one job, each with its own message when it cannot go on.
#include "drivercore/backend/job.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "drivercore/backend/conversion.h"
#include "drivercore/backend/delivered_pdf.h"
#include "drivercore/backend/job_settings.h"
#include "drivercore/backend/job_writer.h"
#include "drivercore/backend/manifest.h"
#include "drivercore/backend/page_plan.h"
#include "drivercore/backend/pdf_facts.h"
#include "drivercore/backend/process.h"
#include "drivercore/backend/sheet_layout.h"
#include "drivercore/backend/text_files.h"
#include "drivercore/backend/user_setup.h"

namespace backend {

namespace fs = std::filesystem;

namespace {

// The longest the job writer waits for one hook: five minutes for the window or pipe and as long for the
// answer (the job writer's own bound on "Timeout"). The pre-processor runs in --prepare; the
// pre-converter and the post-converter in the hand-over.
constexpr std::chrono::seconds kLongestHookWait{2 * 300};

// The job's own folder under the work folder; removed with everything in it when the job ends.
class WorkFolder {
public:
    // The caller makes the folder before constructing this; from then on the destructor removes
    // it, whichever verdict the job returns.
    explicit WorkFolder(std::string path) : path_(std::move(path)) {}
    // Copying is deleted so only one owner removes the folder; a copy's destructor would otherwise
    // delete it while the original is still in use.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    // The error_code overload keeps removal from throwing while a verdict is being returned; a
    // folder that cannot be removed is passed over.
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Less than 64 MB left on the folder's file system.
bool nearlyFull(const std::string& folder) {
    // f_bavail, the blocks free to unprivileged users, times f_frsize gives bytes: 10000 blocks of
    // 4096 bytes is about 39 MB, so true. When statvfs fails the answer is false, so a file system
    // that cannot be queried is never blamed as full.
    struct statvfs space {};
    return ::statvfs(folder.c_str(), &space) == 0 &&
           static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < 64ULL * 1024 * 1024;
}

// "1 page", "3 pages".
std::string pagesText(int count) {
    // Only 1 takes the singular: 0 gives "0 pages".
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

// Looks for "%PDF-" anywhere in the first 1024 bytes, not only at the start, so bytes ahead of the
// header are tolerated; an empty or unreadable file reads nothing (gcount 0) and gives false.
bool isPdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[1024] = {};
    in.read(head, sizeof(head));
    return std::string(head, static_cast<size_t>(in.gcount())).find("%PDF-") != std::string::npos;
}

class Job {
public:
    // user_ is a copy of the printing user's name, used in every message and for the set-up file's
    // path.
    explicit Job(const JobContext& context) : context_(context), user_(context.arguments.user) {}

    // The job's verdict, with the notes of the settings and of the job writer added to its message.
    Verdict run() {
        // Notes gathered before a failing step are still shown. Example: message "held" with notes
        // "a" and "b" gives "held; a; b"; an empty message gives "a; b".
        Verdict verdict = runSteps();
        for (const std::string& note : notes_) {
            verdict.message += (verdict.message.empty() ? "" : "; ") + note;
        }
        return verdict;
    }

private:
    // Checks in order (set-up file exists, parses, Wine prefix is a folder owned by this process's
    // user, display answers), each failure holding the job; only then is the work folder made.
    Verdict runSteps() {
        std::string setupError;
        const std::string setupFile = setupFilePath(context_.setupPattern, user_, context_.home);
        std::error_code missing;
        if (!fs::exists(setupFile, missing)) {
            return held("Tandora is not set up for user " + user_ + " (no " + setupFile +
                        "; scripts/install-printer.sh --user sets it up)");
        }
        const auto setup = parseSetup(readFile(setupFile), setupError);
        if (!setup) {
            return held("the Tandora set-up " + setupFile + " of user " + user_ +
                        " is unusable: " + setupError);
        }
        struct stat prefix {};
        // stat follows symbolic links, so it is the target that must be a folder whose owner
        // matches getuid.
        if (::stat(setup->winePrefix.c_str(), &prefix) != 0 || !S_ISDIR(prefix.st_mode) ||
            prefix.st_uid != ::getuid()) {
            return held("the Wine prefix " + setup->winePrefix + " of user " + user_ +
                        " does not exist or is not the user's own");
        }
        // An empty display skips the reachability check.
        if (!setup->display.empty() && !displayReachable(setup->display, context_.x11Sockets)) {
            return held("the session of user " + user_ + " cannot be reached (display " + setup->display +
                        " does not answer)");
        }
        // environment_ must be filled here: both runs of the job writer use it. HOME is taken from
        // it, and the default work root lies under that HOME.
        environment_ = wineEnvironment(*setup, user_, context_.home);
        const std::string home = valueOf(environment_, "HOME");
        const std::string root = setup->workFolder.empty() ? home + "/.cache/tandora" : setup->workFolder;
        std::error_code made;
        fs::create_directories(root, made);
        const std::string folder =
            root + "/job-" + context_.arguments.jobId + "-" + std::to_string(::getpid());
        // The folder name carries the job id and the process id, so two runs of one job get
        // different folders; mode 0700 keeps it private, and mkdir fails rather than reuse an
        // existing folder.
        if (made || ::mkdir(folder.c_str(), 0700) != 0) {
            return held("cannot make the work folder " + folder + ": " +
                        (made ? made.message() : std::string(std::strerror(errno))));
        }
        // Constructed only after mkdir succeeded, so a folder this run did not make is never
        // removed.
        WorkFolder work(folder);
        // The whole job runs inside this call; work is removed only after it returns.
        return convertAndHandOver(*setup, work.path());
    }

    Verdict convertAndHandOver(const UserSetup& setup, const std::string& work) {
        info("reading the job");
        const std::string pdf = work + "/job.pdf";
        std::string reason;
        if (!copyToFile(context_.input, pdf, reason)) {
            return held(reason);
        }
        // Checked again after --prepare, which may have rewritten job.pdf.
        if (!isPdf(pdf)) {
            return refused("the job is not a PDF document (the queue hands every job over as PDF)");
        }
        JobSettings settings;
        if (const auto stop = prepare(setup, work, pdf, settings)) {
            return *stop;
        }
        // The pre-processor may have changed the document.
        if (!isPdf(pdf)) {
            return refused("the pre-processor left the job no PDF document");
        }
        auto sizes = readPageSizes(pdf, work, reason);
        if (!sizes) {
            // A cancel can make reading fail; it is reported as cancelled, not as a bad document.
            return cancelRequested ? cancelled() : refused(reason);
        }
        // printed starts as job.pdf; layOut may replace it, and sizes, with those of the laid-out
        // PDF, so count below is sheets, not source pages.
        std::string printed = pdf;
        if (const auto stop = layOut(settings.converter, work, printed, *sizes)) {
            return *stop;
        }
        const int count = static_cast<int>(sizes->size());
        info("looking at the job's " + pagesText(count));
        const std::vector<PageMode> modes = planDocument(printed, work, count);
        // A cancel that arrived while pages were planned stops the job before conversion starts.
        if (cancelRequested) {
            return cancelled();
        }
        // shown starts at -1 so the first report, done 0, is printed. With count 3, done 0 prints
        // "page 1 of 3" and done 3 is capped to "page 3 of 3"; a report no higher than shown is
        // dropped.
        int shown = -1;
        const bool showProgress = settings.converter.showProgress;
        info("converting the job's " + pagesText(count));
        // Runs at once report pages of several runs; the count shown only moves on.
        const Conversion conversion = convertPages(
            printed, work, *sizes, modes,
            [count, showProgress, &shown](int done) {
                if (showProgress && done > shown) {
                    shown = done;
                    info("converting: page " + std::to_string(std::min(done + 1, count)) + " of " +
                         std::to_string(count));
                }
            },
            converterThreads(settings.converter.threads));
        // A cancel is checked before the error, since stopped converters may also report one.
        if (conversion.cancelled || cancelRequested) {
            return cancelled();
        }
        if (!conversion.error.empty()) {
            // A converter that ran out of disk is no fault of the document: the job waits.
            if (nearlyFull(work)) {
                return held("the disk of " + work + " is full (" + conversion.error + ")");
            }
            return refused("the job's pages cannot be converted: " + conversion.error);
        }
        // Without the PDF converter the delivered PDF is the printed one; with it, made.path,
        // which may still be the printed PDF when nothing changes it.
        std::string delivered = printed;
        if (settings.pdf.enabled) {
            info("making the job's PDF");
            const DeliveredPdf made =
                makeDeliveredPdf(printed, work, count, settings.pdf, work + "/delivered.pdf");
            if (!made.step.done()) {
                // The settings cannot make it fail, a tool can: the job waits, its reason shown.
                return stepFailed(made.step, work, "the job's PDF cannot be made", false);
            }
            delivered = made.path;
        }
        // Each manifest page pairs the converter's mode and file with the size at the same index.
        Manifest manifest{
            context_.arguments.title, context_.arguments.copies, jobPaper(*sizes), delivered, {}};
        for (size_t i = 0; i < sizes->size(); ++i) {
            manifest.pages.push_back(
                ManifestPage{conversion.pages[i].mode, (*sizes)[i], conversion.pages[i].file});
        }
        const std::string manifestFile = work + "/job.manifest";
        std::ofstream out(manifestFile, std::ios::binary);
        // The flush makes a failed write show here, before the job writer reads the file; close
        // then completes it on disk.
        if (!(out << manifestText(manifest)).flush()) {
            return held("cannot write the job's manifest " + manifestFile + " (is the disk full?)");
        }
        out.close();
        return handOver(setup, work, manifestFile, count);
    }

    // The job writer's --prepare: the user's settings into `settings`, or the verdict that stops the job.
    std::optional<Verdict> prepare(const UserSetup& setup, const std::string& work, const std::string& pdf,
                                   JobSettings& settings) {
        info("reading the user's settings");
        const std::string settingsFile = work + "/job.settings";
        // The limit is 120 s plus the 600 s hook wait, 720 s in all; the run can be cancelled.
        const WriterRun writer =
            runJobWriter(setup, environment_, {"--prepare", windowsPath(pdf), windowsPath(settingsFile)},
                         work, "prepare", std::chrono::seconds(120) + kLongestHookWait, false);
        gather(writer.notes);
        if (writer.outcome.kind == Outcome::Kind::Cancelled) {
            return cancelled();
        }
        // Any end other than an exit (killed, timed out, not started) holds the job.
        if (writer.outcome.kind != Outcome::Kind::Exited) {
            return held("the job writer " + setup.jobWriter + " under " + setup.wine +
                        " did not finish preparing the job (" + describe(writer.outcome, writer.command) +
                        ")");
        }
        // kSubmitted is the only success code here; kBadInput and any other code fall to the
        // default message.
        switch (writer.outcome.code) {
        case kSubmitted:
            break;
        case kNotInstalled:
            return held("Tandora in the Wine prefix of user " + user_ +
                        " cannot take jobs: " + writer.reason);
        case kNotWritten:
            return held("the job's settings cannot be written: " + writer.reason);
        default:
            return held("the job writer " + setup.jobWriter + " could not prepare the job (" +
                        describe(writer.outcome, writer.command) +
                        (writer.reason.empty() ? std::string() : ": " + writer.reason) +
                        "); is Tandora installed in " + setup.winePrefix + "?");
        }
        // The file is removed before parsing, so a parse failure does not leave the passwords
        // behind.
        const std::string text = readFile(settingsFile);
        // The file holds the PDF passwords in plain text: it goes as soon as it is read.
        std::error_code ignored;
        fs::remove(settingsFile, ignored);
        std::string error;
        const auto parsed = parseJobSettings(text, error);
        if (!parsed) {
            return held("the user's settings cannot be read (" + error + ")");
        }
        // settings is assigned only once parsing succeeded.
        settings = *parsed;
        gather(settings.notes);
        return std::nullopt;
    }

    // Pages per sheet: `printed` and `sizes` become the laid-out PDF's, or the verdict that stops the job.
    std::optional<Verdict> layOut(const ConverterJobSettings& converter, const std::string& work,
                                  std::string& printed, std::vector<PageSize>& sizes) {
        // An unoffered count does not stop the job: a note is gathered and pages print one a
        // sheet.
        if (!offeredPagesPerSheet(converter.pagesPerSheet)) {
            gather({"pages per sheet " + std::to_string(converter.pagesPerSheet) +
                    " is not one of 1, 2, 4, 6, 9 and 16: one page a sheet"});
            return std::nullopt;
        }
        const int perSheet = static_cast<int>(converter.pagesPerSheet);
        if (perSheet == 1) {
            return std::nullopt;
        }
        info("laying out " + std::to_string(perSheet) + " pages a sheet");
        const std::string laidOut = work + "/laid-out.pdf";
        // Writes laid-out.pdf from the sheet plan; a failure counts as the document's fault.
        const StepOutcome step = layOutSheets(printed, work, static_cast<int>(sizes.size()),
                                              planSheets(sizes, perSheet), converter.drawBorders, laidOut);
        if (!step.done()) {
            return stepFailed(
                step, work, "the job's pages cannot be laid out " + std::to_string(perSheet) + " to a sheet",
                true);
        }
        std::string reason;
        // The laid-out PDF is read again because later steps convert its sheets, not the source
        // pages.
        auto laidOutSizes = readPageSizes(laidOut, work, reason);
        if (!laidOutSizes) {
            return cancelRequested ? cancelled() : refused("the laid-out pages cannot be read: " + reason);
        }
        // printed and sizes change only after both steps succeeded.
        printed = laidOut;
        sizes = std::move(*laidOutSizes);
        return std::nullopt;
    }

    // A step's tool that failed: cancelled, missing (held), out of disk (held), else as `documentFault`
    // says: refused when the document is to blame, held otherwise.
    static Verdict stepFailed(const StepOutcome& step, const std::string& work, const std::string& what,
                              bool documentFault) {
        // Cancelled and Missing are decided before the disk check; only then does documentFault
        // choose refused or held.
        switch (step.kind) {
        case StepOutcome::Kind::Cancelled:
            return cancelled();
        case StepOutcome::Kind::Missing:
            return held(what + ": " + step.error + " (scripts/install-packages.sh installs the tools)");
        default:
            break;
        }
        if (nearlyFull(work)) {
            return held("the disk of " + work + " is full (" + step.error + ")");
        }
        return documentFault ? refused(what + ": " + step.error) : held(what + ": " + step.error);
    }

    // Each note is logged as it arrives and kept as one line for the message run() joins with ";
    // ".
    void gather(const std::vector<std::string>& notes) {
        for (const std::string& note : notes) {
            info("note: " + note);
            notes_.push_back(oneLine(note));
        }
    }

    Verdict handOver(const UserSetup& setup, const std::string& work, const std::string& manifestFile,
                     int count) {
        info("handing the job's " + pagesText(count) + " to the print engine");
        // The writer is not interrupted: stopped halfway it could leave pages without their job.
        const WriterRun writer =
            runJobWriter(setup, environment_, {windowsPath(manifestFile)}, work, "writer",
                         std::chrono::seconds(120 + count) + 2 * kLongestHookWait, true);
        gather(writer.notes);
        const std::string& reason = writer.reason;
        const Outcome& outcome = writer.outcome;
        if (outcome.kind != Outcome::Kind::Exited) {
            return held("the job writer " + setup.jobWriter + " under " + setup.wine + " did not finish (" +
                        describe(outcome, writer.command) + ")");
        }
        // kSubmitted, kNotStarted and kDiscarded end the job with kCupsOk; kBadInput is refused;
        // other known codes are held, and unknown ones get the default message below.
        switch (outcome.code) {
        case kSubmitted:
            return Verdict{kCupsOk, "the job's " + pagesText(count) + " went to the print engine"};
        case kNotStarted:
            return Verdict{kCupsOk, "the job waits in the spool folder: " + reason};
        case kBadInput:
            return refused("the job writer refused the job: " + reason);
        case kNotInstalled:
            return held("Tandora in the Wine prefix of user " + user_ + " cannot take jobs: " + reason);
        case kNotWritten:
            return held("the job's files cannot be written: " + reason);
        case kDiscarded:
            // The user discarded it (or a hook removed it): done, nothing is left to print.
            return Verdict{kCupsOk, reason};
        default:
            break;
        }
        return held("the job writer " + setup.jobWriter + " could not run (" +
                    describe(outcome, writer.command) + (reason.empty() ? std::string() : ": " + reason) +
                    "); is Tandora installed in " + setup.winePrefix + "?");
    }

    // Cancelling is not a failure: the verdict carries kCupsOk.
    static Verdict cancelled() { return Verdict{kCupsOk, "the job was cancelled; its files are removed"}; }

    // A reference: the context must outlive the Job, as in runJob, where the Job is a temporary.
    const JobContext& context_;
    const std::string user_;
    std::vector<std::string> environment_;
    std::vector<std::string> notes_; // of the settings and of both runs of the job writer
};

} // namespace

// Builds a Job for this one context and returns its verdict, notes included.
Verdict runJob(const JobContext& context) {
    return Job(context).run();
}

} // namespace backend
