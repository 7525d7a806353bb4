// Waiting jobs, interactive mode and closing in the real dialog: the job count, the Print button, the
// interactive check box, the hand-over mutex as another holder (the engine's side) sees it, closing and
// the removal of old working files at start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/message_box.h"
#include "platform/scoped.h"
#include "platform/text.h"
#include "settings/hand_off.h"
#include "settings/printing_job.h"
#include "settings/settings_keys.h"
#include "window/resource.h"
#include "window/tests/main_dialog_fixture.h"

namespace window_tests {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Caption of the question and information boxes in English and Japanese; the error boxes for
// undeletable spool files use a different caption.
constexpr char kCaption[] = "Tandora 3";
// Default that GetPrivateProfileStringA returns for an absent key, so a key never written reads
// differently from "0" or "1". It is also compared with setting() results, so it must match what
// the fixture reports for an absent key.
constexpr char kMissing[] = "<missing>";
// The same bound caps the event waits in the helpers below, so a test whose window never acts
// fails instead of hanging.
constexpr DWORD kHolderLimit = 10000; // how long a stand-in holder waits for the mutex at most

// Another process's view of the hand-over mutex: true when nobody holds it right now.
bool handOverMutexFree() {
    // Written by the helper thread and read only after join(), so the join is what orders the
    // access.
    bool free = false;
    // A Win32 mutex can be taken again by the thread that owns it. Asking from the dialog's own
    // thread would succeed even while the window holds it, so a separate thread gives the view
    // another holder has.
    std::thread other([&] {
        platform::ScopedHandle mutex(
            ::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, settings::kHandOverMutexName));
        // OpenMutexA fails when no object of that name exists in the session; with no object there
        // is no owner.
        if (!mutex) {
            free = true; // no such mutex: nobody holds it
            return;
        }
        // A zero timeout polls: it returns at once with WAIT_TIMEOUT when someone else owns the
        // mutex.
        const DWORD waited = ::WaitForSingleObject(mutex.get(), 0);
        // An abandoned mutex is handed to the waiter just as a released one is, so both count as
        // free. The helper thread then owns it and must give it back.
        free = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        if (free) {
            ::ReleaseMutex(mutex.get());
        }
    });
    // The probe finishes before the result is read, and it never leaves the mutex owned, so later
    // checks in the same test are unaffected.
    other.join();
    return free;
}

// An engine run at its hand-over, on a thread of its own: it waits (bounded) for "Tnd3ExecWait", reads
// "Print Job" "Cancel" as soon as it has it, and gives it back at once, or only when told to.
class EngineAtHandOver {
public:
    // Both events are manual-reset and start unsignalled. Once finish() sets letGo_, it stays set,
    // so calling finish() again, or from the destructor, neither blocks nor joins twice.
    EngineAtHandOver(std::string settingsFile, bool holdUntilLetGo)
        : settingsFile_(std::move(settingsFile)), holdUntilLetGo_(holdUntilLetGo),
          waiting_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          letGo_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        // thread_ is assigned here, in the body, so the thread starts only after every other
        // member is built.
        thread_ = std::thread([this] { run(); });
        // The run is queued on the mutex before the window acts.
        ::WaitForSingleObject(waiting_.get(), kHolderLimit);
        // waiting_ is set just before the wait starts, not when the run is blocked. The pause
        // gives the run time to be queued on the mutex before the test clicks or opens the window.
        std::this_thread::sleep_for(150ms);
    }
    // A kept mutex is released and the thread is joined on every exit from a test, including a
    // failed ASSERT.
    ~EngineAtHandOver() { finish(); }
    // Lets go of the mutex (when kept) and waits until the run has ended.
    void finish() {
        ::SetEvent(letGo_.get());
        // joinable() turns false after the first join, so a second call to finish() only signals
        // the event again.
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // gotIt_ stays false when the bounded wait times out. That is how a test can see that a run is
    // still blocked by the window.
    [[nodiscard]] bool gotIt() const { return gotIt_; }
    [[nodiscard]] std::string cancelSeen() const { return cancelSeen_; }

private:
    // This runs on the helper thread, so that thread owns the mutex, not the dialog's thread, and
    // a release from there is a release by another holder.
    void run() {
        // With FALSE as the initial owner, this opens the window's mutex if it exists and creates
        // it unowned otherwise. The run never gets it by creating it.
        platform::ScopedHandle mutex(::CreateMutexA(nullptr, FALSE, settings::kHandOverMutexName));
        ::SetEvent(waiting_.get());
        // Either result means ownership. WAIT_ABANDONED comes back if an earlier owner thread
        // ended without releasing.
        const DWORD waited = ::WaitForSingleObject(mutex.get(), kHolderLimit);
        // On a timeout the run ends without reading anything; cancelSeen_ stays empty and gotIt_
        // stays false.
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            return;
        }
        // The zero-initialised 16-character buffer holds "0", "1" or kMissing with room to spare.
        // GetPrivateProfileStringA cuts anything longer and still ends it with a null.
        std::array<char, 16> cancel{};
        ::GetPrivateProfileStringA(settings::section::kPrintJob, settings::key::kCancel, kMissing,
                                   cancel.data(), DWORD(cancel.size()), settingsFile_.c_str());
        // Cancel is read while the mutex is held. The value seen is whatever the window wrote
        // before it let go, which is what the Print and switch-off tests check.
        cancelSeen_ = cancel.data();
        // Set only after cancelSeen_ is stored, so a poller that sees true on gotIt() finds the
        // read already done.
        gotIt_ = true;
        // A kept mutex simulates an engine run that is still printing, so the window's wait to
        // take it back does not end until finish().
        if (holdUntilLetGo_) {
            ::WaitForSingleObject(letGo_.get(), kHolderLimit);
        }
        ::ReleaseMutex(mutex.get());
    }

    // Path of the settings file that the run reads; the test passes the fixture's settingsFile().
    std::string settingsFile_;
    bool holdUntilLetGo_;
    // Signalled by the run just before it waits on the mutex; the constructor waits on it.
    platform::ScopedHandle waiting_;
    // Set by finish(); a run that holds until let go waits on it, for at most kHolderLimit.
    platform::ScopedHandle letGo_;
    // Polled from another thread while the run may still be going, so it is atomic.
    std::atomic<bool> gotIt_{false};
    std::string cancelSeen_;
    // Declared last, so it is destroyed first; finish() in the destructor has already joined it by
    // then.
    std::thread thread_;
};

