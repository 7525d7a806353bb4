// One engine run from start to end: its failure messages, the interactive hand-off with the settings
// window, the serialisation of runs and the deletion of the job description file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <functional>
#include <thread>

#include "engine/main_flow.h"
#include "engine_run.h"
#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/printing_job.h"
#include "testing/watchdog.h"

namespace {

using engine_test::EngineRun;
using engine_test::EngineRunFixture;
using platform::Language;
using ::testing::_;
using testing_support::fileExists;
using testing_support::RecordedMessageBox;

// The Watchdog lives only for the duration of this call, so its limit covers just this run, and
// the engine's exit code is returned unchanged.
int runBounded(EngineRun& run) {
    testing_support::Watchdog limit(10000, "engine run");
    return engine::runEngine(run.context);
}

// Picks the Japanese or the English half of a bilingual pair.
std::string inLanguage(const platform::Bilingual& text, Language language) {
    return platform::pick(text, language);
}

// ---- Failure table ------------------------------------------------------------------------------

struct FailureRow {
    const char* situation;
    // Applied to a fresh EngineRun before the run, to create the row's failure.
    std::function<void(EngineRun&)> arrange;
    // Evaluated after the run, because some expected texts depend on the run itself: the job file
    // path, or the system's own error text.
    std::function<std::string(EngineRun&, Language)> text;
    int exitCode;
    // The defaults describe the usual row: one MessageBoxExA error box. Rows that differ override
    // them positionally.
    RecordedMessageBox::Kind kind = RecordedMessageBox::Kind::MessageBoxExA;
    const char* caption = "Tandora.exe";
    UINT style = MB_ICONERROR;
    WORD language = 0x0011;
    size_t boxes = 1; // boxes in all: the last one is the row's
};

// Adapts a fixed bilingual text to the row signature and ignores the run; the text is captured by
// value, so the table's lambdas do not depend on the argument's lifetime.
std::function<std::string(EngineRun&, Language)> textOf(platform::Bilingual text) {
    return [text](EngineRun&, Language language) { return inLanguage(text, language); };
}

// Both halves are the same Japanese text, so the English run of both argument rows expects
// Japanese as well.
const platform::Bilingual kArgumentMessage{"コマンドラインの引数を取得できません。",
                                           "コマンドラインの引数を取得できません。"};

// The first row expects two boxes and checks only the last. The settings-window row ends with 0
// and shows an information box through MessageBoxA. In the argument rows a path with a space
// splits into two arguments. Those rows also end with 0.
const FailureRow kFailureRows[] = {
    {"settings path not obtained", [](EngineRun& w) { w.shell.folders.erase(CSIDL_APPDATA); },
     textOf({"AppIni ファイルのパスを取得できません。", "Can not get AppIni file path."}), 1,
     RecordedMessageBox::Kind::MessageBoxExA, "Tandora.exe", MB_ICONERROR, 0x0011, 2},
    {"settings window cannot be started",
     [](EngineRun& w) {
         // Interactive mode is needed, or the settings window is never started and the start error
         // never happens.
         w.setSetting("Interactive Mode", "Enable", "1");
         w.system.processStartError = ERROR_FILE_NOT_FOUND;
     },
     [](EngineRun& w, Language) {
         // Built from the system's own message for the same error and a neutral language id, so
         // the expectation follows the machine's wording.
         return platform::systemErrorText(w.system, ERROR_FILE_NOT_FOUND,
                                          MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
     },
     0, RecordedMessageBox::Kind::MessageBoxA, "Tandora.exe", MB_ICONINFORMATION, 0},
    {"no slot enabled", [](EngineRun& w) { w.setSetting("Printers", "Available1", "0"); },
     textOf({"印刷するプリンタが選択されていません。", "Printer is not sellected."}), 1},
    {"no target printer and no PDF",
     [](EngineRun& w) {
         // An empty printer name together with PDF off leaves nothing to deliver to.
         w.setSetting("Printers", "Printer1", "");
         w.setSetting("PDF File", "yes", "0");
     },
     textOf({"有効なプリンターがありません。\n印刷するプリンタを選択してください。",
             "No valid printer.\nSelect printer to print."}),
     1},
    {"no argument", [](EngineRun& w) { w.setArguments(L""); }, textOf(kArgumentMessage), 0},
    {"two arguments", [](EngineRun& w) { w.setArguments(L"C:\\Tandora\\Output\\job 1.ini"); },
     textOf(kArgumentMessage), 0},
    {"paper code 0", [](EngineRun& w) { w.writeJob("job1", "[Document]\r\nName=x\r\nPaperSize=0\r\n"); },
     textOf({"用紙サイズ番号の取得に失敗しました。", "Failed to get the paper size code."}), 1},
    {"paper code missing", [](EngineRun& w) { w.writeJob("job1", "[EMF]\r\nCount=0\r\n"); },
     textOf({"用紙サイズ番号の取得に失敗しました。", "Failed to get the paper size code."}), 1},
    {"job description file not deletable",
     [](EngineRun& w) { w.heldFile = testing_support::holdOpen(w.jobFile); },
     [](EngineRun& w, Language) {
         // heldFile keeps the description file open through the run, so its deletion fails. The
         // expected text wraps the job file path between two ANSI-converted pieces.
         return platform::ansi("INI ファイルの削除に失敗しました。\n") + w.jobFile +
                platform::ansi("\nCorvallo, Strandelとの併用はできません。");
     },
     1},
};

// Each row runs in both languages on a fresh EngineRun: nine rows give eighteen runs.
TEST(EngineFailures, EachFailureShowsItsMessageAndEndsWithItsExitCode) {
    for (const auto& row : kFailureRows) {
        for (const Language language : {Language::Japanese, Language::English}) {
            SCOPED_TRACE(std::string(row.situation) +
                         (language == Language::Japanese ? ", Japanese" : ", English"));
            EngineRun run;
            run.useLanguage(language);
            row.arrange(run);

            EXPECT_EQ(runBounded(run), row.exitCode);

            // ASSERT rather than EXPECT, because back() on an empty vector would be undefined.
            ASSERT_EQ(run.ui.boxes.size(), row.boxes);
            const auto& box = run.ui.boxes.back();
            EXPECT_EQ(box.kind, row.kind);
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.text, row.text(run, language));
            EXPECT_EQ(box.caption, row.caption);
            EXPECT_EQ(box.style, row.style);
            EXPECT_EQ(box.language, row.language);
            // An early end leaves the job waiting and lets the next run through.
            EXPECT_TRUE(fileExists(run.jobFile));
            EXPECT_TRUE(engine_test::mutexIsFree("Tnd3Existed"));
        }
    }
}

// ---- A job from start to end --------------------------------------------------------------------

using MainFlowTest = EngineRunFixture;

// Without interactive mode the only sleep is the 500 ms before the description file is deleted;
// the 2000 ms wait after starting the settings window does not occur.
TEST_F(MainFlowTest, PrintsTheJobAndDeletesItsDescriptionFileHalfASecondAfterDelivery) {
    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.windowCalls.empty()); // no interactive mode, no notification
    EXPECT_TRUE(system.processStarts.empty());
    EXPECT_THAT(system.sleeps, ::testing::ElementsAre(500));
    EXPECT_FALSE(fileExists(jobFile));
    EXPECT_TRUE(engine_test::mutexIsFree("Tnd3Existed"));
}

