// Emptying the spool folder after the user discarded the waiting jobs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "engine/spool_cleanup.h"
#include "engine_run.h"
#include "platform/scoped.h"
#include "testing/watchdog.h"

namespace {

using testing_support::fileExists;
using testing_support::holdOpen;
using testing_support::RecordedMessageBox;
using testing_support::writeFile;

// The style that every box from the spool cleanup itself carries.
constexpr UINT kSpoolStyle = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;

class SpoolCleanupTest : public engine_test::EngineRunFixture {
protected:
    std::string spool = installation.spoolFolder();

    // Starts each test without the job file and with Cancel set to 1, so a test can tell whether
    // the cleanup reset the flag to 0.
    SpoolCleanupTest() {
        testing_support::removeTree(jobFile);
        setSetting("Print Job", "Cancel", "1");
    }

    // Writes a one-byte file into the spool folder and returns its full path.
    std::string spoolFile(const std::string& name) {
        const std::string path = spool + "\\" + name;
        writeFile(path, "x");
        return path;
    }

    // Runs the cleanup under a watchdog, so a cleanup that loops ends the test instead of hanging
    // it.
    bool clean() {
        testing_support::Watchdog limit(10000, "spool cleanup");
        return engine::spoolCleanup(context, spool);
    }

    // Checks that a recorded box came from MessageBoxExA with no owner window and has the given
    // text, caption, style and language.
    static void expectBox(const RecordedMessageBox& box, const std::string& text, const std::string& caption,
                          UINT style, WORD language) {
        EXPECT_EQ(box.kind, RecordedMessageBox::Kind::MessageBoxExA);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.style, style);
        EXPECT_EQ(box.language, language);
    }
};

// An empty folder counts as success. The flag still goes from 1 to 0.
TEST_F(SpoolCleanupTest, EmptyFolderShowsNothingAndResetsTheCancelFlag) {
    EXPECT_TRUE(clean());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(setting("Print Job", "Cancel"), "0");
}

// Checks at each box that the job description file it names is still there.
class AcknowledgingUi : public testing_support::RecordingUserInterface {
public:
    // One entry per box, in the order the boxes appear.
    std::vector<bool> fileThereAtBox;
    // Samples the file before passing the box on. The box text is used as a path because each .ini
    // box names its file.
    int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language) override {
        fileThereAtBox.push_back(fileExists(text));
        return RecordingUserInterface::MessageBoxExA(owner, text, caption, type, language);
    }
};

TEST_F(SpoolCleanupTest, EachJobFileIsAcknowledgedBeforeItIsDeleted) {
    AcknowledgingUi acknowledging;
    // A context with the acknowledging ui and the fixture's other services.
    engine::EngineContext checked{spooler, gdi, acknowledging, shell, system};
    // The mixed-case extensions show that p2.EMF and job2.INI are matched like their lower-case
    // forms.
    const std::vector<std::string> files = {spoolFile("p1.emf"), spoolFile("p2.EMF"), spoolFile("job1.pdf"),
                                            spoolFile("job1.ini"), spoolFile("job2.INI")};
    EXPECT_TRUE(engine::spoolCleanup(checked, spool));
    for (const auto& file : files) {
        EXPECT_FALSE(fileExists(file)) << file;
    }
    // Only the two .ini files give a box; page files and the PDF are deleted without one.
    ASSERT_EQ(acknowledging.boxes.size(), 2u);
    std::vector<std::string> named;
    for (const auto& box : acknowledging.boxes) {
        // The text is compared with itself here; which files the boxes name is checked below.
        expectBox(box, box.text, "Delete .ini file", kSpoolStyle, 0x0009);
        named.push_back(box.text);
    }
    // Unordered, since the test does not fix the order in which the folder lists files.
    EXPECT_THAT(named, ::testing::UnorderedElementsAre(files[3], files[4]));
    // Both files still existed when their boxes appeared.
    EXPECT_THAT(acknowledging.fileThereAtBox, ::testing::ElementsAre(true, true));
    EXPECT_EQ(setting("Print Job", "Cancel"), "0");
}

