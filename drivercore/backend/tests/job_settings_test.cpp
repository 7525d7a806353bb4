// The job's settings file as the job writer writes it: every key, escapes, defaults and bad files.
#include "drivercore/backend/job_settings.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

const char kEveryKey[] = "tandora-settings 1\n"
                         "pdf.enabled=1\n"
                         "pdf.multipage=0\n"
                         "pdf.page-layout=3\n"
                         "pdf.page-mode=5\n"
                         "pdf.grayscale=1\n"
                         "pdf.black-and-white=1\n"
                         "pdf.security=1\n"
                         "pdf.encryption-level=4\n"
                         "pdf.user-password-enabled=1\n"
                         "pdf.user-password=u\\\\ser\n"
                         "pdf.owner-password-enabled=7\n"
                         "pdf.owner-password=own=er\n"
                         "pdf.allow-printing=1\n"
                         "pdf.allow-copying=1\n"
                         "pdf.allow-changing=1\n"
                         "pdf.allow-commenting=1\n"
                         "pdf.title=T (1)\n"
                         "pdf.author=\xE5\xB1\xB1\xE7\x94\xB0\n"
                         "pdf.subject=S\n"
                         "pdf.keywords=one\\ntwo\\r\n"
                         "pdf.producer=P\n"
                         "pdf.creator=C\n"
                         "converter.pages-per-sheet=16\n"
                         "converter.draw-borders=1\n"
                         "converter.threads=4294967295\n"
                         "converter.show-progress=0\n"
                         "note=the pre-processor failed\n"
                         "note=a\\\\b\n";

// Every value of the settings, each compared on its own so that a failure names the field.
void expectSettings(const JobSettings& actual, const JobSettings& expected) {
    // Each field has its own EXPECT_EQ rather than one comparison of the whole structure, so one
    // wrong field does not hide the others. A field added to the structures is not checked until a
    // line for it is added here.
    const PdfJobSettings& pdf = actual.pdf;
    const PdfJobSettings& want = expected.pdf;
    EXPECT_EQ(pdf.enabled, want.enabled);
    EXPECT_EQ(pdf.multipage, want.multipage);
    EXPECT_EQ(pdf.pageLayout, want.pageLayout);
    EXPECT_EQ(pdf.pageMode, want.pageMode);
    EXPECT_EQ(pdf.grayscale, want.grayscale);
    EXPECT_EQ(pdf.blackAndWhite, want.blackAndWhite);
    EXPECT_EQ(pdf.security, want.security);
    EXPECT_EQ(pdf.encryptionLevel, want.encryptionLevel);
    EXPECT_EQ(pdf.userPasswordEnabled, want.userPasswordEnabled);
    EXPECT_EQ(pdf.userPassword, want.userPassword);
    EXPECT_EQ(pdf.ownerPasswordEnabled, want.ownerPasswordEnabled);
    EXPECT_EQ(pdf.ownerPassword, want.ownerPassword);
    EXPECT_EQ(pdf.allowPrinting, want.allowPrinting);
    EXPECT_EQ(pdf.allowCopying, want.allowCopying);
    EXPECT_EQ(pdf.allowChanging, want.allowChanging);
    EXPECT_EQ(pdf.allowCommenting, want.allowCommenting);
    EXPECT_EQ(pdf.title, want.title);
    EXPECT_EQ(pdf.author, want.author);
    EXPECT_EQ(pdf.subject, want.subject);
    EXPECT_EQ(pdf.keywords, want.keywords);
    EXPECT_EQ(pdf.producer, want.producer);
    EXPECT_EQ(pdf.creator, want.creator);
    EXPECT_EQ(actual.converter.pagesPerSheet, expected.converter.pagesPerSheet);
    EXPECT_EQ(actual.converter.drawBorders, expected.converter.drawBorders);
    EXPECT_EQ(actual.converter.threads, expected.converter.threads);
    EXPECT_EQ(actual.converter.showProgress, expected.converter.showProgress);
    // The notes are compared as one value, so a missing, extra or changed note fails on this line.
    EXPECT_EQ(actual.notes, expected.notes);
}