TEST_F(MainFlowTest, JobFileIsStillThereDuringTheWaitBeforeItsDeletion) {
    bool thereAtTheWait = false;
    // The hook runs at the moment of the sleep, so it shows that the file is deleted after the
    // wait and not before it.
    system.onSleep = [&](DWORD) { thereAtTheWait = fileExists(jobFile); };
    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_TRUE(thereAtTheWait);
    EXPECT_FALSE(fileExists(jobFile));
}

// The PDF is moved out of the spool folder under the document's name, because the same-name rule
// is on.
TEST_F(MainFlowTest, WithoutPagesNothingIsPlayedButTheQueueIsCleanedAndThePdfDelivered) {
    setSetting("Printers", "Printer1", "");
    setSetting("PDF File", "yes", "1");
    setSetting("PDF File", "SameName.PDF", "1");
    setSetting("PDF File", "Folder", root / "PDF");
    testing_support::createFolders(root / "PDF");
    testing_support::writeFile(installation.spoolFolder() + "\\job1.pdf", "%PDF-1.4");
    // The two expectations allow exactly one OpenPrinterA, on the queue named in the first one,
    // and forbid any other printer, so no page is played on a target.
    EXPECT_CALL(spooler, OpenPrinterA(::testing::StrEq("Tandora"), _, _)).Times(1);
    EXPECT_CALL(spooler, OpenPrinterA(::testing::StrNe("Tandora"), _, _)).Times(0);

    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_TRUE(fileExists(root / "PDF\\Report.pdf"));
    EXPECT_FALSE(fileExists(jobFile));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MainFlowTest, AbandonedEngineMutexCountsAsAcquired) {
    // A run that ended without releasing "Tnd3Existed" (it was ended from outside).
    HANDLE abandoned = nullptr;
    // The thread ends while it still owns the mutex. Windows then marks the mutex abandoned, and
    // the next wait on it returns WAIT_ABANDONED instead of WAIT_OBJECT_0.
    std::thread earlierRun([&] { abandoned = ::CreateMutexA(nullptr, TRUE, "Tnd3Existed"); });
    earlierRun.join();
    // The handle is kept open so that the named mutex object survives. Once its last handle
    // closed, the run would create a fresh mutex instead of meeting the abandoned one.
    const platform::ScopedHandle keepsTheMutex(abandoned);

    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_FALSE(fileExists(jobFile));
    EXPECT_TRUE(engine_test::mutexIsFree("Tnd3Existed"));
}