// Messages posted to one thread are handled in their order: a window of the dialog's thread tells
// another thread when everything posted to the dialog's thread before a marker has been handled.
class HandledInOrder {
public:
    // Auto-reset event: each everythingPostedHandled() call waits for its own WM_APP and is not
    // satisfied by a signal left over from an earlier call.
    HandledInOrder() : handled_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        // The class is registered once per process, on the first construction; later instances
        // reuse it.
        static const ATOM registered = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = &HandledInOrder::procedure;
            description.hInstance = ::GetModuleHandleW(nullptr);
            description.lpszClassName = kClass;
            return ::RegisterClassW(&description);
        }();
        // A failed registration makes RegisterClassW return 0 and leaves the window below
        // uncreated.
        EXPECT_NE(registered, 0);
        // HWND_MESSAGE makes a hidden message-only window. It belongs to the constructing thread,
        // so its WM_APP is dispatched by whatever message loop that thread is running, including
        // the dialog's.
        window_ = ::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handled_.get()));
    }
    // Must run on the creating thread, since DestroyWindow fails for a window of another thread;
    // the tests destroy it on the test thread.
    ~HandledInOrder() { ::DestroyWindow(window_); }
    HandledInOrder(const HandledInOrder&) = delete;
    HandledInOrder& operator=(const HandledInOrder&) = delete;

    // From another thread.
    [[nodiscard]] bool everythingPostedHandled() const {
        // Posted messages of one thread are taken from its queue in posting order. Once WM_APP is
        // dispatched, every message posted earlier to that thread's windows has been taken too.
        // The result is false if the post fails or nothing pumps within kHolderLimit.
        return ::PostMessageW(window_, WM_APP, 0, 0) &&
               ::WaitForSingleObject(handled_.get(), kHolderLimit) == WAIT_OBJECT_0;
    }

