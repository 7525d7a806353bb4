// The job log: its switch, folders, daily files, line format on disk and its failure messages.
#include <gtest/gtest.h>

#include "engine/job_log.h"
#include "engine/job_log_line.h"
#include "engine_fixture.h"
#include "platform/text.h"
#include "testing/temp_folder.h"

namespace {

using engine::LogStatus;
using testing_support::fileExists;
using testing_support::makeLocalTime;

// Quotes inside a field are written as they are, so "say "hi"" appears unchanged. The date fields
// are zero-padded, and the day file is named yyyymmdd.log.
TEST(JobLogLine, FieldsInOrderWithoutEscaping) {
    const std::tm time = makeLocalTime(2024, 9, 13, 4, 39, 2);
    EXPECT_EQ(engine::jobLogLine(time, "report.docx", "Tnd-PDF-A", 3, LogStatus::Ok),
              "2024/09/13 04:39:02 \"report.docx\", \"Tnd-PDF-A\", 3, \"OK\"\n");
    EXPECT_EQ(engine::jobLogLine(time, "say \"hi\"", "", 0, LogStatus::Ng),
              "2024/09/13 04:39:02 \"say \"hi\"\", \"\", 0, \"NG\"\n");
    EXPECT_EQ(engine::jobLogFileName("C:\\ProgramData\\Tandora\\Log", time),
              "C:\\ProgramData\\Tandora\\Log\\20240913.log");
}

// Every line has the same document name and page count (3). Only the printer and the status vary
// between calls.
class JobLogTest : public engine_test::EngineFixture {
protected:
    bool log(const std::string& printer, LogStatus status = LogStatus::Ok) {
        return engine::writeJobLog(context, "report.docx", printer, 3, status);
    }
};

// A missing placement file counts as off, the same as "Enable" set to off. Both calls report
// success, create no folder and show no box.
TEST_F(JobLogTest, SwitchedOffWritesNothing) {
    EXPECT_TRUE(log("Tnd-PDF-A")); // no placement file at all
    switchLog(false);
    EXPECT_TRUE(log("Tnd-PDF-A"));
    EXPECT_FALSE(fileExists(commonAppData() + "\\Tandora"));
    EXPECT_TRUE(ui.boxes.empty());
}

// The seconds are 2, 3 and 4, one per line. Lines produced with a bare LF reach the file as CRLF,
// and each new line is appended after the last.
TEST_F(JobLogTest, FirstLineCreatesBothFoldersAndLinesFollowInOrder) {
    switchLog(true);
    const char* printers[] = {"Tnd-PDF-A", "Tnd-PDF-B", "Tnd-Margins"};
    for (int i = 0; i < 3; ++i) {
        system.clock = makeLocalTime(2024, 9, 13, 4, 39, 2 + i);
        EXPECT_TRUE(log(printers[i], i == 1 ? LogStatus::Ng : LogStatus::Ok));
    }
    EXPECT_EQ(testing_support::readFile(logFile("20240913")),
              "2024/09/13 04:39:02 \"report.docx\", \"Tnd-PDF-A\", 3, \"OK\"\r\n"
              "2024/09/13 04:39:03 \"report.docx\", \"Tnd-PDF-B\", 3, \"NG\"\r\n"
              "2024/09/13 04:39:04 \"report.docx\", \"Tnd-Margins\", 3, \"OK\"\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

// The file is picked from each line's own clock. The line at 23:59:59 on 31 December goes to
// 20241231.log, and the line one second past midnight goes to 20250101.log.
TEST_F(JobLogTest, LinesAroundMidnightGoToTheFilesOfTheirDays) {
    switchLog(true);
    system.clock = makeLocalTime(2024, 12, 31, 23, 59, 59);
    EXPECT_TRUE(log("Tnd-PDF-A"));
    system.clock = makeLocalTime(2025, 1, 1, 0, 0, 1);
    EXPECT_TRUE(log("Tnd-PDF-B"));
    EXPECT_EQ(logLines("20241231"),
              std::vector<std::string>{"2024/12/31 23:59:59 \"report.docx\", \"Tnd-PDF-A\", 3, \"OK\""});
    EXPECT_EQ(logLines("20250101"),
              std::vector<std::string>{"2025/01/01 00:00:01 \"report.docx\", \"Tnd-PDF-B\", 3, \"OK\""});
}

// The earlier line is kept. The printer name's bytes in the session's code page are written
// without conversion.
TEST_F(JobLogTest, AppendsToTheDaysFileAsItIs) {
    switchLog(true);
    testing_support::createFolders(logFolder());
    testing_support::writeFile(logFile("20240913"), "earlier line\r\n");
    system.clock = makeLocalTime(2024, 9, 13, 10, 0, 0);
    EXPECT_TRUE(log(platform::ansi("経理部のプリンター")));
    EXPECT_EQ(logLines("20240913"),
              (std::vector<std::string>{"earlier line", "2024/09/13 10:00:00 \"report.docx\", \"" +
                                                            platform::ansi("経理部のプリンター") +
                                                            "\", 3, \"OK\""}));
}

// Each obstacle makes exactly one step fail: looking up the all-users folder, creating Tandora,
// creating Tandora\Log, or opening the day file.
enum class Obstacle { NoAllUsersFolder, AllUsersFolderMissing, TandoraIsAFile, DayFileIsAFolder };

struct LogFailure {
    const char* name;
    Obstacle obstacle;
    const char* message; // UTF-8
};

class JobLogFailureTest : public JobLogTest {
protected:
    // AllUsersFolderMissing points to a folder two levels deep that does not exist, so Tandora
    // cannot be created inside it. TandoraIsAFile and DayFileIsAFolder block the next step with an
    // entry of the wrong kind.
    void place(Obstacle obstacle) {
        switch (obstacle) {
        case Obstacle::NoAllUsersFolder:
            shell.folders.erase(CSIDL_COMMON_APPDATA);
            break;
        case Obstacle::AllUsersFolderMissing:
            shell.folders[CSIDL_COMMON_APPDATA] = root / "missing\\deeper";
            break;
        case Obstacle::TandoraIsAFile:
            testing_support::writeFile(commonAppData() + "\\Tandora", "a file");
            break;
        case Obstacle::DayFileIsAFolder:
            testing_support::createFolders(logFile("20240913"));
            break;
        }
    }
};

TEST_F(JobLogFailureTest, EachFailureShowsItsMessageAndWritesNothing) {
    const LogFailure failures[] = {
        {"no all-users folder", Obstacle::NoAllUsersFolder, "Tandora フォルダーを作成できません。"},
        {"all-users folder missing", Obstacle::AllUsersFolderMissing, "Tandora フォルダーを作成できません。"},
        {"Tandora is a file", Obstacle::TandoraIsAFile, "Tandora\\Log フォルダーを作成できません。"},
        {"day file is a folder", Obstacle::DayFileIsAFolder, "Log ファイルをオープンできません。"},
    };
    switchLog(true);
    system.clock = makeLocalTime(2024, 9, 13, 4, 39, 2);
    // Each pass removes the Tandora tree, restores the all-users folder that earlier passes erased
    // or redirected, and clears the recorded boxes. This way every obstacle meets the same
    // starting state.
    for (const LogFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        testing_support::removeTree(commonAppData() + "\\Tandora");
        shell.folders[CSIDL_COMMON_APPDATA] = commonAppData();
        ui.boxes.clear();
        place(failure.obstacle);

        EXPECT_FALSE(log("Tnd-PDF-A"));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, platform::ansi(failure.message));
        EXPECT_EQ(ui.boxes[0].caption, "Tandora.exe");
        EXPECT_EQ(ui.boxes[0].style, static_cast<UINT>(MB_ICONERROR));
        // 0x0011 is the Windows primary language identifier for Japanese, which matches the
        // messages' text.
        EXPECT_EQ(ui.boxes[0].language, 0x0011);
        // No line reached the day's file, including the case where its path is a folder.
        EXPECT_TRUE(testing_support::readFile(logFile("20240913")).empty());
    }
}

// Without the per-user folder the log call fails with its own untranslated message. Nothing is
// created under the all-users folder.
TEST_F(JobLogTest, NoApplicationDataFolderMeansNoLine) {
    switchLog(true);
    shell.folders.erase(CSIDL_APPDATA);
    EXPECT_FALSE(log("Tnd-PDF-A"));
    EXPECT_FALSE(fileExists(commonAppData() + "\\Tandora"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can not get %AppData% path");
}

} // namespace
