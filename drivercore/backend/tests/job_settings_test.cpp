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

TEST(JobSettingsTest, EveryKeyArrives) {
    std::string error;
    const auto settings = parseJobSettings(kEveryKey, error);
    ASSERT_TRUE(settings) << error;
    const PdfJobSettings& pdf = settings->pdf;
    EXPECT_TRUE(pdf.enabled);
    EXPECT_EQ(pdf.multipage, 0u);
    EXPECT_EQ(pdf.pageLayout, 3u);
    EXPECT_EQ(pdf.pageMode, 5u);
    EXPECT_TRUE(pdf.grayscale);
    EXPECT_TRUE(pdf.blackAndWhite);
    EXPECT_TRUE(pdf.security);
    EXPECT_EQ(pdf.encryptionLevel, 4u);
    EXPECT_TRUE(pdf.userPasswordEnabled);
    EXPECT_EQ(pdf.userPassword, "u\\ser");
    EXPECT_TRUE(pdf.ownerPasswordEnabled);
    EXPECT_EQ(pdf.ownerPassword, "own=er");
    EXPECT_TRUE(pdf.allowPrinting);
    EXPECT_TRUE(pdf.allowCopying);
    EXPECT_TRUE(pdf.allowChanging);
    EXPECT_TRUE(pdf.allowCommenting);
    EXPECT_EQ(pdf.title, "T (1)");
    EXPECT_EQ(pdf.author, "\xE5\xB1\xB1\xE7\x94\xB0");
    EXPECT_EQ(pdf.subject, "S");
    EXPECT_EQ(pdf.keywords, "one\ntwo\r");
    EXPECT_EQ(pdf.producer, "P");
    EXPECT_EQ(pdf.creator, "C");
    EXPECT_EQ(settings->converter.pagesPerSheet, 16u);
    EXPECT_TRUE(settings->converter.drawBorders);
    EXPECT_EQ(settings->converter.threads, 4294967295u);
    EXPECT_FALSE(settings->converter.showProgress);
    EXPECT_EQ(settings->notes, (std::vector<std::string>{"the pre-processor failed", "a\\b"}));
}

TEST(JobSettingsTest, MissingKeysTakeTheDriverSettingsDefaults) {
    std::string error;
    const auto settings = parseJobSettings("tandora-settings 1\nsomething.new=x\n", error);
    ASSERT_TRUE(settings) << error;
    const PdfJobSettings& pdf = settings->pdf;
    EXPECT_FALSE(pdf.enabled);
    EXPECT_EQ(pdf.multipage, 1u);
    EXPECT_EQ(pdf.pageLayout, 0u);
    EXPECT_EQ(pdf.pageMode, 0u);
    EXPECT_FALSE(pdf.grayscale || pdf.blackAndWhite || pdf.security || pdf.userPasswordEnabled ||
                 pdf.ownerPasswordEnabled || pdf.allowPrinting || pdf.allowCopying || pdf.allowChanging ||
                 pdf.allowCommenting);
    EXPECT_EQ(pdf.encryptionLevel, 0u);
    EXPECT_EQ(pdf.userPassword + pdf.ownerPassword + pdf.title + pdf.author + pdf.subject + pdf.keywords +
                  pdf.producer + pdf.creator,
              "");
    EXPECT_EQ(settings->converter.pagesPerSheet, 1u);
    EXPECT_FALSE(settings->converter.drawBorders);
    EXPECT_EQ(settings->converter.threads, 1u);
    EXPECT_TRUE(settings->converter.showProgress);
    EXPECT_TRUE(settings->notes.empty());
}

TEST(JobSettingsTest, WindowsLineEndsAndAnEmptyValueAreRead) {
    std::string error;
    const auto settings =
        parseJobSettings("tandora-settings 1\r\npdf.title=\r\nconverter.threads=2\r\n\r\n", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->pdf.title, "");
    EXPECT_EQ(settings->converter.threads, 2u);
}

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
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(parseJobSettings(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
} // namespace backend
