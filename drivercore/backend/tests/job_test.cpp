// One job through the backend's whole flow, with a shell script standing in for the job writer under
// Wine: its settings taking effect (pages per sheet, the delivered PDF, progress), the notes in the final
// message, and each way --prepare can stop the job.
#include "drivercore/backend/job.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drivercore/backend/manifest.h"
#include "drivercore/backend/tests/pdf_fixture.h"
#include "drivercore/backend/text_files.h"

namespace backend {
namespace {

namespace fs = std::filesystem;
using testing_support::pdfinfoField;

const std::string kLetter = TND_TEST_DOCUMENTS "/letter.pdf";

// The stand-in job writer: --prepare copies $TEST_SETTINGS to the settings file (the Windows path
// turned back), runs $TEST_PREPROCESSOR on the job's PDF when set, and ends with $TEST_PREPARE_EXIT; the
// hand-over keeps the manifest and the PDF it names in $TEST_OUT.
constexpr char kWriter[] = R"sh(linux() { printf '%s' "$1" | sed 's|^Z:||; s|\\|/|g'; }
if [ "$1" = --prepare ]; then
    echo "note: prepared"
    [ -n "$TEST_PREPROCESSOR" ] && sh -c "$TEST_PREPROCESSOR" - "$(linux "$2")"
    [ -f "$TEST_SETTINGS" ] && cp "$TEST_SETTINGS" "$(linux "$3")"
    [ "$TEST_PREPARE_EXIT" = 0 ] || echo "TndJobWriter: the spool folder C:\\Spool is not there" >&2
    exit "$TEST_PREPARE_EXIT"
fi
manifest=$(linux "$1")
cp "$manifest" "$TEST_OUT/job.manifest"
pdf=$(linux "$(sed -n 's/^pdf=//p' "$manifest")")
cp "$pdf" "$TEST_OUT/delivered.pdf"
echo "note: handed over"
[ "${TEST_HANDOVER_EXIT:-0}" = 0 ] || echo "TndJobWriter: the reason of exit $TEST_HANDOVER_EXIT" >&2
exit "${TEST_HANDOVER_EXIT:-0}"
)sh";

// Standard error (the backend's state messages) into a file while it lives.
class StateMessages {
public:
    explicit StateMessages(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    StateMessages(const StateMessages&) = delete;
    StateMessages& operator=(const StateMessages&) = delete;
    ~StateMessages() { restore(); }
    std::string text() {
        restore();
        return readFile(path_);
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    std::string path_;
    int saved_ = -1;
};

class JobTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tnd-job-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* folder : {"/prefix", "/work", "/out"}) {
            fs::create_directories(root_ + folder);
        }
        std::ofstream(root_ + "/writer.sh") << kWriter;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the job of `document` with the settings file text and --prepare's exit code.
    Verdict runWith(const std::string& document, const std::string& settings, int prepareExit = 0,
                    const std::string& preprocessor = {}) {
        std::ofstream(root_ + "/settings") << settings;
        std::ofstream(root_ + "/printer.conf")
            << "WINEPREFIX=" << root_ << "/prefix\nTANDORA_WINE=/bin/sh\nTANDORA_JOB_WRITER=" << root_
            << "/writer.sh\nTANDORA_WORK=" << root_ << "/work\nTEST_SETTINGS=" << root_
            << "/settings\nTEST_OUT=" << root_ << "/out\nTEST_PREPARE_EXIT=" << prepareExit
            << "\nTEST_PREPROCESSOR=" << preprocessor << "\nTEST_HANDOVER_EXIT=" << handOverExit_ << "\n";
        const std::string copy = root_ + "/job-input.pdf";
        fs::copy_file(document, copy, fs::copy_options::overwrite_existing);
        const int input = ::open(copy.c_str(), O_RDONLY);
        EXPECT_GE(input, 0);
        const JobContext context{JobArguments{"7", "tester", "Report", 1, "", ""}, root_, input,
                                 root_ + "/printer.conf"};
        StateMessages messages(root_ + "/messages");
        const Verdict verdict = runJob(context);
        messages_ = messages.text();
        ::close(input);
        // The work folder goes with the job on every path.
        EXPECT_TRUE(fs::is_empty(root_ + "/work"));
        return verdict;
    }

    std::string manifest() { return readFile(root_ + "/out/job.manifest"); }
    static int pageLines(const std::string& manifest) {
        int count = 0;
        for (size_t at = manifest.find("\npage="); at != std::string::npos;
             at = manifest.find("\npage=", at + 1)) {
            ++count;
        }
        return count;
    }

