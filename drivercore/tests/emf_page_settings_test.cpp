// What the EMF page's settings do to a job: "Save to EMF" keeps a copy of every page in the user's
// Documents folder ("Tandora EMF", named as the spool's page files, the same bytes); a copy that cannot
// be made is a note, leaves no part of a copy, and the job prints all the same; a job that is not
// written leaves no copies. Line normalisation acts only with "Save to EMF" and "Normalize lines" on.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drivercore/tests/converted_job.h"
#include "drivercore/tests/page_picture.h"
#include "drivercore/tests/redirected_documents.h"

namespace {

using drivercore::JobReport;

const std::string kWithoutCopies =
    "; the job prints without its EMF copies (\"Save to EMF\" on the EMF page)";

class EmfPageSettings : public drivercore_tests::ConvertedJob {
protected:
    testing_support::TempFolder user;
    std::string documents = user / "Documents";
    std::string copies = documents + "\\Tandora EMF";
    std::optional<drivercore_tests::RedirectedDocuments> redirected;

    void SetUp() override {
        ConvertedJob::SetUp();
        testing_support::createFolders(documents);
        redirected.emplace(documents);
        setEmf(L"Enabled", 1);
    }

    void TearDown() override { redirected.reset(); }

    void setEmf(const wchar_t* name, DWORD number) const {
        registry.setNumber(HKEY_CURRENT_USER, L"Converter\\EMF", name, number);
    }

    [[nodiscard]] std::vector<std::string> copyFiles() const {
        return testing_support::folderEntries(copies);
    }
};

TEST_F(EmfPageSettings, SaveToEmfKeepsACopyOfEveryPageNamedAsTheSpoolPages) {
    const JobReport first = writeJob();
    ASSERT_EQ(first.exitCode, drivercore::kSubmitted) << first.error;
    EXPECT_EQ(first.notes, std::vector<std::string>{});
    const std::string firstBase = base();
    // A later job's copies sort after the first's.
    system.clock = testing_support::makeLocalTime(2026, 12, 24, 10, 5, 0);
    const JobReport second = writeJob();
    ASSERT_EQ(second.exitCode, drivercore::kSubmitted) << second.error;

    const std::vector<std::string> names = {firstBase + "_p001.emf", firstBase + "_p002.emf",
                                            base() + "_p001.emf", base() + "_p002.emf"};
    EXPECT_EQ(copyFiles(), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string page = spool + "\\" + name;
        ASSERT_TRUE(testing_support::fileExists(page));
        EXPECT_EQ(testing_support::readFile(copies + "\\" + name), testing_support::readFile(page));
    }
    EXPECT_EQ(system.processStarts.size(), 2u);
}

TEST_F(EmfPageSettings, WithoutSaveToEmfNoCopyIsMade) {
    setEmf(L"Enabled", 0);
    const JobReport report = writeJob();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.notes, std::vector<std::string>{});
    EXPECT_FALSE(testing_support::folderExists(copies));
}

