// Reading the job description file: every key, its default when missing, and the length limits.
#include <gtest/gtest.h>

#include <string>

#include "engine/job_description.h"
#include "testing/temp_folder.h"

namespace {

// Each test gets a fresh temporary folder. write replaces the whole of job.ini, so a second write
// in the same test starts from nothing.
class JobDescriptionTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    std::string job = folder / "job.ini";
    void write(const std::string& content) { testing_support::writeFile(job, content); }
};

// readJobHeader and readJobPaper each read PaperSize on their own, so both must report 8.
TEST_F(JobDescriptionTest, ReadsEveryKey) {
    write("[Document]\r\nName=Quarterly report.docx\r\nPaperSize=8\r\nPaperSizeName=A3\r\nPaperWidth=2970\r\n"
          "PaperLength=4200\r\nCopies=3\r\n[EMF]\r\nCount=2\r\nFile0=C:\\spool\\p0.emf\r\nFile1=C:"
          "\\spool\\p1.emf\r\n");
    const auto header = engine::readJobHeader(job);
    EXPECT_EQ(header.documentName, "Quarterly report.docx");
    EXPECT_EQ(header.paperCode, 8);
    EXPECT_EQ(header.pageCount, 2);
    const auto paper = engine::readJobPaper(job);
    EXPECT_EQ(paper.paperCode, 8);
    EXPECT_EQ(paper.formName, "A3");
    EXPECT_EQ(paper.paperWidth, 2970);
    EXPECT_EQ(paper.paperLength, 4200);
    EXPECT_EQ(paper.copies, 3);
    EXPECT_EQ(engine::readPageFile(job, 0), "C:\\spool\\p0.emf");
    EXPECT_EQ(engine::readPageFile(job, 1), "C:\\spool\\p1.emf");
    // File2 is absent, so it reads as empty even though Count=2 does not reach that index.
    EXPECT_EQ(engine::readPageFile(job, 2), "");
}

TEST_F(JobDescriptionTest, MissingKeysTakeTheirDefaults) {
    // Section and key names are case-insensitive; nothing else is there.
    write("[document]\r\nname=\r\n");
    const auto header = engine::readJobHeader(job);
    // The empty value of "name=" reads as the default, not as an empty name.
    EXPECT_EQ(header.documentName, "None name");
    EXPECT_EQ(header.paperCode, 0); // the main flow's default ends the run
    EXPECT_EQ(header.pageCount, 0);
    const auto paper = engine::readJobPaper(job);
    EXPECT_EQ(paper.paperCode, 9); // playback's default: A4
    EXPECT_EQ(paper.formName, "A4");
    EXPECT_EQ(paper.paperWidth, 0);
    EXPECT_EQ(paper.paperLength, 0);
    EXPECT_EQ(paper.copies, 1);
    EXPECT_EQ(engine::readPageFile(job, 0), "");

    // A job description file that is not there at all reads the same way.
    const auto missing = engine::readJobHeader(folder / "gone.ini");
    EXPECT_EQ(missing.documentName, "None name");
    EXPECT_EQ(missing.paperCode, 0);
}

// The limits are 259 and 31 characters: one less than a 260-byte buffer and one less than the 32
// bytes of dmFormName. So the 300-character name and the 293-character page path keep 259
// characters, and the 36-character form name keeps 31.
TEST_F(JobDescriptionTest, LongValuesAreCutToTheirBuffers) {
    const std::string name(300, 'n');
    const std::string form = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij"; // 36 characters
    const std::string page = "C:\\" + std::string(290, 'p');
    write("[Document]\r\nName=" + name + "\r\nPaperSizeName=" + form + "\r\n[EMF]\r\nFile0=" + page + "\r\n");
    EXPECT_EQ(engine::readJobHeader(job).documentName, name.substr(0, 259));
    EXPECT_EQ(engine::readJobPaper(job).formName, form.substr(0, 31));
    EXPECT_EQ(engine::readPageFile(job, 0), page.substr(0, 259));

    // Exactly 31 characters stay whole.
    write("[Document]\r\nPaperSizeName=" + form.substr(0, 31) + "\r\n");
    EXPECT_EQ(engine::readJobPaper(job).formName, form.substr(0, 31));
}

// " 9abc" gives 9, because the leading blank is skipped and reading stops at the first letter.
// "0x3" is taken as hexadecimal 3. "-2" comes back as -2 copies with no range check.
TEST_F(JobDescriptionTest, IntegersAreReadAsTheProfileFunctionsReadThem) {
    write("[Document]\r\nPaperSize= 9abc\r\nCopies=-2\r\n[EMF]\r\nCount=0x3\r\n");
    const auto header = engine::readJobHeader(job);
    EXPECT_EQ(header.paperCode, 9);
    EXPECT_EQ(header.pageCount, 3);
    EXPECT_EQ(engine::readJobPaper(job).copies, -2);
}

// Only the part after the last dot of the file name is replaced, whatever its case. A dot in a
// folder name, as in "Out.put", is not an extension, so ".pdf" is appended.
TEST(JobPdfPath, ReplacesTheJobFilesExtension) {
    const struct {
        const char* jobFile;
        const char* pdf;
    } cases[] = {
        {"C:\\Tandora\\Output\\job1.ini", "C:\\Tandora\\Output\\job1.pdf"},
        {"C:\\Tandora\\Output\\job.v2.INI", "C:\\Tandora\\Output\\job.v2.pdf"},
        {"C:\\Out.put\\job", "C:\\Out.put\\job.pdf"},
        {"job.ini", "job.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::jobPdfPath(c.jobFile), c.pdf) << c.jobFile;
    }
}

} // namespace