// ---- Interactive mode -----------------------------------------------------------------------------

class InteractiveTest : public EngineRunFixture {
protected:
    // Every test of this fixture starts with interactive mode on.
    InteractiveTest() { setSetting("Interactive Mode", "Enable", "1"); }
};

// The calls of one notification, in their order.
void expectNotification(const testing_support::RecordedWindowCall* call, HWND window,
                        const std::string& title) {
    // Checks six consecutive recorded calls starting at call, in this exact order.
    EXPECT_EQ(call[0].function, "FindWindowA");
    EXPECT_EQ(call[0].text, title);
    EXPECT_EQ(call[1].function, "ShowWindow");
    EXPECT_EQ(call[1].argument, SW_SHOWNA);
    EXPECT_EQ(call[2].function, "BringWindowToTop");
    EXPECT_EQ(call[3].function, "SetForegroundWindow");
    EXPECT_EQ(call[4].function, "FlashWindow");
    EXPECT_EQ(call[4].argument, TRUE);
    EXPECT_EQ(call[5].function, "SendMessageA");
    // The notification ends with a fixed message whose two parameters are zero.
    EXPECT_EQ(call[5].message, 1204u);
    EXPECT_EQ(call[5].wParam, 0u);
    EXPECT_EQ(call[5].lParam, 0);
    // Starts at 1 because FindWindowA is called with the title; the handle it returned must reach
    // each of the five calls that follow.
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(call[i].window, window) << call[i].function;
    }
}

TEST(InteractiveNotification, SettingsWindowIsNotifiedBeforeTheWaitAndAfterTheJob) {
    // Every FindWindowA of this run returns this non-null handle, so both notifications run to
    // their end.
    const HWND window = reinterpret_cast<HWND>(0x4711);
    for (const Language language : {Language::Japanese, Language::English}) {
        EngineRun run;
        run.setSetting("Interactive Mode", "Enable", "1");
        run.useLanguage(language);
        run.ui.foundWindow = window;
        size_t callsBeforeSerialising = 0;
        // The count taken when the serialising mutex is created shows how many window calls came
        // before the run queued behind earlier runs.
        run.system.onCreateMutex = [&](const std::string& name) {
            if (name == "Tnd3Existed") {
                callsBeforeSerialising = run.ui.windowCalls.size();
            }
        };
        EXPECT_EQ(runBounded(run), 0);
        const std::string title = language == Language::Japanese
                                      ? platform::ansi("タンドラ３(設定ウインドウ)")
                                      : "Tandora 3(Setting Window)";
        // Two notifications of six calls each make twelve. A count of six at the mutex puts the
        // first notification before the wait and the second after the job.
        ASSERT_EQ(run.ui.windowCalls.size(), 12u);
        EXPECT_EQ(callsBeforeSerialising, 6u);
        expectNotification(&run.ui.windowCalls[0], window, title);
        expectNotification(&run.ui.windowCalls[6], window, title);
    }
}