TEST_F(EmfPageSettings, ACopyThatCannotBeMadeIsANoteAndTheJobStillPrints) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string note;                    // its start
        std::vector<std::string> copiesLeft; // what the copies' folder holds afterwards
    };
    const std::string blocked = base() + "_p002.emf";
    const std::vector<Case> cases = {
        {"a file in the folder's place",
         [&] { testing_support::writeFile(copies, "a file"); },
         "cannot make the folder " + copies + " for the job's EMF copies: ",
         {}},
        {"no Documents folder",
         [&] { testing_support::removeTree(documents); },
         "the system names no Documents folder for this user: ",
         {}},
        // The first page is copied, the second cannot be: the first copy goes again.
        {"the second page's name taken by a folder",
         [&] { testing_support::createFolders(copies + "\\" + blocked); },
         "cannot copy the page " + blocked + " to " + copies + ": ",
         {blocked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        const JobReport report = writeJob();
        ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
        ASSERT_EQ(report.notes.size(), 1u);
        const std::string& note = report.notes[0];
        EXPECT_EQ(note.substr(0, c.note.size()), c.note);
        EXPECT_TRUE(note.ends_with(kWithoutCopies)) << note;
        EXPECT_GT(note.size(), c.note.size() + kWithoutCopies.size()) << "the system's reason is missing";
        EXPECT_EQ(report.jobFile, spool + "\\" + base() + ".ini");
        EXPECT_EQ(spoolFiles().size(), 3u);
        EXPECT_EQ(copyFiles(), c.copiesLeft);
        // Put back for the next case.
        ::DeleteFileA(copies.c_str());
        testing_support::removeTree(copies);
        testing_support::createFolders(documents);
        testing_support::removeTree(spool);
        testing_support::createFolders(spool);
    }
    EXPECT_EQ(system.processStarts.size(), cases.size());
}

TEST_F(EmfPageSettings, AJobThatIsNotWrittenLeavesNoCopies) {
    const std::string obstacle = spool + "\\" + base() + ".ini.tmp";
    ASSERT_TRUE(::CreateDirectoryA(obstacle.c_str(), nullptr));
    const JobReport report = writeJob();
    EXPECT_EQ(report.exitCode, drivercore::kNotWritten) << report.error;
    EXPECT_EQ(copyFiles(), std::vector<std::string>{});
    EXPECT_TRUE(system.processStarts.empty());
}

// A group in neither hive is all off, without a word; one that cannot be read (a number of 8 bytes) is
// all off with a note.
TEST_F(EmfPageSettings, AGroupThatCannotBeReadIsAllOffWithANote) {
    for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        ::RegDeleteTreeW(hive, (registry.path() + L"\\Converter\\EMF").c_str());
    }
    const JobReport missing = writeJob();
    ASSERT_EQ(missing.exitCode, drivercore::kSubmitted) << missing.error;
    EXPECT_EQ(missing.notes, std::vector<std::string>{});

    setEmf(L"Enabled", 1);
    registry.setRaw(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Normalize lines", REG_QWORD,
                    std::string(8, '\1'));
    testing_support::removeTree(spool);
    testing_support::createFolders(spool);
    const JobReport damaged = writeJob();
    ASSERT_EQ(damaged.exitCode, drivercore::kSubmitted) << damaged.error;
    const std::string note = "the settings of the EMF page (\"Converter\\EMF\") cannot be read (";
    ASSERT_EQ(damaged.notes.size(), 1u);
    EXPECT_EQ(damaged.notes[0].substr(0, note.size()), note);
    EXPECT_TRUE(damaged.notes[0].ends_with("): the job takes their defaults")) << damaged.notes[0];
    EXPECT_FALSE(testing_support::folderExists(copies));
}

// The converter's page outlines its shapes with pens 0, 1 and 3 twentieths of a point wide: with the
// normalisation on, no pen of the written page is narrower than the thin width.
TEST_F(EmfPageSettings, LineNormalisationActsOnlyWithSaveToEmfAndNormalizeLinesOn) {
    constexpr double kTwipMm = 25.4 / 1440;
    struct Case {
        DWORD saveToEmf;
        DWORD normalizeLines;
        bool bounded;
    };
    const std::vector<Case> cases = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
    setEmf(L"Thin line width", 30);
    setEmf(L"Thick line width", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Save to EMF " << c.saveToEmf << ", Normalize lines " << c.normalizeLines);
        setEmf(L"Enabled", c.saveToEmf);
        setEmf(L"Normalize lines", c.normalizeLines);
        const JobReport report = writeJob();
        ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
        const std::vector<drivercore_tests::PenOfPage> pens =
            drivercore_tests::pensOf(spool + "\\" + base() + "_p001.emf");
        ASSERT_FALSE(pens.empty());
        LONG narrowest = pens[0].width;
        for (const auto& pen : pens) {
            narrowest = std::min(narrowest, pen.width);
        }
        if (c.bounded) {
            EXPECT_NEAR(narrowest * kTwipMm, 0.3, kTwipMm / 2);
        } else {
            EXPECT_EQ(narrowest, 0);
        }
        EXPECT_TRUE(drivercore_tests::pensOf(spool + "\\" + base() + "_p002.emf").empty())
            << "a raster page has pens";
        testing_support::removeTree(spool);
        testing_support::createFolders(spool);
    }
}

} // namespace
