// The page files that no printer consumed: removed after the dispatch only when no printer is a target
// any more and this job is the only one waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/playback_fixture.h"
#include "platform/scoped.h"
#include "testing/temp_folder.h"

namespace {

using engine_testing::kPortraitA4;
using testing_support::fileExists;

// One row of the parameterised table: a label that is streamed into failure messages, whether a
// second job description file sits in the spool folder, whether slot 2 names a printer, and
// whether both the job's page files and the stray page are expected to be gone.
struct LeftoverCase {
    const char* why;
    bool anotherJobWaits;
    bool settingsNameATarget;
    bool deleted;
};

class LeftoverPages : public engine_testing::PlaybackFixture,
                      public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverPages, AreDeletedOnlyWhenNothingElseNeedsThem) {
    const LeftoverCase& c = GetParam();
    writeJob({kPortraitA4, kPortraitA4});
    // This page is not listed in the job, so it checks that the deletion clears the folder's page
    // files and not only the job's own two.
    const std::string strayPage = spoolFolder() + "\\older.emf";
    testing_support::writeFile(strayPage, "EMF");
    if (c.anotherJobWaits) {
        // A second description file with zero pages is enough to make this job no longer the only
        // one waiting.
        testing_support::writeFile(spoolFolder() + "\\job0002.ini", "[EMF]\r\nCount=0\r\n");
    }
    // Slot 2 gets either a printer name with 1 or an empty name with 0.
    setSlot(2, c.settingsNameATarget ? "Printer B" : "", c.settingsNameATarget ? 1 : 0);

    // An empty target list means no printer consumes the pages, so they are left over.
    playOnTargets(targets({}));

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(printing.calls.empty());
    EXPECT_EQ(pageFilesLeft(), c.deleted ? 0 : 2) << c.why;
    EXPECT_EQ(fileExists(strayPage), !c.deleted) << c.why;
    // The job description file stays in every case; only page files are at stake.
    EXPECT_TRUE(fileExists(jobFile()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftoverPages,
                         ::testing::Values(LeftoverCase{"only this job, no target", false, false, true},
                                           LeftoverCase{"another job waits", true, false, false},
                                           LeftoverCase{"the settings name a target again", false, true,
                                                        false}));

class LeftoverPageFailure : public engine_testing::PlaybackFixture {};

TEST_F(LeftoverPageFailure, APageFileThatCannotBeDeletedEndsTheDeletionWithAMessage) {
    writeJob({kPortraitA4, kPortraitA4});
    setSlot(1, "", 0);
    // Opening without FILE_SHARE_DELETE makes a delete of the file fail while the handle lives.
    const platform::ScopedFile held(::CreateFileA(pageFile(0).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    const platform::ScopedFile heldToo(::CreateFileA(pageFile(1).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(heldToo);

    playOnTargets(targets({}));

    // One box although both files are held: the first failed deletion ends the deletion, so the
    // second failure is never reported.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot delete EMF files in C:\\Program Files\\Tandora\\Output.");
    EXPECT_EQ(ui.boxes[0].caption, "Tandi.exe");
    EXPECT_EQ(ui.boxes[0].style, UINT(MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(ui.boxes[0].language, 0x0009);
    EXPECT_EQ(pageFilesLeft(), 2);
}

} // namespace
