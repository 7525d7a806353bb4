// Removing the finished job from the virtual printer's queue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cctype>
#include <cstring>

#include "engine/queue_cleanup.h"
#include "engine_run.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgPointee;

// A made-up handle that is only ever compared. Every mocked spooler call expects exactly this
// value, so a call on any other handle does not match.
const HANDLE kQueue = reinterpret_cast<HANDLE>(0x5150);

// Reads the name of the account running the test, which is the name the cleanup must match. The
// result of GetUserNameA is not checked; on failure the zeroed array yields an empty string.
std::string currentUser() {
    std::array<char, 80> name{};
    DWORD size = DWORD(name.size());
    ::GetUserNameA(name.data(), &size);
    return name.data();
}

// The same name with the case of every letter turned: the spooler's name compares case-sensitively.
std::string inOtherCase(std::string name) {
    // For example, "Ab1" becomes "aB1". Characters that are not upper case go through toupper, so
    // digits and other non-letters stay as they are.
    for (char& c : name) {
        // The cast to unsigned char keeps bytes above 127 from reaching isupper and tolower as
        // negative values.
        if (std::isupper(static_cast<unsigned char>(c)) != 0) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

// Uses the run fixture's spooler mock, recorded ui and context. The two helpers script the spooler
// calls that one cleanup run is expected to make.
class QueueCleanupTest : public engine_test::EngineRunFixture {
protected:
    // The spooler's answer to the size question and to the filled question for one job.
    void queueHolds(DWORD jobId, const std::string& user, DWORD status) {
        // Kept in a member because the lambda runs later, inside cancelPrintedQueueJob, after the
        // user argument may be gone; the lambda reads it through this.
        userName_ = user;
        // One JOB_INFO_1A plus the name and its terminator. For a five-letter name this is
        // sizeof(JOB_INFO_1A) + 6, and the second call must ask for exactly this size.
        const DWORD size = DWORD(sizeof(JOB_INFO_1A) + user.size() + 1);
        // The first call asks for one level-1 job from position 0 with no buffer. It answers with
        // the needed size and FALSE, as the spooler does when the buffer is too small.
        EXPECT_CALL(spooler, EnumJobsA(kQueue, 0, 1, 1, nullptr, 0, _, _))
            .WillOnce(DoAll(SetArgPointee<6>(size), SetArgPointee<7>(0), Return(FALSE)));
        // The second call must pass a non-null buffer of exactly the size reported by the first.
        EXPECT_CALL(spooler, EnumJobsA(kQueue, 0, 1, 1, ::testing::NotNull(), size, _, _))
            .WillOnce([this, jobId, status](HANDLE, DWORD, DWORD, DWORD, LPBYTE buffer, DWORD size,
                                            LPDWORD needed, LPDWORD returned) {
                // The buffer comes zero-filled; the strings follow the record, as the spooler places them.
                for (DWORD i = 0; i < size; ++i) {
                    // Fails for every byte that the code under test did not zero before the call.
                    EXPECT_EQ(buffer[i], 0) << "byte " << i;
                }
                JOB_INFO_1A job{};
                job.JobId = jobId;
                job.Status = status;
                // The name is written inside the caller's buffer, right after the record, so
                // pUserName points into memory the caller owns.
                char* strings = reinterpret_cast<char*>(buffer + sizeof(JOB_INFO_1A));
                std::memcpy(strings, userName_.c_str(), userName_.size() + 1);
                job.pUserName = strings;
                // The record is copied in only after pUserName has been set.
                std::memcpy(buffer, &job, sizeof(job));
                *needed = size;
                *returned = 1;
                return TRUE;
            });
    }

    void queueOpens() {
        // Only the printer "Tandora" may be opened, and the defaults must ask for use access with
        // no data type and no device mode.
        EXPECT_CALL(spooler, OpenPrinterA(::testing::StrEq("Tandora"), _, _))
            .WillOnce([](LPSTR, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) {
                EXPECT_NE(defaults, nullptr);
                // Skips the field checks when defaults is null, so a failed EXPECT_NE does not
                // lead to a null dereference.
                if (defaults != nullptr) {
                    EXPECT_EQ(defaults->pDatatype, nullptr);
                    EXPECT_EQ(defaults->pDevMode, nullptr);
                    EXPECT_EQ(defaults->DesiredAccess, DWORD(PRINTER_ACCESS_USE));
                }
                *printer = kQueue;
                return TRUE;
            });
        // Each successful open must be matched by exactly one close of the same handle.
        EXPECT_CALL(spooler, ClosePrinter(kQueue)).WillOnce(Return(TRUE));
    }

private:
    std::string userName_;
};

TEST_F(QueueCleanupTest, PrintedJobOfTheCurrentUserIsCancelled) {
    queueOpens();
    queueHolds(42, currentUser(), JOB_STATUS_PRINTED);
    // The job is cancelled through SetJobA at level 0 with no job info, on the handle that was
    // opened.
    EXPECT_CALL(spooler, SetJobA(kQueue, 42, 0, nullptr, JOB_CONTROL_CANCEL)).WillOnce(Return(TRUE));
    engine::cancelPrintedQueueJob(context);
}

TEST_F(QueueCleanupTest, OtherJobsStayInTheQueue) {
    // Each case changes one condition: the owner, the case of the owner's name, or the status
    // bits. In every case the job must not be cancelled.
    const struct {
        const char* why;
        std::string user;
        DWORD status;
    } cases[] = {
        {"another user's job", "someone else", JOB_STATUS_PRINTED},
        {"the user's name in other case", inOtherCase(currentUser()), JOB_STATUS_PRINTED},
        {"still printing", currentUser(), JOB_STATUS_PRINTING},
        {"printed and being deleted", currentUser(), JOB_STATUS_PRINTED | JOB_STATUS_DELETING},
    };
    // A name without letters comes back unchanged from inOtherCase, which would turn the second
    // case into a matching name. The assertion stops the test instead.
    ASSERT_NE(inOtherCase(currentUser()), currentUser()) << "a user name without letters";
    for (const auto& c : cases) {
        // Adds the case's label to every failure reported in this iteration.
        SCOPED_TRACE(c.why);
        queueOpens();
        queueHolds(7, c.user, c.status);
        // All arguments are wildcards, so any SetJobA call fails the case.
        EXPECT_CALL(spooler, SetJobA(_, _, _, _, _)).Times(0);
        engine::cancelPrintedQueueJob(context);
        ::testing::Mock::VerifyAndClearExpectations(&spooler);
    }
}

// The size query succeeds and reports zero bytes needed. No second EnumJobsA is expected, so
// fetching jobs anyway would be an unexpected call.
TEST_F(QueueCleanupTest, EmptyQueueIsLeftAlone) {
    queueOpens();
    EXPECT_CALL(spooler, EnumJobsA(kQueue, 0, 1, 1, nullptr, 0, _, _))
        .WillOnce(DoAll(SetArgPointee<6>(0), SetArgPointee<7>(0), Return(TRUE)));
    EXPECT_CALL(spooler, SetJobA(_, _, _, _, _)).Times(0);
    engine::cancelPrintedQueueJob(context);
    // An empty queue shows no message box.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(QueueCleanupTest, MissingVirtualPrinterIsNoError) {
    // When the open fails, there is no enumeration and no close, because there is no handle to
    // use.
    EXPECT_CALL(spooler, OpenPrinterA(_, _, _)).WillOnce(Return(FALSE));
    EXPECT_CALL(spooler, EnumJobsA(_, _, _, _, _, _, _, _)).Times(0);
    EXPECT_CALL(spooler, ClosePrinter(_)).Times(0);
    engine::cancelPrintedQueueJob(context);
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