// No window is set in ui.foundWindow here, so each of the two notifications stops after its
// search: two calls in total.
TEST_F(InteractiveTest, WithoutTheWindowTheNotificationStopsAtTheSearch) {
    EXPECT_EQ(runBounded(*this), 0);
    ASSERT_EQ(ui.windowCalls.size(), 2u);
    EXPECT_EQ(ui.windowCalls[0].function, "FindWindowA");
    EXPECT_EQ(ui.windowCalls[1].function, "FindWindowA");
}

TEST_F(InteractiveTest, SettingsWindowIsStartedFromTheInstallationDirectoryAndGivenTwoSeconds) {
    std::vector<std::string> order;
    // Sleeps and mutex creations go into one list, so their relative order can be checked.
    system.onSleep = [&](DWORD milliseconds) { order.push_back("Sleep " + std::to_string(milliseconds)); };
    system.onCreateMutex = [&](const std::string& name) { order.push_back(name); };

    EXPECT_EQ(runBounded(*this), 0);
    ASSERT_EQ(system.processStarts.size(), 1u);
    const auto& start = system.processStarts[0];
    EXPECT_EQ(start.application, "");
    // The path is quoted because the installation directory may contain spaces; the application
    // name is left empty, so the command line alone names the program.
    EXPECT_EQ(start.commandLine, "\"" + installation.directory() + "\\Tnd3UI.exe\"");
    EXPECT_EQ(start.currentDirectory, installation.directory());
    EXPECT_FALSE(start.inheritHandles);
    EXPECT_EQ(start.flags, 0u);
    EXPECT_EQ(start.startupFlags, DWORD(STARTF_USESHOWWINDOW));
    EXPECT_EQ(start.showWindow, SW_SHOWNORMAL);
    // The run first queues behind earlier runs, then starts the window and waits 2 s. It then
    // takes the hand-over mutex and the working-files mutex, and waits 500 ms before deleting the
    // job file.
    EXPECT_THAT(order, ::testing::ElementsAre("Tnd3Existed", "Sleep 2000", "Tnd3ExecWait", "Tnd3WorkingFiles",
                                              "Sleep 500"));
    EXPECT_FALSE(fileExists(jobFile));
    EXPECT_TRUE(engine_test::mutexIsFree("Tnd3ExecWait"));
}

// Wine now and then loses a new process before it runs and says "Internal error": the window is started
// again instead of the job being left unprinted behind a message box. Other failures end at once.
TEST_F(InteractiveTest, ASettingsWindowStartThatWineLostIsTriedAgain) {
    // Two failed starts are followed by a successful third, so there are three starts in all, no
    // box, and a printed job.
    system.processStartFailures = {ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR};
    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_EQ(system.processStarts.size(), 3u);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(fileExists(jobFile)) << "the job printed";
}

TEST_F(InteractiveTest, ASettingsWindowLostThreeTimesIsReportedAndTheJobWaits) {
    // The error stays for every attempt, so all three starts fail. The run reports the system text
    // and still ends with 0, leaving the job waiting.
    system.processStartError = ERROR_INTERNAL_ERROR;
    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_EQ(system.processStarts.size(), 3u);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, platform::systemErrorText(system, ERROR_INTERNAL_ERROR,
                                                          MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)));
    EXPECT_TRUE(fileExists(jobFile));
}

