// The job writer's run: its notes, its reason without the program's name, its exit code, its bound.
#include "drivercore/backend/job_writer.h"
#include "drivercore/backend/tests/scratch_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace backend {
namespace {

namespace fs = std::filesystem;

TEST(JobWriterTest, NotesAreTheNoteLinesOfItsOutput) {
    // Only lines that begin exactly with "note: " count, and the rest of the line is the note. The
    // trailing CR is dropped from "one". "note:two" lacks the space and the indented line does not
    // start with the tag, so neither counts. "note: " has no text and is left out. "a: b" keeps
    // its own colon.
    EXPECT_EQ(notesOf("note: one\r\nsomething else\nnote:two\nnote: \n  note: indented\nnote: a: b"),
              (std::vector<std::string>{"one", "a: b"}));
    EXPECT_TRUE(notesOf("").empty());
}

class JobWriterRunTest : public testing_support::ScratchFolderTest {
protected:
    JobWriterRunTest() : ScratchFolderTest("tnd-writer-") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // "wine" is the shell here, the job writer a script that says what a job writer says.
        setup_.wine = "/bin/sh";
        setup_.jobWriter = work_ + "/writer.sh";
        // The script prints a note naming its first argument on standard output and a reason with
        // the writer's prefix on standard error. It sleeps 30 s only when the argument is "slow",
        // then exits 3.
        std::ofstream(setup_.jobWriter) << "echo \"note: the pre-processor failed ($1)\"\n"
                                           "echo 'TndJobWriter: the spool folder X: is not there' >&2\n"
                                           "[ \"$1\" = slow ] && sleep 30\n"
                                           "exit 3\n";
    }

    UserSetup setup_;
};

TEST_F(JobWriterRunTest, ItsReasonNotesAndExitCodeArrive) {
    const WriterRun run = runJobWriter(setup_, {"PATH=/usr/bin:/bin"}, {"--prepare"}, work_, "prepare",
                                       std::chrono::seconds(20), false);
    EXPECT_EQ(run.outcome.kind, Outcome::Kind::Exited);
    // The script's exit 3 is what this expects to find equal to kNotInstalled.
    EXPECT_EQ(run.outcome.code, kNotInstalled);
    // The "TndJobWriter: " prefix from standard error is gone from the reason.
    EXPECT_EQ(run.reason, "the spool folder X: is not there");
    EXPECT_EQ(run.notes, (std::vector<std::string>{"the pre-processor failed (--prepare)"}));
    // The output file is named after the step ("prepare") inside the given folder.
    EXPECT_EQ(run.command.outputFile, work_ + "/prepare.out");
}

TEST_F(JobWriterRunTest, ItIsBoundedAndCancellable) {
    const WriterRun slow =
        runJobWriter(setup_, {"PATH=/usr/bin:/bin"}, {"slow"}, work_, "slow", std::chrono::seconds(1), false);
    // The 1 s bound ends the 30 s sleep before it finishes.
    EXPECT_EQ(slow.outcome.kind, Outcome::Kind::TimedOut);
    // With the flag already set the run reports Cancelled even though its bound is 20 s. The flag
    // is cleared afterwards so later tests run normally.
    cancelRequested = 1;
    const WriterRun cancelled = runJobWriter(setup_, {"PATH=/usr/bin:/bin"}, {"slow"}, work_, "slow",
                                             std::chrono::seconds(20), false);
    cancelRequested = 0;
    EXPECT_EQ(cancelled.outcome.kind, Outcome::Kind::Cancelled);
}

} // namespace
} // namespace backend
