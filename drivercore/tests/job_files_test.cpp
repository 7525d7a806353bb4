// The spool files of a job: the job description file (read back by the engine's own reader, the name
// in the session's ANSI code page) and the staging that commits a job whole or not at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drivercore/jobwriter/job_description_writer.h"
#include "drivercore/jobwriter/job_files.h"
#include "engine/job_description.h"
#include "platform/text.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"

namespace {

using testing_support::TempFolder;

// Paper for both writer tests: DMPAPER_B5 comes out as PaperSize=13, and the name, width and
// length are written unchanged.
const drivercore::Paper kB5{DMPAPER_B5, "B5 (JIS)", 1820, 2570};

TEST(JobDescriptionWriter, EveryKeyIsWrittenAndTheEngineReadsItBack) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    drivercore::JobDescription job{
        L"Quarterly\r\nreport", kB5, 3, {folder / "a_p001.emf", folder / "a_p002.emf"}};
    ASSERT_TRUE(drivercore::writeJobDescription(path, job));

    const std::string text = testing_support::readFile(path);
    // The whole text is compared, so key order, the CR LF line ends and the zero-based File0,
    // File1 names all count.
    EXPECT_EQ(text, "[Document]\r\nName=Quarterly  report\r\nPaperSize=13\r\nPaperSizeName=B5 (JIS)\r\n"
                    "PaperWidth=1820\r\nPaperLength=2570\r\nCopies=3\r\n[EMF]\r\nCount=2\r\nFile0=" +
                        job.pageFiles[0] + "\r\nFile1=" + job.pageFiles[1] + "\r\n");

    const engine::JobHeader header = engine::readJobHeader(path);
    EXPECT_EQ(header.documentName, "Quarterly  report");
    EXPECT_EQ(header.pageCount, 2);
    EXPECT_EQ(header.paperCode, DMPAPER_B5);
    const engine::JobPaper paper = engine::readJobPaper(path);
    EXPECT_EQ(paper.formName, "B5 (JIS)");
    EXPECT_EQ(paper.paperWidth, 1820);
    EXPECT_EQ(paper.paperLength, 2570);
    EXPECT_EQ(paper.copies, 3);
    // Page indexes are zero-based: index 1 gives File1, the second page file.
    EXPECT_EQ(engine::readPageFile(path, 1), job.pageFiles[1]);
}

TEST(JobFiles, CommitNamesEveryFileAndTheJobLast) {
    TempFolder spool;
    {
        drivercore::JobFiles files(spool.path(), "job1");
        // Each file is registered, then written under its staging name (the final name plus
        // ".tmp", as checked below); the job description is added last.
        for (const std::string& file : {files.pagePath(0), files.pdfPath(), files.jobPath()}) {
            files.add(file);
            testing_support::writeFile(drivercore::JobFiles::stagingPath(file), "x");
        }
        // Page numbers in names are one-based and three digits wide: index 0 becomes _p001.
        EXPECT_EQ(files.pagePath(0), spool / "job1_p001.emf");
        EXPECT_EQ(files.commit(), static_cast<DWORD>(ERROR_SUCCESS));
    }
    for (const char* name : {"job1_p001.emf", "job1.pdf", "job1.ini"}) {
        EXPECT_TRUE(testing_support::fileExists(spool / name)) << name;
        EXPECT_FALSE(testing_support::fileExists(spool / (std::string(name) + ".tmp"))) << name;
    }
    // After the commit the files under job1 make that name taken; job2 has no files.
    EXPECT_TRUE(drivercore::jobNameTaken(spool.path(), "job1"));
    EXPECT_FALSE(drivercore::jobNameTaken(spool.path(), "job2"));
}

TEST(JobFiles, AFailedRenameOrAnAbandonedJobLeavesNothing) {
    TempFolder spool;
    {
        drivercore::JobFiles files(spool.path(), "job1");
        for (const std::string& file : {files.pagePath(0), files.pagePath(1), files.jobPath()}) {
            files.add(file);
            testing_support::writeFile(drivercore::JobFiles::stagingPath(file), "x");
        }
        // A folder in the way of the job description file's final name.
        ASSERT_TRUE(::CreateDirectoryA(files.jobPath().c_str(), nullptr));
        // The commit must fail, and the pages renamed before it must not survive either, as the
        // empty folder at the end shows.
        EXPECT_NE(files.commit(), static_cast<DWORD>(ERROR_SUCCESS));
        ::RemoveDirectoryA(files.jobPath().c_str());
    }
    {
        // Never committed: leaving the scope destroys the object, which must remove its staged
        // page too.
        drivercore::JobFiles abandoned(spool.path(), "job2");
        abandoned.add(abandoned.pagePath(0));
        testing_support::writeFile(drivercore::JobFiles::stagingPath(abandoned.pagePath(0)), "x");
    }
    EXPECT_EQ(testing_support::folderEntries(spool.path()), std::vector<std::string>{});
}

TEST(JobFiles, OnlyPlainNamesAreJobNames) {
    for (const char* good : {"TND20261224_1", "a", "job-2_b"}) {
        EXPECT_TRUE(drivercore::isSafeBaseName(good)) << good;
    }
    for (const std::string& bad :
         {std::string(), std::string("..\\escape"), std::string("a/b"), std::string("x.ini"),
          std::string("C:x"), std::string("with blank"), std::string(65, 'a')}) {
        // Refused: empty, path separators, a dot, a drive colon, a blank, and a name of 65
        // characters.
        EXPECT_FALSE(drivercore::isSafeBaseName(bad)) << bad;
    }
    // Each time field is zero-padded to fixed width (month 1 becomes 01, hour 3 becomes 03),
    // followed by _ and the number.
    EXPECT_EQ(drivercore::newJobBaseName(testing_support::makeLocalTime(2027, 1, 2, 3, 4, 5), 42),
              "TND20270102030405_42");
}

// The title reaches the job description file in the session's ANSI code page: Japanese in a Japanese
// session (code page 932), and a character that has no form there is "?", never a look-alike.
TEST(JobDescriptionWriter, TheNameIsInTheSessionsCodePage) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    const std::wstring title = platform::widen("請求書 Größe ā №5", CP_UTF8);
    ASSERT_TRUE(drivercore::writeJobDescription(path, {title, kB5, 1, {folder / "a_p001.emf"}}));
    const std::string name = engine::readJobHeader(path).documentName;
    // With TND_EXPECT_JAPANESE set, a session not in code page 932 fails outright instead of
    // quietly taking the other branch.
    if (std::getenv("TND_EXPECT_JAPANESE") != nullptr) {
        ASSERT_EQ(::GetACP(), 932u) << "the Japanese session did not come up";
    }
    if (::GetACP() == 932) {
        // "ā" and "ß", "ö" have no form in code page 932.
        EXPECT_EQ(name, platform::narrow(platform::widen("請求書 Gr??e ? №5", CP_UTF8), 932));
    } else {
        // In this session the three Japanese characters, ā and № each become a single "?".
        EXPECT_EQ(name, platform::narrow(platform::widen("??? Größe ? ?5", CP_UTF8), CP_ACP));
    }
}

} // namespace