TEST_F(InteractiveTest, HandOverMutexOwnedByTheWindowHoldsTheJobUntilItIsGivenUp) {
    // The settings window's thread owns "Tnd3ExecWait" and gives it up when the user presses Print.
    const platform::ScopedHandle pressPrint(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const platform::ScopedHandle windowOwnsIt(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::thread window([&] {
        const HANDLE mutex = ::CreateMutexA(nullptr, TRUE, "Tnd3ExecWait");
        ::SetEvent(windowOwnsIt.get());
        ::WaitForSingleObject(pressPrint.get(), 5000);
        ::ReleaseMutex(mutex);
        ::CloseHandle(mutex);
    });
    // The run must not start before the window thread owns the mutex. Otherwise the engine could
    // take it first and never wait.
    ASSERT_EQ(::WaitForSingleObject(windowOwnsIt.get(), 5000), WAIT_OBJECT_0);

    // Atomic because the engine thread writes it while the user thread reads it. jobWaitedForPrint
    // is read only after the join, so a plain bool is enough.
    std::atomic<bool> reachedDeletion{false};
    bool jobWaitedForPrint = false;
    std::thread user;
    // The 2000 ms sleep follows the window start and comes before the hand-over wait. The user
    // thread is launched from there so that it checks the job while the engine blocks.
    system.onSleep = [&](DWORD milliseconds) {
        if (milliseconds == 500) {
            reachedDeletion = true;
        }
        if (milliseconds == 2000) {
            // The user looks a little later, while the engine should be waiting, then presses Print.
            user = std::thread([&] {
                ::Sleep(300);
                jobWaitedForPrint = !reachedDeletion && fileExists(jobFile);
                ::SetEvent(pressPrint.get());
            });
        }
    };
    EXPECT_EQ(runBounded(*this), 0);
    // The user thread exists only if the 2000 ms sleep happened, so it is joined only when
    // joinable.
    if (user.joinable()) {
        user.join();
    }
    // The window thread releases the mutex after Print is pressed, or after its 5000 ms wait runs
    // out, so this join always returns.
    window.join();
    EXPECT_TRUE(jobWaitedForPrint);
    EXPECT_FALSE(fileExists(jobFile));
}

TEST_F(InteractiveTest, DiscardedJobsEmptyTheSpoolFolderAndNothingIsPrinted) {
    setSetting("Print Job", "Cancel", "1");
    // The job lists one page, p0.emf. Together with the job's PDF it is in the spool folder when
    // the discard empties it.
    writeJob("job1", "[Document]\r\nName=x\r\nPaperSize=9\r\n[EMF]\r\nCount=1\r\nFile0=" +
                         installation.spoolFolder() + "\\p0.emf\r\n");
    const std::string page = installation.spoolFolder() + "\\p0.emf";
    const std::string pdf = installation.spoolFolder() + "\\job1.pdf";
    testing_support::writeFile(page, "x");
    testing_support::writeFile(pdf, "x");
    EXPECT_CALL(spooler, OpenPrinterA(_, _, _)).Times(0);
    // A second run waiting behind this one must not read "Cancel" while the folder is being emptied.
    bool handOverHeldDuringDeletion = false;
    // The box of the deletion is shown while the folder is being emptied, so checking the mutex at
    // that moment tells whether the hand-over was still held.
    ui.onBox = [&](const testing_support::RecordedMessageBox&) {
        handOverHeldDuringDeletion = !engine_test::mutexIsFree("Tnd3ExecWait");
    };

    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_TRUE(handOverHeldDuringDeletion);
    EXPECT_TRUE(engine_test::mutexIsFree("Tnd3ExecWait"));
    EXPECT_FALSE(fileExists(page));
    EXPECT_FALSE(fileExists(pdf));
    EXPECT_FALSE(fileExists(jobFile));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Delete .ini file");
    EXPECT_EQ(ui.boxes[0].text, jobFile);
    // The switch is reset so that the next run is not discarded as well.
    EXPECT_EQ(setting("Print Job", "Cancel"), "0");
    EXPECT_THAT(system.sleeps, ::testing::ElementsAre(2000)); // no wait before a deletion of its own
    EXPECT_TRUE(engine_test::mutexIsFree("Tnd3Existed"));
}

// Whether the settings window would take the job as one that a run prints.
bool markedPrinting(const std::string& jobFile) {
    // Keeps only the file name after the last backslash. Without a backslash find_last_of gives
    // npos, npos + 1 wraps to 0, and the whole string is used.
    return settings::jobIsPrinting(platform::widen(jobFile.substr(jobFile.find_last_of('\\') + 1)));
}

// A waiting job may be discarded; once the run has been let through, the job is its own until it deletes
// the job description file itself.
TEST_F(InteractiveTest, TheJobIsMarkedAsPrintingFromTheHandOverUntilItsFileIsDeleted) {
    // Starts true and the other flag starts false, so each expectation fails unless its sleep hook
    // actually ran.
    bool markedWhileWaiting = true;
    bool markedBeforeItsDeletion = false;
    system.onSleep = [&](DWORD milliseconds) {
        if (milliseconds == 2000) {
            markedWhileWaiting = markedPrinting(jobFile);
        }
        if (milliseconds == 500) {
            markedBeforeItsDeletion = markedPrinting(jobFile);
        }
    };
    EXPECT_EQ(runBounded(*this), 0);
    EXPECT_FALSE(markedWhileWaiting);
    EXPECT_TRUE(markedBeforeItsDeletion);
    EXPECT_FALSE(markedPrinting(jobFile));
    EXPECT_FALSE(fileExists(jobFile));
    EXPECT_THAT(ui.boxes, ::testing::IsEmpty());
}

// The user discarded the waiting jobs while this run waited (another run's spool cleanup, or the window
// closed): the run finds its job gone when its turn comes and ends without a word.
TEST(DiscardedWhileWaiting, ARunWhoseJobFileIsGoneAtItsTurnEndsQuietly) {
    // The job file disappears either during the 2000 ms wait before the hand-over, or when the
    // serialising mutex is created in a run without interactive mode.
    for (const bool interactiveMode : {true, false}) {
        SCOPED_TRACE(interactiveMode ? "gone at the hand-over" : "gone when the run may start");
        EngineRun run;
        run.setSetting("Interactive Mode", "Enable", interactiveMode ? "1" : "0");
        // A failing ASSERT only returns from the lambda, but the failure is still recorded for the
        // test.
        const auto discard = [&] { ASSERT_TRUE(::DeleteFileA(run.jobFile.c_str())); };
        if (interactiveMode) {
            run.system.onSleep = [&](DWORD milliseconds) {
                if (milliseconds == 2000) {
                    discard();
                }
            };
        } else {
            run.system.onCreateMutex = [&](const std::string& name) {
                if (name == "Tnd3Existed") {
                    discard();
                }
            };
        }
        EXPECT_CALL(run.spooler, OpenPrinterA(_, _, _)).Times(0);
        EXPECT_EQ(runBounded(run), 0);
        EXPECT_THAT(run.ui.boxes, ::testing::IsEmpty());
        // The interactive run has only its 2000 ms wait. Neither run reaches the 500 ms wait
        // before a deletion of its own.
        EXPECT_EQ(run.system.sleeps, interactiveMode ? std::vector<DWORD>{2000} : std::vector<DWORD>{});
        EXPECT_TRUE(engine_test::mutexIsFree("Tnd3Existed"));
        EXPECT_TRUE(engine_test::mutexIsFree("Tnd3ExecWait"));
    }
}

// "Interactive Mode" "Enable" is read three times; a change between two readings takes effect.
TEST(InteractiveReadings, EachReadingSeesTheSettingOfItsMoment) {
    enum class Moment { Serialising, FinalWait };
    struct Case {
        const char* change;
        const char* initially;
        Moment moment;
        const char* then;
        bool notifiedFirst;
        bool handedOff;
        bool notifiedLast;
    };
    // Example row two: the setting starts at 0, so no window call happens before the mutex. It is
    // switched to 1 there, so the window is started once and the final notification adds one call.
    const Case cases[] = {
        {"switched off while waiting for the previous run", "1", Moment::Serialising, "0", true, false,
         false},
        {"switched on while waiting for the previous run", "0", Moment::Serialising, "1", false, true, true},
        {"switched off while printing", "1", Moment::FinalWait, "0", true, true, false},
        {"switched on while printing", "0", Moment::FinalWait, "1", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EngineRun run;
        run.setSetting("Interactive Mode", "Enable", c.initially);
        size_t notificationsBefore = 0;
        // No window is found in these runs, so each notification is a single FindWindowA. The call
        // count at the mutex therefore equals the number of notifications before it.
        run.system.onCreateMutex = [&](const std::string& name) {
            if (name == "Tnd3Existed") {
                notificationsBefore = run.ui.windowCalls.size();
                if (c.moment == Moment::Serialising) {
                    run.setSetting("Interactive Mode", "Enable", c.then);
                }
            }
        };
        run.system.onSleep = [&](DWORD milliseconds) {
            // The 500 ms sleep comes after the hand-over, so a change made here can only affect
            // the last notification.
            if (milliseconds == 500 && c.moment == Moment::FinalWait) {
                run.setSetting("Interactive Mode", "Enable", c.then);
            }
        };
        EXPECT_EQ(runBounded(run), 0);
        EXPECT_EQ(notificationsBefore, c.notifiedFirst ? 1u : 0u);
        EXPECT_EQ(run.system.processStarts.size(), c.handedOff ? 1u : 0u);
        // Only the calls after the mutex are counted, that is the final notification.
        EXPECT_EQ(run.ui.windowCalls.size() - notificationsBefore, c.notifiedLast ? 1u : 0u);
    }
}

} // namespace
