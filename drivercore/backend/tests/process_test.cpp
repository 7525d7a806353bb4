// Running external tools: exit codes, bounds, cancelling, and what they started.
#include "drivercore/backend/process.h"
#include "drivercore/backend/text_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace backend {
namespace {

// Every test of this program uses the same fixed name under the temporary folder.
std::string scratch(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("tnd-process-") + name);
}

TEST(ProcessTest, ExitCodesAndOutputArrive) {
    std::string output;
    // capture is true when the command exits 0, and puts what the command wrote to the file into
    // the string.
    EXPECT_TRUE(
        capture(Command{{"sh", "-c", "echo hello"}, {}, {}, "/dev/null", std::chrono::seconds(10), {}},
                scratch("out"), output));
    EXPECT_EQ(output, "hello\n");
    // The fourth field takes standard error, which is why "why" is read back from the file.
    const Command failing{
        {"sh", "-c", "echo why >&2; exit 3"}, {}, "/dev/null", scratch("err"), std::chrono::seconds(10), {}};
    const Outcome outcome = run(failing);
    EXPECT_EQ(outcome.kind, Outcome::Kind::Exited);
    EXPECT_EQ(outcome.code, 3);
    EXPECT_EQ(describe(outcome, failing), "exit code 3");
    std::ifstream errors(scratch("err"));
    std::string line;
    std::getline(errors, line);
    EXPECT_EQ(line, "why");
    // A program that cannot be started is NotStarted, not an exit code.
    EXPECT_EQ(
        run(Command{{"/nonexistent/tool"}, {}, "/dev/null", "/dev/null", std::chrono::seconds(5), {}}).kind,
        Outcome::Kind::NotStarted);
}

TEST(ProcessTest, EnvironmentIsTheCommandsOwnWhenGiven) {
    std::string output;
    // A given environment replaces the whole one, so HOME is empty here.
    ASSERT_TRUE(capture(Command{{"/bin/sh", "-c", "echo \"$ONLY:$HOME\""},
                                {"ONLY=this"},
                                {},
                                "/dev/null",
                                std::chrono::seconds(10),
                                {}},
                        scratch("env"), output));
    EXPECT_EQ(output, "this:\n");
}

TEST(ProcessTest, ACommandPastItsLimitIsKilledWithWhatItStarted) {
    const std::string marker = scratch("grandchild");
    std::filesystem::remove(marker);
    // The shell starts a grandchild that would write the marker after 3 s.
    const Command slow{{"sh", "-c", "(sleep 3; touch " + marker + ") & sleep 30"},
                       {},
                       "/dev/null",
                       "/dev/null",
                       std::chrono::seconds(1),
                       {}};
    int ticks = 0;
    Command ticking = slow;
    // The tick runs while the command is being waited for, at least once within the 1 s bound.
    ticking.onTick = [&ticks] { ++ticks; };
    const Outcome outcome = run(ticking);
    EXPECT_EQ(outcome.kind, Outcome::Kind::TimedOut);
    EXPECT_EQ(describe(outcome, slow), "no answer within 1 s");
    EXPECT_GE(ticks, 1);
    ::sleep(3);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ProcessTest, CancellingStopsTheRunningCommand) {
    // The flag is set before the start, so the run is cancelled at once.
    cancelRequested = 1;
    EXPECT_EQ(run(Command{{"sleep", "30"}, {}, "/dev/null", "/dev/null", std::chrono::seconds(60), {}}).kind,
              Outcome::Kind::Cancelled);
    cancelRequested = 0;
    int ticks = 0;
    const Outcome outcome =
        run(Command{{"sleep", "30"}, {}, "/dev/null", "/dev/null", std::chrono::seconds(60), [&ticks] {
                        // The flag is raised only on the second tick, so the command is stopped
                        // while it runs. The flag is cleared after it so later tests are not
                        // cancelled.
                        if (++ticks == 2) {
                            cancelRequested = 1;
                        }
                    }});
    cancelRequested = 0;
    EXPECT_EQ(outcome.kind, Outcome::Kind::Cancelled);
}

} // namespace
} // namespace backend

namespace backend {
namespace {

TEST(CopyToFileTest, AFullDiskIsSaidAndAnUnreadableJobToo) {
    // /etc/hostname serves only as a readable source for the copy.
    const int input = ::open("/etc/hostname", O_RDONLY);
    ASSERT_GE(input, 0);
    std::string reason;
    // Every write to /dev/full fails for lack of space, and the reason names the target.
    EXPECT_FALSE(copyToFile(input, "/dev/full", reason));
    EXPECT_EQ(reason, "cannot write the job into /dev/full (is the disk full?)");
    ::close(input);
    // An invalid descriptor fails the read. Only the reason's fixed beginning is checked, since
    // the rest comes from the system's error text.
    EXPECT_FALSE(copyToFile(-1, scratch("copy"), reason));
    EXPECT_EQ(reason.rfind("cannot read the job: ", 0), 0u) << reason;
}

} // namespace
} // namespace backend