private:
    static constexpr wchar_t kClass[] = L"TndHandledInOrder";

    // Runs on the dialog's thread. The event handle comes from GWLP_USERDATA, so the static
    // procedure needs no global state.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // WM_APP is only posted here by everythingPostedHandled().
        if (message == WM_APP) {
            ::SetEvent(reinterpret_cast<HANDLE>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    // Owned here; the window only borrows the handle through GWLP_USERDATA, and the destructor's
    // DestroyWindow runs first.
    platform::ScopedHandle handled_;
    // Message-only window created in the constructor.
    HWND window_ = nullptr;
};

// This process's settings window once it exists (it may still be hidden); null after ten seconds.
HWND settingsWindowOnceItExists() {
    // A fixed deadline rather than a count of tries, so slow machines still get the full ten
    // seconds.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        // FindWindowW matches the title exactly, and it also finds hidden top-level windows.
        HWND window = ::FindWindowW(nullptr, L"Tandora 3(Setting Window)");
        // Filled by GetWindowThreadProcessId, which returns 0 when the window has vanished since
        // FindWindowW.
        DWORD process = 0;
        // A window with the same title in another process is ignored, so only this test's dialog
        // is used.
        if (window != nullptr && ::GetWindowThreadProcessId(window, &process) != 0 &&
            process == ::GetCurrentProcessId()) {
            return window;
        }
        // Polls about fifty times a second until the dialog's thread has created the window.
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

// What a user does with keyboard and mouse: Enter, and a click on the interactive check box.
void pressEnterAndClickInteractive(HWND dialog) {
    ::PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(dialog, WM_CHAR, L'\r', 1);
    ::PostMessageW(dialog, WM_KEYUP, VK_RETURN, 0xC0000001);
    // The click goes to the check box itself, at point (2,2) in its client area, so the box
    // handles it as a user's click would.
    HWND box = ::GetDlgItem(dialog, IDC_INTERACTIVE);
    ::PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Posts WM_CLOSE to this process's settings window as soon as it exists (it may still be hidden).
std::thread closeWindowWhenItExists() {
    // The returned thread must be joined by the caller. It is started before the window is opened,
    // since open() only returns once the window has ended.
    return std::thread([] {
        // When no window appears within ten seconds, nothing is posted and the test's later
        // expectations fail instead of hanging.
        if (HWND window = settingsWindowOnceItExists()) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        }
    });
}

// Adds helpers over the dialog fixture: opening with interactive mode preset, and reading the
// Cancel and Enable keys back from the settings file.
class PendingJobsTest : public MainDialogTest {
protected:
    // Opens the window as the Start menu entry does, with interactive mode on or off.
    void openWith(bool interactive, Language language = Language::English) {
        // The mode is written before open(), because the window reads it at start and decides from
        // it whether to take the hand-over mutex.
        writeSetting(settings::section::kInteractiveMode, settings::key::kEnable,
                     interactive ? settings::kOn : settings::kOff);
        open(language, {L"/m"});
    }
    [[nodiscard]] std::string cancel() const {
        return setting(settings::section::kPrintJob, settings::key::kCancel);
    }
    [[nodiscard]] std::string interactiveSetting() const {
        return setting(settings::section::kInteractiveMode, settings::key::kEnable);
    }
    // Sent, not posted, so the count and labels are updated when this returns; the result is the
    // dialog's reply.
    [[nodiscard]] LRESULT sendJobCount() const {
        return ::SendMessageW(dialog->GetSafeHwnd(), settings::WM_JOBCOUNT, 0, 0);
    }
};

// Of the four entries added, only the two job descriptions count: the extension match ignores case
// (b.INI), page files are not jobs, and a folder named like a job is skipped. That gives 2.
TEST_F(PendingJobsTest, JobCountMessageRecountsShowsTheCountAndResetsThePrintButton) {
    openWith(true);
    EXPECT_EQ(textOf(IDC_JOB_COUNT), "Print Job(s) 0");
    // Added after open(), so the count stays at 0 until the message asks for a recount.
    addWaitingJob("a.ini");
    addWaitingJob("b.INI");
    testing_support::writeFile(spoolFolder() + "\\a.emf", "page");
    testing_support::createFolders(spoolFolder() + "\\folder.ini"); // a folder is no job
    ::SetWindowTextW(item(IDC_PRINT), L"Printing...");

    EXPECT_EQ(sendJobCount(), 1);
    EXPECT_EQ(dialog->waitingJobCount(), 2);
    EXPECT_EQ(textOf(IDC_JOB_COUNT), "Print Job(s) 2");
    EXPECT_EQ(textOf(IDC_PRINT), "&Print");
}

// Here the job exists before open(), so the count label already shows 1 without a job-count
// message.
TEST_F(PendingJobsTest, JapaneseLabels) {
    addWaitingJob("a.ini");
    openWith(true, Language::Japanese);
    EXPECT_EQ(textOf(IDC_JOB_COUNT), "印刷ジョブ 1");
    click(IDC_PRINT);
    EXPECT_EQ(textOf(IDC_PRINT), "印刷開始...");
    (void)sendJobCount();
    EXPECT_EQ(textOf(IDC_PRINT), "印刷(&P)");
}

TEST_F(PendingJobsTest, InteractiveModeAtStartChecksTheBoxEnablesPrintAndTakesTheMutex) {
    // Both modes are checked in one test; the dialog is reset at the end of each pass, so the
    // second pass starts with the mutex free.
    for (const bool interactive : {true, false}) {
        openWith(interactive);
        EXPECT_EQ(checked(IDC_INTERACTIVE), interactive);
        EXPECT_EQ(enabled(IDC_PRINT), interactive);
        EXPECT_EQ(dialog->ownsHandOverMutex(), interactive);
        EXPECT_EQ(handOverMutexFree(), !interactive);
        dialog.reset();
    }
}

// Print with no waiting job shows one information box. It never writes Cancel, which still reads
// as kMissing, and the window keeps the mutex.
TEST_F(PendingJobsTest, PrintWithoutAWaitingJobSaysSoAndKeepsTheMutex) {
    openWith(true);
    click(IDC_PRINT);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No print job.\nPrint to \"Tandora\" printer from an application.");
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_EQ(boxes[0].style, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_EQ(boxes[0].owner, dialog->GetSafeHwnd());
    EXPECT_TRUE(dialog->ownsHandOverMutex());
    EXPECT_FALSE(handOverMutexFree());
    EXPECT_EQ(cancel(), kMissing);
    EXPECT_EQ(textOf(IDC_PRINT), "&Print");
}

// Cancel is preset to on, so seeing "0" in the engine proves the window wrote it before releasing
// the mutex.
TEST_F(PendingJobsTest, PrintLetsTheWaitingRunThroughWithCancelZeroAndTakesTheMutexBack) {
    addWaitingJob("a.ini");
    writeSetting(settings::section::kPrintJob, settings::key::kCancel, settings::kOn);
    openWith(true);
    // Created after openWith(), so the run is queued behind the window that already owns the
    // mutex.
    EngineAtHandOver engine(settingsFile(), false);
    click(IDC_PRINT);
    // Joining here ensures the run has taken the mutex, read Cancel and released it before the
    // checks below.
    engine.finish();
    EXPECT_TRUE(engine.gotIt());
    EXPECT_EQ(engine.cancelSeen(), "0") << "Cancel is written before the mutex is given up";
    EXPECT_THAT(takeBoxes(), IsEmpty());
    EXPECT_EQ(textOf(IDC_PRINT), "Printing...");
    EXPECT_TRUE(dialog->ownsHandOverMutex());
    EXPECT_FALSE(handOverMutexFree());
    // The next run waits again until the window lets it go.
    EngineAtHandOver next(settingsFile(), false);
    EXPECT_FALSE(next.gotIt());
    // Destroying the dialog releases the mutex, which lets the queued run through.
    dialog.reset();
    next.finish();
    EXPECT_TRUE(next.gotIt());
}

// Answer given to the switch-off question, and the Cancel value that the engine run and the
// settings file must then show.
struct SwitchOffCase {
    int answer;
    std::string cancel;
};

class InteractiveSwitchOffTest : public PendingJobsTest,
                                 public ::testing::WithParamInterface<SwitchOffCase> {};

// Two waiting jobs give one question, not one per job. After it, the mode is off, the mutex is
// free, Print is disabled and the count drops to 0.
TEST_P(InteractiveSwitchOffTest, AsksOnceThenLetsTheRunsThroughOrDiscardsThem) {
    addWaitingJob("a.ini");
    addWaitingJob("b.ini");
    openWith(true);
    // Queued before the click, since the question is asked while the click is handled.
    ui.answers.push_back(GetParam().answer);
    EngineAtHandOver engine(settingsFile(), false);
    // Switching off releases the mutex, so the queued engine run gets it and reads the Cancel the
    // window wrote for the answer.
    click(IDC_INTERACTIVE);
    engine.finish();
    EXPECT_TRUE(engine.gotIt());
    EXPECT_EQ(engine.cancelSeen(), GetParam().cancel);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Print job remained. Print it ? \n'No' will cancel the job.");
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_EQ(boxes[0].style, UINT(MB_YESNO | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_EQ(boxes[0].owner, dialog->GetSafeHwnd());
    EXPECT_EQ(interactiveSetting(), "0");
    EXPECT_EQ(cancel(), GetParam().cancel);
    EXPECT_FALSE(dialog->ownsHandOverMutex());
    EXPECT_TRUE(handOverMutexFree());
    EXPECT_FALSE(enabled(IDC_PRINT));
    EXPECT_EQ(dialog->waitingJobCount(), 0);
    EXPECT_EQ(textOf(IDC_JOB_COUNT), "Print Job(s) 0");
}

// Yes lets the jobs print (Cancel 0); No discards them (Cancel 1).
INSTANTIATE_TEST_SUITE_P(Answers, InteractiveSwitchOffTest,
                         ::testing::Values(SwitchOffCase{IDYES, "0"}, SwitchOffCase{IDNO, "1"}));

// With no waiting job, switching the mode asks nothing. Each click writes Enable and moves Print
// and the mutex together.
TEST_F(PendingJobsTest, SwitchingOnAndOffWithoutWaitingJobsAsksNothing) {
    openWith(false);
    click(IDC_INTERACTIVE);
    EXPECT_EQ(interactiveSetting(), "1");
    EXPECT_TRUE(enabled(IDC_PRINT));
    EXPECT_TRUE(dialog->ownsHandOverMutex());
    click(IDC_INTERACTIVE);
    EXPECT_EQ(interactiveSetting(), "0");
    EXPECT_FALSE(enabled(IDC_PRINT));
    EXPECT_FALSE(dialog->ownsHandOverMutex());
    EXPECT_TRUE(handOverMutexFree());
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

// The three routes to closing the window that the parameterised tests cover.
enum class CloseBy { Escape, CloseBox, FileClose };

struct CloseCase {
    CloseBy by;
    // Whether that route writes the group's settings file; only Escape does not.
    bool storesGroup;
};

class ClosingTest : public PendingJobsTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void close() {
        switch (GetParam().by) {
        // Escape arrives as IDCANCEL, so it is simulated by that command.
        case CloseBy::Escape:
            ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            break;
        case CloseBy::CloseBox:
            ::SendMessageW(dialog->GetSafeHwnd(), WM_CLOSE, 0, 0);
            break;
        case CloseBy::FileClose:
            ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
            break;
        }
    }
    // Default is the group selected when none is configured; its file appears only on a route that
    // stores the group.
    [[nodiscard]] bool groupStored() const {
        return testing_support::fileExists(settingsFolder() + "\\Default\\Tandi.ini");
    }
    // Checks shared by every route: the dialog ends with IDCANCEL, Cancel has the given value, the
    // mutex is given up and the window placement is stored.
    void expectClosed(const std::string& cancelFlag) {
        EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
        EXPECT_EQ(cancel(), cancelFlag);
        EXPECT_FALSE(dialog->ownsHandOverMutex());
        EXPECT_TRUE(handOverMutexFree());
        // Nine colons mean ten colon-separated fields in the stored placement; the values
        // themselves depend on the screen, so only the fields are counted.
        int numbers = 0;
        const std::string placement = placementSetting("Settings", "TandiUIpos");
        for (const char c : placement) {
            numbers += c == ':' ? 1 : 0;
        }
        EXPECT_EQ(numbers, 9) << placement;
        EXPECT_EQ(groupStored(), GetParam().storesGroup);
    }
};

// Job descriptions, page files and PDFs are deleted whatever the case of their extensions. Other
// files stay, as notes.txt shows.
TEST_P(ClosingTest, WithWaitingJobsAcknowledgesAndDeletesTheSpoolFiles) {
    for (const char* name : {"a.ini", "b.ini", "a.emf", "a2.EMF", "a.pdf"}) {
        testing_support::writeFile(spoolFolder() + "\\" + name, "x");
    }
    testing_support::writeFile(spoolFolder() + "\\notes.txt", "kept");
    // Open with jobs waiting in interactive mode, so closing must acknowledge them before
    // deleting.
    openWith(true);
    close();
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You have Print Job. Is it OK to delete and exit ?");
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_EQ(boxes[0].style, UINT(MB_OK | MB_TASKMODAL | MB_TOPMOST));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_EQ(boxes[0].owner, dialog->GetSafeHwnd());
    EXPECT_THAT(testing_support::folderEntries(spoolFolder()), ElementsAre("notes.txt"));
    expectClosed("1");
}

// An engine run past the hand-over marks its job until it has deleted the job description file: closing
// discards the jobs that wait, never the one being printed (its pages as it names them, its PDF).
TEST_P(ClosingTest, TheJobOfARunThatPrintsKeepsItsFiles) {
    // The folder ends with a backslash, so the names below are appended directly.
    const std::string folder = spoolFolder() + "\\";
    testing_support::writeFile(folder + "Printing.INI", "[EMF]\r\nCount=2\r\nFile0=" + folder +
                                                            "p0.emf\r\nFile1=" + folder + "P1.EMF\r\n");
    for (const char* name : {"p0.emf", "P1.EMF", "printing.pdf", "w.ini", "w0.emf", "w.pdf"}) {
        testing_support::writeFile(folder + name, "x");
    }
    // Held for the whole test; the mark lasts as long as this handle stays open.
    const platform::ScopedHandle printing = settings::markJobPrinting(folder + "Printing.INI");
    ASSERT_TRUE(printing.valid());
    openWith(true);
    close();
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You have Print Job. Is it OK to delete and exit ?");
    EXPECT_THAT(testing_support::folderEntries(spoolFolder()),
                ::testing::UnorderedElementsAre("P1.EMF", "Printing.INI", "p0.emf", "printing.pdf"));
    expectClosed("1");
}

// A "1" left behind would make a later engine run that misses the hand-over discard its job.
TEST_P(ClosingTest, WithoutWaitingJobsLeavesTheSpoolFolderAndClearsCancel) {
    testing_support::writeFile(spoolFolder() + "\\a.emf", "x");
    writeSetting(settings::section::kPrintJob, settings::key::kCancel, settings::kOn);
    openWith(true);
    close();
    EXPECT_THAT(takeBoxes(), IsEmpty());
    EXPECT_THAT(testing_support::folderEntries(spoolFolder()), ElementsAre("a.emf"));
    expectClosed("0");
}

// Escape closes without writing the group file; the close box and File Close write it.
INSTANTIATE_TEST_SUITE_P(Ways, ClosingTest,
                         ::testing::Values(CloseCase{CloseBy::Escape, false},
                                           CloseCase{CloseBy::CloseBox, true},
                                           CloseCase{CloseBy::FileClose, true}));

// Each case holds one file open without delete sharing, so its deletion fails. The files left show
// the order: page files first, then PDFs, then descriptions, and deletion stops at the first
// failure.
TEST_F(PendingJobsTest, ASpoolFileThatCannotBeDeletedStopsTheDeletionWithTheMessageOfItsKind) {
    struct Case {
        const char* heldOpen;
        const char* message;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"a.emf",
         "Cannot delete EMF files in C:\\Program Files\\Tandora\\Output.",
         {"a.emf", "a.ini", "a.pdf"}},
        {"a.pdf", "Cannot delete .pdf files  C:\\Program Files\\Tandora\\Output.", {"a.ini", "a.pdf"}},
        {"a.ini", "Cannot delete .ini files  C:\\Program Files\\Tandora\\Output.", {"a.ini"}},
    };
    // Every case starts from the same three files; the end of the loop removes whatever was left.
    for (const auto& c : cases) {
        for (const char* name : {"a.ini", "a.emf", "a.pdf"}) {
            testing_support::writeFile(spoolFolder() + "\\" + name, "x");
        }
        const std::string held = spoolFolder() + "\\" + c.heldOpen;
        // FILE_SHARE_READ alone leaves out FILE_SHARE_DELETE, so DeleteFile on this file fails
        // while the handle is open.
        platform::ScopedFile open(
            ::CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        openWith(true);
        ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        const auto boxes = takeBoxes();
        // The first box is the acknowledgement of the pending job, the second the error for the
        // kind of file that could not be deleted.
        ASSERT_EQ(boxes.size(), 2u) << c.heldOpen;
        EXPECT_EQ(boxes[1].text, c.message);
        EXPECT_EQ(boxes[1].caption, "Tandi.exe");
        EXPECT_EQ(boxes[1].style, UINT(MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST));
        EXPECT_EQ(boxes[1].language, platform::kEnglishButtons);
        EXPECT_EQ(testing_support::folderEntries(spoolFolder()), c.left) << c.heldOpen;
        // Cancel is still written as 1, and the dialog still ends, even though the deletion
        // stopped.
        EXPECT_EQ(cancel(), "1");
        EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
        // The dialog is reset before the handle is closed and the leftovers removed, so the next
        // case starts with a free mutex and a clean folder.
        dialog.reset();
        open.reset();
        for (const auto& name : c.left) {
            ::DeleteFileA((spoolFolder() + "\\" + name).c_str());
        }
    }
}

// Walks through the four Japanese messages: Print with no job, the switch-off question, and the
// close acknowledgement.
TEST_F(PendingJobsTest, JapaneseMessages) {
    openWith(true, Language::Japanese);
    click(IDC_PRINT);
    addWaitingJob("a.ini");
    (void)sendJobCount();
    // Answers the switch-off question that the next click asks, since a.ini is counted by then.
    ui.answers.push_back(IDYES);
    click(IDC_INTERACTIVE);
    click(IDC_INTERACTIVE); // back on, no job counted any more
    // A job added after switching back on, so closing finds one waiting and asks for
    // acknowledgement.
    addWaitingJob("b.ini");
    (void)sendJobCount();
    ::SendMessageW(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    // The boxes come back in the order they were shown.
    for (const auto& box : takeBoxes()) {
        texts.push_back(box.text);
        captions.push_back(box.caption);
    }
    EXPECT_THAT(
        texts,
        ElementsAre(
            ansi("印刷ジョブがありません。\nアプリケーションから \"Tandora\" に印刷してください。"),
            ansi("保留中の印刷ジョブがあります。印刷しますか？\n「はい」で全てのジョブが印刷されます。\n"
                 "「いいえ」でジョブは全てキャンセルされます。"),
            ansi("保留中の印刷ジョブを削除して終了します。")));
    EXPECT_THAT(captions, ::testing::Each(ansi("タンドラ ３")));
}

// The window's start-up waits for the hand-over mutex while another holder keeps it; the window must
// still end when it is closed meanwhile.
TEST_F(PendingJobsTest, AWindowWaitingAtStartForTheMutexCanBeClosed) {
    // Written directly instead of using openWith(), because the holder has to take the mutex
    // before the window opens.
    writeSetting(settings::section::kInteractiveMode, settings::key::kEnable, settings::kOn);
    // The holder owns the mutex before the window starts, so the window's start-up wait cannot end
    // on its own.
    EngineAtHandOver holder(settingsFile(), true); // has the mutex and keeps it
    // Started before open(), which does not return until the window ends.
    std::thread closer = closeWindowWhenItExists();
    open(Language::English, {L"/m"});
    closer.join();
    EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
    EXPECT_FALSE(dialog->ownsHandOverMutex());
    // Closed during the wait, the window still writes Cancel 0, and it never owned the mutex.
    EXPECT_EQ(cancel(), "0");
    EXPECT_THAT(takeBoxes(), IsEmpty());
    // Releases the mutex the holder kept from the start.
    holder.finish();
    EXPECT_TRUE(holder.gotIt());
}

// Print hands the mutex to the queued run, which keeps it. The close is posted at once, since the
// window already exists, and is handled while the window waits to take the mutex back.
TEST_F(PendingJobsTest, AWindowWaitingToTakeTheMutexBackAfterPrintCanBeClosed) {
    addWaitingJob("a.ini");
    openWith(true);
    // Queued on the mutex the window owns after openWith(); it takes the mutex as soon as Print
    // releases it.
    EngineAtHandOver stuck(settingsFile(), true); // gets the mutex and keeps it
    std::thread closer = closeWindowWhenItExists();
    click(IDC_PRINT);
    closer.join();
    stuck.finish();
    EXPECT_TRUE(stuck.gotIt());
    EXPECT_EQ(dialog->endedWith(), std::optional<INT_PTR>(IDCANCEL));
    EXPECT_FALSE(dialog->ownsHandOverMutex());
    // The job counted before Print still waits, so closing acknowledges it and writes 1.
    EXPECT_EQ(cancel(), "1");
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You have Print Job. Is it OK to delete and exit ?");
}

// While the window waits for the hand-over mutex at start, before its settings are loaded, the user's
// keys and clicks change nothing: Enter would store the still empty slots, a click would switch the mode.
TEST_F(PendingJobsTest, KeysAndClicksDuringTheWaitAtStartChangeNothing) {
    // A known group and printer slot. Enter during the wait must neither rewrite Printer1 nor add
    // Printer2.
    writeSetting(settings::section::kPrintGroup, settings::key::kCurrentSelected, "Default");
    writeSetting(settings::section::kPrinters, "Printer1", "Tnd-B");
    writeSetting(settings::section::kInteractiveMode, settings::key::kEnable, settings::kOn);
    // Holds the mutex until the user thread below has acted, which keeps the window in its
    // start-up wait.
    EngineAtHandOver holder(settingsFile(), true);
    // Built on the test thread, which also runs the dialog, so its WM_APP is handled by the
    // dialog's message loop.
    const HandledInOrder marker;
    bool handledDuringTheWait = false;
    // Acts as the user while the dialog's thread is inside open(). It releases the holder only
    // after the posted input has been handled.
    std::thread user([&] {
        if (HWND window = settingsWindowOnceItExists()) {
            pressEnterAndClickInteractive(window);
            // True means the posted keys and click were dispatched while the holder still kept the
            // mutex, in other words during the wait.
            handledDuringTheWait = marker.everythingPostedHandled();
        }
        holder.finish();
    });
    // open() returns once the window has started and the user thread has released the holder.
    open(Language::English, {L"/m"});
    user.join();
    EXPECT_TRUE(handledDuringTheWait);
    EXPECT_EQ(setting(settings::section::kPrinters, "Printer1"), "Tnd-B");
    EXPECT_EQ(setting(settings::section::kPrinters, "Printer2"), kMissing);
    // The mode is still on, so the click during the wait was not taken as a switch.
    EXPECT_TRUE(checked(IDC_INTERACTIVE));
    EXPECT_EQ(interactiveSetting(), "1");
    EXPECT_TRUE(dialog->ownsHandOverMutex());
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

// The same while the window takes the mutex back after Print, as the job it let through takes it.
TEST_F(PendingJobsTest, KeysAndClicksWhileTheMutexIsTakenBackAfterPrintChangeNothing) {
    addWaitingJob("a.ini");
    writeSetting(settings::section::kPrintGroup, settings::key::kCurrentSelected, "Default");
    writeSetting(settings::section::kPrinters, "Printer1", "Tnd-B");
    openWith(true);
    // Built before the engine and on the dialog's thread, like the marker in the previous test.
    const HandledInOrder marker;
    // Queued behind the window's mutex and keeps it once Print has let it through, so the window's
    // take-back wait lasts until the user has acted.
    EngineAtHandOver engine(settingsFile(), true); // keeps the mutex until the user has acted
    bool handledDuringTheWait = false;
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + 10s;
        // gotIt() turns true only after Print has released the mutex, so the input below reaches
        // the window during its take-back wait.
        while (!engine.gotIt() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
        }
        pressEnterAndClickInteractive(dialog->GetSafeHwnd());
        handledDuringTheWait = marker.everythingPostedHandled();
        engine.finish();
    });
    // Returns only after the engine releases the mutex and the window has taken it back.
    click(IDC_PRINT);
    user.join();
    EXPECT_TRUE(handledDuringTheWait);
    // The run was let through with Cancel 0, and that value is still in the file afterwards.
    EXPECT_EQ(engine.cancelSeen(), "0");
    EXPECT_EQ(setting(settings::section::kPrinters, "Printer1"), "Tnd-B");
    EXPECT_EQ(setting(settings::section::kPrinters, "Printer2"), kMissing);
    EXPECT_TRUE(checked(IDC_INTERACTIVE));
    EXPECT_EQ(interactiveSetting(), "1");
    EXPECT_EQ(cancel(), "0");
    EXPECT_TRUE(dialog->ownsHandOverMutex());
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

// A change of the check box that reached it during a wait without a click (another program's message)
// is followed once the wait is over: box, setting and mutex agree.
TEST_F(PendingJobsTest, TheCheckBoxIsReadAgainAfterTheWait) {
    // Interactive mode is on, so the window starts by waiting for the mutex the holder keeps.
    writeSetting(settings::section::kInteractiveMode, settings::key::kEnable, settings::kOn);
    EngineAtHandOver holder(settingsFile(), true);
    std::thread other([&] {
        // The box is unchecked by a message rather than a click, while the window is still
        // waiting.
        if (HWND window = settingsWindowOnceItExists()) {
            // SendMessageTimeoutW bounds the wait in case the dialog's thread does not pump
            // messages; the result itself is not used.
            DWORD_PTR result = 0;
            ::SendMessageTimeoutW(::GetDlgItem(window, IDC_INTERACTIVE), BM_SETCHECK, BST_UNCHECKED, 0,
                                  SMTO_NORMAL, kHolderLimit, &result);
        }
        // Let go only after the box has been changed, so the window's wait ends after the change.
        holder.finish();
    });
    open(Language::English, {L"/m"});
    other.join();
    // After the wait the window follows the box: it writes Enable 0, disables Print and does not
    // take the mutex.
    EXPECT_FALSE(checked(IDC_INTERACTIVE));
    EXPECT_EQ(interactiveSetting(), "0");
    EXPECT_FALSE(enabled(IDC_PRINT));
    EXPECT_FALSE(dialog->ownsHandOverMutex());
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

// An owner thread that ended without releasing leaves the mutex abandoned; the window's wait then
// still returns ownership.
TEST_F(PendingJobsTest, AnAbandonedMutexCountsAsTaken) {
    writeSetting(settings::section::kInteractiveMode, settings::key::kEnable, settings::kOn);
    // Keeps a handle open after the creating thread ends; a named mutex lasts only while some
    // handle to it is open.
    platform::ScopedHandle kept;
    // TRUE makes the helper thread the initial owner.
    std::thread gone([&] { kept.reset(::CreateMutexA(nullptr, TRUE, settings::kHandOverMutexName)); });
    // The thread ends without ReleaseMutex, so the mutex becomes abandoned.
    gone.join(); // ends owning the mutex
    open(Language::English, {L"/m"});
    EXPECT_TRUE(dialog->ownsHandOverMutex());
    EXPECT_FALSE(handOverMutexFree());
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

// Old working files: the creation date at today's time of day, more than two whole days ago.
class OldWorkingFilesTest : public PendingJobsTest {
protected:
    // A spool file created (and, as Wine reports creation as the last write, written) days ago.
    void addFileAged(const std::string& name, int days) {
        // Written first, so that the times below can be set on an existing file.
        const std::string path = spoolFolder() + "\\" + name;
        testing_support::writeFile(path, "x");
        // System time as a FILETIME, in 100-nanosecond steps.
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER value{};
        value.LowPart = now.dwLowDateTime;
        value.HighPart = now.dwHighDateTime;
        // One day is 24 * 3600 * 10000000 = 864000000000 steps, so 4 days subtracts 3456000000000.
        value.QuadPart -= static_cast<ULONGLONG>(days) * 24 * 3600 * 10000000ULL;
        const FILETIME aged{value.LowPart, value.HighPart};
        // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs.
        platform::ScopedFile file(
            ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        // Sets creation and last write to the same aged time and leaves last access untouched.
        ASSERT_TRUE(::SetFileTime(file.get(), &aged, nullptr, &aged));
    }
    // Expected English question for one old file; it contains two spaces after the colon.
    [[nodiscard]] std::string question(const std::string& name) const {
        return "Old working file:  " + spoolFolder() + "\\" + name + " Will be deleted.";
    }
};

// Files 3, 4 and 5 days old are asked about; 2 days and today are not. A description file is asked
// about like any other, and the folder is skipped.
TEST_F(OldWorkingFilesTest, EachFileThreeOrMoreDaysOldIsOfferedOnceAndDeletedUnlessCancelled) {
    addFileAged("four.emf", 4);
    addFileAged("three.pdf", 3);
    addFileAged("two.emf", 2);
    addFileAged("today.emf", 0);
    addFileAged("kept.ini", 5);
    testing_support::createFolders(spoolFolder() + "\\folder");
    // OK deletes four.emf and kept.ini; Cancel keeps three.pdf.
    ui.answers = {IDOK, IDOK, IDCANCEL}; // in the folder's order: four, kept, three
    open(Language::English, {L"/m"});
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, question("four.emf"));
    EXPECT_EQ(boxes[0].caption, kCaption);
    EXPECT_EQ(boxes[0].style, UINT(MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    // No owner, because the questions come before the dialog window exists.
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[1].text, question("kept.ini"));
    EXPECT_EQ(boxes[2].text, question("three.pdf"));
    // The list is alphabetical: the folder, the kept answer, and the two files too young to be
    // asked about.
    EXPECT_THAT(testing_support::folderEntries(spoolFolder()),
                ElementsAre("folder", "three.pdf", "today.emf", "two.emf"));
    // The start went on: the deleted job is not counted.
    EXPECT_EQ(dialog->waitingJobCount(), 0);
}

// A 4-day-old file opened without delete sharing is skipped: no question is asked and the file
// stays.
TEST_F(OldWorkingFilesTest, AFileInUseIsPassedOver) {
    addFileAged("busy.emf", 4);
    platform::ScopedFile busy(::CreateFileA((spoolFolder() + "\\busy.emf").c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                            nullptr));
    open(Language::English, {L"/m"});
    EXPECT_THAT(takeBoxes(), IsEmpty());
    EXPECT_THAT(testing_support::folderEntries(spoolFolder()), ElementsAre("busy.emf"));
}

// The path is placed between two Japanese parts of the question.
TEST_F(OldWorkingFilesTest, JapaneseQuestion) {
    addFileAged("four.emf", 4);
    open(Language::Japanese, {L"/m"});
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ansi("古い作業ファイル ") + spoolFolder() + "\\four.emf" +
                                 ansi(" が残っていますので削除します。"));
}

// A module path outside the install gives a spool folder that cannot be found; an empty module
// path gives an error. Each case shows one box and the start goes on.
TEST_F(OldWorkingFilesTest, MissingSpoolFolderOrProgramPathIsReportedAndTheStartGoesOn) {
    // The program path points into a folder with no spool folder beside it.
    system.moduleFileName = platform::widen((root / "Elsewhere") + "\\Tnd3UI.exe");
    open(Language::English, {L"/m"});
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can not find folder: C:\\Program Files\\Tandora\\Output.");
    EXPECT_EQ(boxes[0].style, UINT(MB_OK));
    EXPECT_EQ(boxes[0].language, platform::kJapaneseButtons);
    EXPECT_FALSE(dialog->endedWith().has_value());

    // An empty name makes the program's path lookup fail.
    system.moduleFileName = L"";
    open(Language::English, {L"/m"});
    boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ansi("GetModuleFileName に失敗しました。"));
    EXPECT_EQ(boxes[0].style, UINT(MB_ICONERROR));
    EXPECT_FALSE(dialog->endedWith().has_value());
}

TEST_F(OldWorkingFilesTest, APathLongerThanMaxPathIsHandled) {
    // Folders beyond MAX_PATH are made and removed in the long-path form, as Windows needs it (Wine takes
    // the plain form too). The program's path no longer fits the first buffer of MAX_PATH characters.
    std::vector<std::wstring> folders;
    // Grows from the install folder, one long name at a time, until the path is 20 characters past
    // MAX_PATH.
    std::wstring deep = platform::widen(installFolder());
    while (deep.size() < MAX_PATH + 20) {
        deep += L"\\a-rather-long-folder-name";
        // Each level is stored in order, shallowest first, so the folders can be created in the
        // order they nest.
        folders.push_back(L"\\\\?\\" + deep);
    }
    // The spool folder at the bottom of the deep path.
    folders.push_back(L"\\\\?\\" + deep + L"\\Output");
    for (const auto& folder : folders) {
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    }
    // The old file goes into the deep spool folder, reached in the long-path form.
    const std::wstring oldFile = folders.back() + L"\\old.emf";
    {
        // CREATE_NEW fails if the file already exists, so a leftover from an earlier run stops the
        // test here.
        platform::ScopedFile file(
            ::CreateFileW(oldFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file);
        FILETIME aged{};
        ::GetSystemTimeAsFileTime(&aged);
        ULARGE_INTEGER value{};
        value.LowPart = aged.dwLowDateTime;
        value.HighPart = aged.dwHighDateTime;
        // Four days back, as in addFileAged, so the file counts as old.
        value.QuadPart -= 4ULL * 24 * 3600 * 10000000ULL;
        aged = {value.LowPart, value.HighPart};
        // The GENERIC_WRITE handle includes write-attribute access, so SetFileTime works on it.
        ASSERT_TRUE(::SetFileTime(file.get(), &aged, nullptr, &aged));
    }
    // The program now lives in the deep folder, so its own path is longer than MAX_PATH.
    system.moduleFileName = deep + L"\\Tnd3UI.exe";
    open(Language::English, {L"/m"});
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Old working file:  " + platform::narrow(deep) + "\\Output\\old.emf Will be deleted.");
    // The file has been deleted after the question.
    EXPECT_EQ(::GetFileAttributesW(oldFile.c_str()), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileW(oldFile.c_str());
    // The folders are removed deepest first, because a folder must be empty before it can be
    // removed.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        ::RemoveDirectoryW(folder->c_str());
    }
}

} // namespace
} // namespace window_tests