TEST_F(SpoolCleanupTest, PageFileThatCannotBeDeletedStopsTheCleanupAndKeepsTheFlag) {
    const std::string page = spoolFile("p1.emf");
    const std::string pdf = spoolFile("job1.pdf");
    const std::string job = spoolFile("job1.ini");
    // Keeping the page file open makes its deletion fail.
    const auto held = holdOpen(page);
    ASSERT_TRUE(held);

    // A page that cannot be deleted stops the cleanup before the PDF and the job file. One error
    // box is shown, and the flag stays 1.
    EXPECT_FALSE(clean());
    ASSERT_EQ(ui.boxes.size(), 1u);
    expectBox(ui.boxes[0], "Cannot delete EMF files in C:\\Program Files\\Tandora\\Output.", "Tandi.exe",
              kSpoolStyle, 0x0009);
    EXPECT_TRUE(fileExists(page));
    EXPECT_TRUE(fileExists(pdf));
    EXPECT_TRUE(fileExists(job));
    EXPECT_EQ(setting("Print Job", "Cancel"), "1");
}

TEST_F(SpoolCleanupTest, JobFileThatCannotBeDeletedEndsTheCleanupAfterItsBox) {
    const std::string job = spoolFile("job1.ini");
    const auto held = holdOpen(job);
    ASSERT_TRUE(held);

    // The held job file first gets its usual box, then the error box, and the cleanup returns
    // false.
    EXPECT_FALSE(clean());
    ASSERT_EQ(ui.boxes.size(), 2u);
    expectBox(ui.boxes[0], job, "Delete .ini file", kSpoolStyle, 0x0009);
    expectBox(ui.boxes[1], "Cannot delete .ini files  C:\\Program Files\\Tandora\\Output.", "Tandi.exe",
              kSpoolStyle, 0x0009);
    EXPECT_TRUE(fileExists(job));
    EXPECT_EQ(setting("Print Job", "Cancel"), "1");
}

TEST_F(SpoolCleanupTest, PdfHeldOpenIsLeftAndTheCleanupGoesOn) {
    const std::string heldPdf = spoolFile("job1.pdf");
    const std::string otherPdf = spoolFile("job2.pdf");
    const std::string page = spoolFile("p1.emf");
    const std::string job = spoolFile("job2.ini");
    // Only this PDF is held open; the other files must still go.
    const auto held = holdOpen(heldPdf);
    ASSERT_TRUE(held);

    EXPECT_TRUE(clean()); // ends, instead of finding the held PDF again and again
    EXPECT_TRUE(fileExists(heldPdf));
    EXPECT_FALSE(fileExists(otherPdf));
    EXPECT_FALSE(fileExists(page));
    EXPECT_FALSE(fileExists(job));
    ASSERT_EQ(ui.boxes.size(), 1u); // the held PDF shows nothing
    expectBox(ui.boxes[0], job, "Delete .ini file", kSpoolStyle, 0x0009);
    EXPECT_EQ(setting("Print Job", "Cancel"), "0");
}

TEST_F(SpoolCleanupTest, WithoutTheSettingsPathTheFolderIsStillEmptied) {
    const std::string page = spoolFile("p1.emf");
    // Without the AppData folder, the settings path cannot be found.
    shell.folders.erase(CSIDL_APPDATA);

    EXPECT_TRUE(clean());
    EXPECT_FALSE(fileExists(page));
    ASSERT_EQ(ui.boxes.size(), 2u);
    // The two boxes from the failed path lookup, with a different caption and plain error style.
    // The folder is still emptied, but the flag stays 1.
    expectBox(ui.boxes[0], "Getting Application data path failed.", "Tandora.exe", MB_ICONERROR, 0x0011);
    expectBox(ui.boxes[1], "Can not get AppIni path", "Tandora.exe", MB_ICONERROR, 0x0011);
    EXPECT_EQ(setting("Print Job", "Cancel"), "1");
}

TEST_F(SpoolCleanupTest, EmfFilesOfAnotherFolderAreDeletedForPlayback) {
    testing_support::TempFolder other;
    const std::string first = other / "a.emf";
    const std::string second = other / "b.emf";
    const std::string kept = other / "job.ini";
    for (const auto& file : {first, second, kept}) {
        writeFile(file, "x");
    }
    // deleteEmfFiles must skip this entry without failing, even though its name ends in .emf.
    testing_support::createFolders(other / "pages.emf"); // a folder, not a page file
    // Works on any folder: .emf files go, the .ini stays, and no box is shown.
    EXPECT_TRUE(engine::deleteEmfFiles(context, other.path()));
    EXPECT_FALSE(fileExists(first));
    EXPECT_FALSE(fileExists(second));
    EXPECT_TRUE(fileExists(kept));
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
