// The real Formalto.exe under Wine: with a private CUPS queue "Corvallo" it runs to the end and
// reports that printer's papers; without it, it shows its one message and still ends with 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>

#include "platform/text.h"
#include "testing/program.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;

class FormaltoUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_support::buildTree().empty()) << "run through scripts/wine-run";
    }
};

TEST_F(FormaltoUnderWine, ReportsThePapersOfCorvalloAndEndsWithZero) {
    std::string output;
    ASSERT_EQ(testing_support::cupsQueue("add-queue", "Corvallo", &output), 0) << output;
    automation::Program formalto;
    ASSERT_TRUE(formalto.start(automation::siblingCommand("Formalto.exe"), true));
    const bool ended = formalto.waitForExit(60s);
    EXPECT_EQ(testing_support::cupsQueue("remove-queue", "Corvallo"), 0);

    ASSERT_TRUE(ended);
    EXPECT_EQ(formalto.exitCode(), 0u);
    for (const auto& box : formalto.boxes()) {
        ADD_FAILURE() << "unexpected message box: " << automation::describe(box);
    }
    // Standard output is in text mode: each line ends with CR LF.
    const std::string report = formalto.output();
    EXPECT_NE(report.find("_pPapers = 9\r\n_pPaperNames = A4\r\n_pPaperSizes x, y = "), std::string::npos)
        << report;
    // Every paper gives exactly its three lines.
    const std::regex paper(
        "_pPapers = \\d+\r\n_pPaperNames = [^\r\n]*\r\n_pPaperSizes x, y = \\d+, \\d+ \r\n");
    size_t papers = 0;
    std::ptrdiff_t covered = 0;
    for (auto it = std::sregex_iterator(report.begin(), report.end(), paper); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ(it->position(), covered) << "stray text in the report";
        covered = it->position() + it->length();
        ++papers;
    }
    EXPECT_EQ(covered, static_cast<std::ptrdiff_t>(report.size()));
    EXPECT_GT(papers, 10u);
}

TEST_F(FormaltoUnderWine, WithoutCorvalloShowsItsMessageAndEndsWithZero) {
    automation::Program formalto;
    ASSERT_TRUE(formalto.start(automation::siblingCommand("Formalto.exe"), true));
    const auto box = automation::waitForMessageBox(formalto.processId(), 30s);
    ASSERT_TRUE(box.has_value()) << "no message box appeared";
    EXPECT_EQ(box->caption, L"Formalto.exe");
    // The text goes out as code page 932 bytes through MessageBoxA; the box shows them decoded with
    // the session's code page, so that code page gives the bytes back.
    EXPECT_EQ(platform::narrow(box->text, CP_ACP), platform::ansi("仮想プリンタが見つかりません。"))
        << automation::describe(*box);
    ASSERT_EQ(box->buttons.size(), 1u);
    EXPECT_EQ(box->buttons[0].first, IDOK);
    EXPECT_TRUE(automation::answerMessageBox(*box, IDOK));

    ASSERT_TRUE(formalto.waitForExit(30s));
    EXPECT_EQ(formalto.exitCode(), 0u);
    EXPECT_TRUE(formalto.boxes().empty());
    EXPECT_EQ(formalto.output(), "");
}

} // namespace
