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
#include <sstream>

#include "drivercore/backend/conversion.h"
#include "drivercore/backend/manifest.h"
#include "drivercore/backend/page_plan.h"
#include "drivercore/backend/pdf_facts.h"
#include "drivercore/backend/process.h"
#include "drivercore/backend/text_files.h"
#include "drivercore/backend/user_setup.h"

namespace backend {

namespace fs = std::filesystem;

namespace {

// The job writer's exit codes (those of the job submitter).
enum WriterExit : int {
    kSubmitted = 0,
    kBadInput = 2,
    kNotInstalled = 3,
    kNotWritten = 4,
    kNotStarted = 5,
    kDiscarded = 6,
};

// The job's own folder under the work folder; removed with everything in it when the job ends.
class WorkFolder {
public:
    explicit WorkFolder(std::string path) : path_(std::move(path)) {}
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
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
    struct statvfs space {};
    return ::statvfs(folder.c_str(), &space) == 0 &&
           static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < 64ULL * 1024 * 1024;
}

bool isPdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[1024] = {};
    in.read(head, sizeof(head));
    return std::string(head, static_cast<size_t>(in.gcount())).find("%PDF-") != std::string::npos;
}

class Job {
public:
    explicit Job(const JobContext& context) : context_(context), user_(context.arguments.user) {}

    Verdict run() {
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
        if (::stat(setup->winePrefix.c_str(), &prefix) != 0 || !S_ISDIR(prefix.st_mode) ||
            prefix.st_uid != ::getuid()) {
            return held("the Wine prefix " + setup->winePrefix + " of user " + user_ +
                        " does not exist or is not the user's own");
        }
        if (!setup->display.empty() && !displayReachable(setup->display, context_.x11Sockets)) {
            return held("the session of user " + user_ + " cannot be reached (display " + setup->display +
                        " does not answer)");
        }
        environment_ = wineEnvironment(*setup, user_, context_.home);
        const std::string home = valueOf(environment_, "HOME");
        const std::string root = setup->workFolder.empty() ? home + "/.cache/tandora" : setup->workFolder;
        std::error_code made;
        fs::create_directories(root, made);
        const std::string folder =
            root + "/job-" + context_.arguments.jobId + "-" + std::to_string(::getpid());
        if (made || ::mkdir(folder.c_str(), 0700) != 0) {
            return held("cannot make the work folder " + folder + ": " +
                        (made ? made.message() : std::string(std::strerror(errno))));
        }
        WorkFolder work(folder);
        return convertAndHandOver(*setup, work.path());
    }

private:
    Verdict convertAndHandOver(const UserSetup& setup, const std::string& work) {
        info("reading the job");
        const std::string pdf = work + "/job.pdf";
        std::string reason;
        if (!copyToFile(context_.input, pdf, reason)) {
            return held(reason);
        }
        if (!isPdf(pdf)) {
            return refused("the job is not a PDF document (the queue hands every job over as PDF)");
        }
        const auto sizes = readPageSizes(pdf, work, reason);
        if (!sizes) {
            return cancelRequested ? cancelled() : refused(reason);
        }
        info("looking at the job's " + std::to_string(sizes->size()) + " pages");
        const std::vector<PageMode> modes = planDocument(pdf, work, static_cast<int>(sizes->size()));
        if (cancelRequested) {
            return cancelled();
        }
        const int count = static_cast<int>(sizes->size());
        int shown = -1;
        const Conversion conversion = convertPages(pdf, work, *sizes, modes, [count, &shown](int done) {
            if (done != shown) {
                shown = done;
                info("converting: page " + std::to_string(std::min(done + 1, count)) + " of " +
                     std::to_string(count));
            }
        });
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
        Manifest manifest{context_.arguments.title, context_.arguments.copies, jobPaper(*sizes), pdf, {}};
        for (size_t i = 0; i < sizes->size(); ++i) {
            manifest.pages.push_back(
                ManifestPage{conversion.pages[i].mode, (*sizes)[i], conversion.pages[i].file});
        }
        const std::string manifestFile = work + "/job.manifest";
        std::ofstream out(manifestFile, std::ios::binary);
        if (!(out << manifestText(manifest)).flush()) {
            return held("cannot write the job's manifest " + manifestFile + " (is the disk full?)");
        }
        out.close();
        return handOver(setup, work, manifestFile, count);
    }

    Verdict handOver(const UserSetup& setup, const std::string& work, const std::string& manifestFile,
                     int count) {
        info("handing the job's " + std::to_string(count) + " pages to the print engine");
        const std::string output = work + "/writer.out";
        const std::string errors = work + "/writer.err";
        Command writer{{setup.wine, setup.jobWriter, windowsPath(manifestFile)},
                       environment_,
                       output,
                       errors,
                       std::chrono::seconds(120 + count),
                       {}};
        // The writer is not interrupted: stopped halfway it could leave pages without their job.
        const Outcome outcome = [&] {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGTERM);
            sigset_t previous;
            ::sigprocmask(SIG_BLOCK, &blocked, &previous);
            const Outcome result = backend::run(writer);
            ::sigprocmask(SIG_SETMASK, &previous, nullptr);
            return result;
        }();
        std::string reason = firstLine(readFile(errors));
        const std::string prefix = "TndJobWriter: ";
        if (reason.compare(0, prefix.size(), prefix) == 0) {
            reason = reason.substr(prefix.size());
        }
        if (outcome.kind != Outcome::Kind::Exited) {
            return held("the job writer " + setup.jobWriter + " under " + setup.wine + " did not finish (" +
                        describe(outcome, writer) + ")");
        }
        switch (outcome.code) {
        case kSubmitted:
            return Verdict{kCupsOk, "the job's " + std::to_string(count) + " pages went to the print engine"};
        case kNotStarted:
            return Verdict{kCupsOk, "the job waits in the spool folder: " + reason};
        case kBadInput:
            return refused("the job writer refused the job: " + reason);
        case kNotInstalled:
            return held("Tandora is not installed in the Wine prefix of user " + user_ + ": " + reason);
        case kNotWritten:
            return held("the job's files cannot be written: " + reason);
        case kDiscarded:
            // The user discarded it (or a hook removed it): done, nothing is left to print.
            return Verdict{kCupsOk, reason};
        default:
            break;
        }
        return held("the job writer " + setup.jobWriter + " could not run (" + describe(outcome, writer) +
                    (reason.empty() ? std::string() : ": " + reason) + "); is Tandora installed in " +
                    setup.winePrefix + "?");
    }

    static Verdict cancelled() { return Verdict{kCupsOk, "the job was cancelled; its files are removed"}; }

    const JobContext& context_;
    const std::string user_;
    std::vector<std::string> environment_;
};

} // namespace

Verdict runJob(const JobContext& context) {
    return Job(context).run();
}

} // namespace backend