    std::string root_;
    std::string messages_;
    int handOverExit_ = 0; // the job writer's exit code when it is handed the manifest
};

TEST_F(JobTest, TheSettingsTakeEffectAndTheNotesEndTheMessage) {
    const Verdict verdict = runWith(kLetter, "tandora-settings 1\n"
                                             "pdf.enabled=1\n"
                                             "pdf.title=Laid out (2)\n"
                                             "pdf.page-layout=1\n"
                                             "converter.pages-per-sheet=2\n"
                                             "converter.draw-borders=1\n"
                                             "converter.threads=2\n"
                                             "converter.show-progress=0\n"
                                             "note=the pre-processor C:\\\\hook.exe failed\n");
    EXPECT_EQ(verdict.exitCode, kCupsOk);
    EXPECT_EQ(verdict.message, "the job's 1 page went to the print engine; prepared; the pre-processor "
                               "C:\\hook.exe failed; handed over");
    // The two US Letter pages on one landscape US Letter sheet: the page files and the PDF alike.
    const std::string text = manifest();
    EXPECT_EQ(pageLines(text), 1) << text;
    EXPECT_NE(text.find("\npage=vector 79200 61200 "), std::string::npos) << text;
    EXPECT_NE(text.find("\npdf=" + windowsPath(root_ + "/work/job-7-")), std::string::npos) << text;
    EXPECT_NE(text.find("\\delivered.pdf\n"), std::string::npos) << text;
    const std::string delivered = root_ + "/out/delivered.pdf";
    EXPECT_EQ(pdfinfoField(delivered, "Pages"), "1");
    EXPECT_EQ(pdfinfoField(delivered, "Title"), "Laid out (2)");
    // Progress off: the stages only; the notes are told as they come.
    EXPECT_EQ(messages_.find("converting: page"), std::string::npos) << messages_;
    EXPECT_NE(messages_.find("INFO: Tandora: laying out 2 pages a sheet"), std::string::npos) << messages_;
    EXPECT_NE(messages_.find("INFO: Tandora: note: prepared"), std::string::npos) << messages_;
}

TEST_F(JobTest, WithThePdfConverterOffItsValuesChangeNothing) {
    const Verdict verdict = runWith(
        kLetter, "tandora-settings 1\npdf.enabled=0\npdf.grayscale=1\npdf.title=Unused\npdf.security=1\n"
                 "converter.pages-per-sheet=3\n");
    EXPECT_EQ(verdict.exitCode, kCupsOk);
    EXPECT_EQ(verdict.message,
              "the job's 2 pages went to the print engine; prepared; pages per sheet 3 is not "
              "one of 1, 2, 4, 6, 9 and 16: one page a sheet; handed over");
    EXPECT_EQ(pageLines(manifest()), 2);
    EXPECT_NE(manifest().find("\\job.pdf\n"), std::string::npos) << manifest();
    EXPECT_EQ(pdfinfoField(root_ + "/out/delivered.pdf", "Title"), "Tandora letter test document");
    EXPECT_NE(messages_.find("converting: page 2 of 2"), std::string::npos) << messages_;
}

struct StopCase {
    const char* name;
    const char* settings;
    int prepareExit;
    const char* preprocessor;
    int exitCode;
    const char* message;
};

TEST_F(JobTest, PrepareStopsTheJobWithItsReason) {
    const StopCase cases[] = {
        {"not installed", "", 3, "", kCupsHold,
         "Tandora in the Wine prefix of user tester cannot take jobs: the spool folder C:\\Spool is not "
         "there; the "
         "job is held in the queue until it is released; prepared"},
        {"settings not written", "", 4, "", kCupsHold,
         "the job's settings cannot be written: the spool folder C:\\Spool is not there; the job is held in "
         "the "
         "queue until it is released; prepared"},
        {"another exit code", "", 9, "", kCupsHold, nullptr},
        {"a bad settings file", "tandora-settings 9\n", 0, "", kCupsHold,
         "the user's settings cannot be read (the settings file does not begin with \"tandora-settings 1\"); "
         "the "
         "job is held in the queue until it is released; prepared"},
        {"no settings file", nullptr, 0, "", kCupsHold,
         "the user's settings cannot be read (the settings file is empty); the job is held in the queue "
         "until it "
         "is released; prepared"},
        {"a pre-processor that leaves no PDF", "tandora-settings 1\n", 0, "echo gone > \"$1\"", kCupsCancel,
         "the pre-processor left the job no PDF document; the job is cancelled; prepared"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root_ + "/settings");
        const Verdict verdict = c.settings == nullptr
                                    ? runWith(kLetter, "", c.prepareExit, c.preprocessor)
                                    : runWith(kLetter, c.settings, c.prepareExit, c.preprocessor);
        EXPECT_EQ(verdict.exitCode, c.exitCode);
        if (c.message != nullptr) {
            EXPECT_EQ(verdict.message, c.message);
        } else {
            EXPECT_NE(verdict.message.find("could not prepare the job (exit code 9: the spool folder"),
                      std::string::npos)
                << verdict.message;
        }
        EXPECT_FALSE(fs::exists(root_ + "/out/job.manifest"));
    }
}

// What the job writer's exit code at the hand-over makes of the job: printed, waiting, refused, held, or
// discarded by the user while the pre-converter ran (done: nothing of it is left to print).
TEST_F(JobTest, TheHandOversExitCodeDecidesWhatBecomesOfTheJob) {
    const struct {
        int writerExit;
        int exitCode;
        const char* message;
    } cases[] = {
        {0, kCupsOk, "the job's 2 pages went to the print engine; prepared; handed over"},
        {5, kCupsOk, "the job waits in the spool folder: the reason of exit 5; prepared; handed over"},
        {2, kCupsCancel, "the job writer refused the job: the reason of exit 2"},
        {3, kCupsHold, "Tandora in the Wine prefix of user tester cannot take jobs: the reason of exit 3"},
        {4, kCupsHold, "the job's files cannot be written: the reason of exit 4"},
        {6, kCupsOk, "the reason of exit 6; prepared; handed over"},
        {9, kCupsHold, "the job writer "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writerExit);
        handOverExit_ = c.writerExit;
        const Verdict verdict = runWith(kLetter, "tandora-settings 1\n");
        EXPECT_EQ(verdict.exitCode, c.exitCode);
        EXPECT_EQ(verdict.message.rfind(c.message, 0), 0u) << verdict.message;
    }
}

} // namespace
} // namespace backend