// Every key the parser knows appears once, and note appears twice, each with a value that differs
// from its default.
TEST(JobSettingsTest, EveryKeyArrives) {
    std::string error;
    const auto settings = parseJobSettings(kEveryKey, error);
    // ASSERT rather than EXPECT: on failure the test stops before *settings is dereferenced, and
    // the parser's error text is shown.
    ASSERT_TRUE(settings) << error;
    // multipage=0 and pageLayout=3 differ from the defaults in the next test, so a key that is
    // read but never stored fails here.
    expectSettings(*settings, JobSettings{
                                  .pdf = {.enabled = true,
                                          .multipage = 0,
                                          .pageLayout = 3,
                                          .pageMode = 5,
                                          .grayscale = true,
                                          .blackAndWhite = true,
                                          .security = true,
                                          .encryptionLevel = 4,
                                          .userPasswordEnabled = true,
                                          .userPassword = "u\\ser",
                                          .ownerPasswordEnabled = true,
                                          .ownerPassword = "own=er",
                                          .allowPrinting = true,
                                          .allowCopying = true,
                                          .allowChanging = true,
                                          .allowCommenting = true,
                                          .title = "T (1)",
                                          .author = "\xE5\xB1\xB1\xE7\x94\xB0",
                                          .subject = "S",
                                          .keywords = "one\ntwo\r",
                                          .producer = "P",
                                          .creator = "C"},
                                  .converter = {.pagesPerSheet = 16,
                                                .drawBorders = true,
                                                .threads = 4294967295u,
                                                .showProgress = false},
                                  .notes = {"the pre-processor failed", "a\\b"},
                              });
}

// The defaults are written out here, not taken from the structures: a changed default is caught.
TEST(JobSettingsTest, MissingKeysTakeTheDriverSettingsDefaults) {
    // The error string is filled only on failure, so it is printed only when the assertion trips.
    std::string error;
    // Only the header and a key the parser does not know. The unknown key must be skipped without
    // an error, and every field must keep its default.
    const auto settings = parseJobSettings("tandora-settings 1\nsomething.new=x\n", error);
    ASSERT_TRUE(settings) << error;
    // The defaults that are not zero, false or empty are multipage 1, pagesPerSheet 1, threads 1
    // and showProgress true.
    expectSettings(
        *settings,
        JobSettings{
            .pdf = {.enabled = false,
                    .multipage = 1,
                    .pageLayout = 0,
                    .pageMode = 0,
                    .grayscale = false,
                    .blackAndWhite = false,
                    .security = false,
                    .encryptionLevel = 0,
                    .userPasswordEnabled = false,
                    .userPassword = "",
                    .ownerPasswordEnabled = false,
                    .ownerPassword = "",
                    .allowPrinting = false,
                    .allowCopying = false,
                    .allowChanging = false,
                    .allowCommenting = false,
                    .title = "",
                    .author = "",
                    .subject = "",
                    .keywords = "",
                    .producer = "",
                    .creator = ""},
            .converter = {.pagesPerSheet = 1, .drawBorders = false, .threads = 1, .showProgress = true},
            .notes = {},
        });
}

// Each CRLF line must lose its carriage return before its value is read, as the trailing-space
// case below shows that 2 followed by another character is refused. The blank line before the end
// is skipped, and an empty string value is accepted.
TEST(JobSettingsTest, WindowsLineEndsAndAnEmptyValueAreRead) {
    std::string error;
    const auto settings =
        parseJobSettings("tandora-settings 1\r\npdf.title=\r\nconverter.threads=2\r\n\r\n", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->pdf.title, "");
    // The u suffix matches the unsigned type the comparison needs for threads.
    EXPECT_EQ(settings->converter.threads, 2u);
}

// One bad file paired with the exact error text parseJobSettings must set for it.
struct BadFile {
    const char* text;
    const char* error;
};

TEST(JobSettingsTest, ABadFileIsAClearError) {
    const BadFile cases[] = {
        {"", "the settings file is empty"},
        {"pdf.enabled=1\n", "the settings file does not begin with \"tandora-settings 1\""},
        {"tandora-settings 2\npdf.enabled=1\n",
         "the settings file does not begin with \"tandora-settings 1\""},
        {"tandora-settings 1\npdf.enabled\n", "line 2 of the settings file is not key=value"},
        {"tandora-settings 1\npdf.title=a\\tb\n",
         "line 2 of the settings file (pdf.title) has a backslash that is not \\\\, \\n or \\r"},
        {"tandora-settings 1\npdf.title=a\\\n",
         "line 2 of the settings file (pdf.title) has a backslash that is not \\\\, \\n or \\r"},
        {"tandora-settings 1\n\nconverter.threads=-1\n",
         "line 3 of the settings file: converter.threads is not an unsigned number"},
        {"tandora-settings 1\npdf.enabled=\n",
         "line 2 of the settings file: pdf.enabled is not an unsigned number"},
        {"tandora-settings 1\npdf.page-mode=4294967296\n",
         "line 2 of the settings file: pdf.page-mode is not an unsigned number"},
        {"tandora-settings 1\nconverter.pages-per-sheet=2 \n",
         "line 2 of the settings file: converter.pages-per-sheet is not an unsigned number"},
    };
    // Each case gets a fresh error string, so a message left by an earlier case cannot make a
    // later one pass.
    for (const BadFile& c : cases) {
        std::string error;
        // The result must test false and the error must match word for word. Streaming c.text
        // names the file that failed.
        EXPECT_FALSE(parseJobSettings(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
} // namespace backend
