// runHook with a real application in each role: tnd-hook-probe.exe started on the command line, as a
// window that takes WM_COPYDATA and as a named pipe's server. The exact bytes each receives, the
// application started when its window or pipe is not there yet, the waits for a pre hook, and every
// failure as a note that says what became of the job.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivercore/jobwriter/hooks.h"
#include "drivercore/tests/hook_probe_support.h"
#include "driverui/driver_settings.h"
#include "platform/text.h"
#include "testing/program.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"

namespace {

using namespace std::chrono_literals;
using drivercore::HookOutcome;
using drivercore::HookStage;
using drivercore_tests::ProbeEnvironment;
using drivercore_tests::ProbeRecord;
using Result = HookOutcome::Result;
using Settings = lumo::ApplicationSettings;

// A path with blanks and characters of the ANSI code page beyond ASCII, as a command line carries it.
const std::wstring kLatinPath = L"C:\\Spool Folder\\Jobs \u00e9\u00fc\\TND 1.ini.tmp";
// A path with Japanese characters, which the message modes carry whatever the code page.
const std::wstring kWidePath = L"C:\\Spool Folder\\\u898b\u7a4d\u66f8 \u00e9\\TND 1.ini";

// Postconverter leaves the switch and falls through to the final return, so any value outside the
// three stages also maps to the post-converter kind.
DWORD kindOf(HookStage stage) {
    switch (stage) {
    case HookStage::Preprocessor:
        return lumo::kPreprocessor;
    case HookStage::Preconverter:
        return lumo::kPreconverter;
    case HookStage::Postconverter:
        break;
    }
    return lumo::kPostconverter;
}

// The same mapping, to the registry subkey. The test that damages a value uses it to write under
// the current-user key.
const wchar_t* subkeyOf(HookStage stage) {
    switch (stage) {
    case HookStage::Preprocessor:
        return L"Application\\Preprocessor";
    case HookStage::Preconverter:
        return L"Application\\Preconverter";
    case HookStage::Postconverter:
        break;
    }
    return L"Application\\Postconverter";
}

// A window class or pipe name no other test run uses.
std::wstring uniqueName(const wchar_t* what) {
    // The counter is static, so every call in this process gives a new name, even within one test.
    // The process id keeps concurrent test runs apart. For example, "TndHookWindow-1234-1" is
    // followed by "TndHookWindow-1234-2".
    static int counter = 0;
    return std::wstring(what) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

template <size_t N>
void put(wchar_t (&field)[N], const std::wstring& text) {
    std::wcsncpy(field, text.c_str(), N - 1);
    field[N - 1] = L'\0';
}

// The expected command line uses the ANSI code page, the narrow text that the start of the hook's
// program carries.
std::string ansi(const std::wstring& text) {
    return platform::narrow(text, CP_ACP);
}

// The probe records its arguments and folder as UTF-8, so expected values are converted the same
// way.
std::string utf8(const std::wstring& text) {
    return platform::narrow(text, CP_UTF8);
}

bool windowOpen(const std::wstring& className) {
    // Polls for up to 10 s, because the probe opens its window some time after it has started.
    return automation::waitUntil([&] { return ::FindWindowW(className.c_str(), nullptr) != nullptr; }, 10s);
}

class Hooks : public ::testing::Test {
protected:
    testing_support::TestRegistryRoot registry;
    testing_support::TempFolder scratch;
    drivercore_tests::WatchedSystem system;
    std::string program = drivercore_tests::probeProgram();
    // Counts record files across the whole test, so that each case gets a file name of its own.
    int records = 0;

    // A hook that is on, with the probe as its program and every other value at its default.
    [[nodiscard]] std::unique_ptr<Settings> hook(DWORD transferMode) const {
        // make_unique value-initialises the settings, so every field not set here starts at zero
        // or empty.
        auto settings = std::make_unique<Settings>();
        settings->enabled = 1;
        settings->transferMode = transferMode;
        put(settings->executableFile, platform::widen(program, CP_ACP));
        return settings;
    }

    HookOutcome run(HookStage stage, const Settings& settings, const std::wstring& path) {
        // EXPECT rather than ASSERT, so a failed save still lets runHook run and report what it
        // found.
        EXPECT_TRUE(
            lumo::saveApplicationSettings(kindOf(stage), settings, lumo::kCurrentUser, registry.path()));
        return drivercore::runHook(stage, registry.key(), path, system);
    }

    // A fresh record file, which the probes started from now on write.
    std::string newRecord(ProbeEnvironment& probe) {
        // record1.txt, record2.txt and so on. A probe left from an earlier case keeps its old
        // environment and writes only into its own old file, never into the new one.
        const std::string file = scratch / ("record" + std::to_string(++records) + ".txt");
        probe.set(L"RECORD", platform::widen(file, CP_ACP));
        return file;
    }

    // The probe as a server the test starts itself, as the environment says.
    bool startServer(automation::Program& server) const {
        // The server gets no arguments. Its role and names come from the TND_PROBE_* variables,
        // which it inherits when it starts, so these must be set before this call.
        return server.start(drivercore_tests::quoted(program));
    }
};

TEST_F(Hooks, EachTransferModeDeliversThePathExactly) {
    struct Case {
        const char* label;
        HookStage stage;
        DWORD mode;
        std::wstring path;
        std::function<void(Settings&, ProbeEnvironment&)> arrange; // names, and the server's role
        std::function<void(const ProbeRecord&)> check;
    };
    const std::wstring windowClass = uniqueName(L"TndHookWindow");
    const std::wstring title = L"Hook Probe \u898b";
    const std::wstring pipe = uniqueName(L"TndHookPipe");
    // The program and the path are each quoted, and the path is converted to the ANSI code page,
    // as the hook puts them on the command line.
    const std::string expectedCommandLine = "\"" + program + "\" \"" + ansi(kLatinPath) + "\"";
    const std::vector<Case> cases = {
        {"command line",
         HookStage::Preconverter,
         lumo::kTransferCommandLine,
         kLatinPath,
         {},
         [&](const ProbeRecord& record) {
             EXPECT_EQ(record.values("argument"), std::vector<std::string>{utf8(kLatinPath)});
             // runHook starts the program with the program's own folder as the working directory.
             EXPECT_EQ(record.value("folder"), automation::programFolder()) << "the program's own folder";
         }},
        {"WM_COPYDATA to class and title", HookStage::Preprocessor, lumo::kTransferCopyData, kWidePath,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.windowClass, windowClass);
             put(s.windowTitle, title);
             // The message id arrives as the message's dwData, and the probe records it in
             // decimal.
             s.messageId = 305419896;
             probe.set({{L"ROLE", L"window"}, {L"CLASS", windowClass}, {L"TITLE", title}});
         },
         [&](const ProbeRecord& record) {
             EXPECT_EQ(record.value("data"), "305419896");
             EXPECT_EQ(record.value("bytes"), drivercore_tests::expectedBytes(kWidePath));
         }},
        {"WM_COPYDATA to a class", HookStage::Postconverter, lumo::kTransferCopyData, kWidePath,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.windowClass, windowClass);
             probe.set({{L"ROLE", L"window"}, {L"CLASS", windowClass}, {L"TITLE", L"anything"}});
         },
         [&](const ProbeRecord& record) {
             // With no message id set, dwData is 0.
             EXPECT_EQ(record.value("data"), "0");
             EXPECT_EQ(record.value("bytes"), drivercore_tests::expectedBytes(kWidePath));
         }},
        {"WM_COPYDATA to a title", HookStage::Preconverter, lumo::kTransferCopyData, kLatinPath,
         [&](Settings& s, ProbeEnvironment& probe) {
             // Only the title is set, so the window is found by its title alone. The class in the
             // environment only names the probe's window class.
             put(s.windowTitle, title);
             s.messageId = 7;
             probe.set({{L"ROLE", L"window"}, {L"CLASS", windowClass}, {L"TITLE", title}});
         },
         [&](const ProbeRecord& record) {
             EXPECT_EQ(record.value("data"), "7");
             EXPECT_EQ(record.value("bytes"), drivercore_tests::expectedBytes(kLatinPath));
         }},
        {"pipe, padded to its message size", HookStage::Preconverter, lumo::kTransferPipe, kWidePath,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.pipeName, pipe);
             // Padded to 1024 bytes. The probe reads in 512-byte pieces: the first read reports
             // ERROR_MORE_DATA, and the second completes the message, so "messages" is 1.
             s.pipeMessageSize = 1024;
             probe.set({{L"ROLE", L"pipe"}, {L"PIPE", L"\\\\.\\pipe\\" + pipe}});
         },
         [&](const ProbeRecord& record) {
             EXPECT_EQ(record.value("messages"), "1");
             EXPECT_EQ(record.value("bytes"), drivercore_tests::expectedBytes(kWidePath, 1024));
         }},
        {"pipe named in full, no message size", HookStage::Postconverter, lumo::kTransferPipe, kWidePath,
         [&](Settings& s, ProbeEnvironment& probe) {
             // A pipe name given in full, prefix included, is used as it stands.
             put(s.pipeName, L"\\\\.\\pipe\\" + pipe);
             probe.set({{L"ROLE", L"pipe"}, {L"PIPE", L"\\\\.\\pipe\\" + pipe}});
         },
         [&](const ProbeRecord& record) {
             EXPECT_EQ(record.value("messages"), "1");
             EXPECT_EQ(record.value("bytes"), drivercore_tests::expectedBytes(kWidePath));
         }},
        {"pipe whose message size is the path's", HookStage::Preprocessor, lumo::kTransferPipe, kLatinPath,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.pipeName, pipe);
             // The message size equals the path's bytes exactly, terminator included. So nothing
             // is padded, and the path is not too long.
             s.pipeMessageSize = static_cast<DWORD>((kLatinPath.size() + 1) * 2);
             probe.set({{L"ROLE", L"pipe"}, {L"PIPE", L"\\\\.\\pipe\\" + pipe}});
         },
         [&](const ProbeRecord& record) {
             EXPECT_EQ(record.value("bytes"), drivercore_tests::expectedBytes(kLatinPath));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh holder for each case clears its variables when the iteration ends, so no role
        // leaks into the next case.
        ProbeEnvironment probe;
        const std::string record = newRecord(probe);
        const auto settings = hook(c.mode);
        automation::Program server;
        // Only the message cases arrange anything, and only they get a server started by the test.
        // In the command-line case runHook starts the probe itself.
        if (c.arrange) {
            c.arrange(*settings, probe);
            ASSERT_TRUE(startServer(server));
            if (c.mode == lumo::kTransferCopyData) {
                ASSERT_TRUE(windowOpen(windowClass)) << "the probe's window did not open";
            }
        }
        system.starts.clear();
        const HookOutcome outcome = run(c.stage, *settings, c.path);
        EXPECT_EQ(outcome.result, Result::Delivered) << outcome.note;
        EXPECT_EQ(outcome.note, "");
        const auto got = drivercore_tests::waitForRecord(record);
        ASSERT_TRUE(got) << "the application got nothing";
        c.check(*got);
        // On the command line, the one program start must match the command line that the outcome
        // reports. The message modes start nothing because the server is already there.
        if (c.mode == lumo::kTransferCommandLine) {
            EXPECT_EQ(outcome.commandLine, expectedCommandLine);
            EXPECT_EQ(system.starts, std::vector<std::string>{expectedCommandLine});
        } else {
            EXPECT_EQ(outcome.commandLine, "");
            EXPECT_EQ(system.starts, std::vector<std::string>{}) << "the application was there already";
            EXPECT_TRUE(server.waitForExit(10s)) << "the probe ends once it has the message";
        }
    }
}

TEST_F(Hooks, TheApplicationIsStartedWhenItsWindowOrPipeIsNotThereYet) {
    struct Case {
        const char* label;
        DWORD mode;
        std::function<void(Settings&, ProbeEnvironment&)> arrange;
    };
    const std::wstring windowClass = uniqueName(L"TndHookWindow");
    const std::wstring pipe = uniqueName(L"TndHookPipe");
    const std::vector<Case> cases = {
        {"WM_COPYDATA", lumo::kTransferCopyData,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.windowClass, windowClass);
             probe.set({{L"ROLE", L"window"}, {L"CLASS", windowClass}});
         }},
        {"pipe", lumo::kTransferPipe,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.pipeName, pipe);
             // The pipe mode starts the program only with this flag set. The WM_COPYDATA case
             // starts it without any such flag.
             s.pipeLaunchApplication = 1;
             probe.set({{L"ROLE", L"pipe"}, {L"PIPE", L"\\\\.\\pipe\\" + pipe}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeEnvironment probe;
        const std::string record = newRecord(probe);
        // The application takes a while to open its window or pipe, which is looked for again.
        probe.set(L"DELAY", L"700");
        auto settings = hook(c.mode);
        settings->timeout = 20000;
        c.arrange(*settings, probe);
        system.starts.clear();
        const HookOutcome outcome = run(HookStage::Preconverter, *settings, kWidePath);
        EXPECT_EQ(outcome.result, Result::Delivered) << outcome.note;
        EXPECT_EQ(outcome.commandLine, "");
        // Exactly one start, the quoted program with no argument, because the path goes by message
        // or pipe.
        EXPECT_EQ(system.starts, std::vector<std::string>{"\"" + program + "\""})
            << "started without an argument";
        const auto got = drivercore_tests::waitForRecord(record);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->value("bytes"), drivercore_tests::expectedBytes(kWidePath));
    }
}

TEST_F(Hooks, ADeliveryThatFailsIsANoteThatSaysWhatBecameOfTheJob) {
    struct Case {
        const char* label;
        HookStage stage;
        DWORD mode;
        std::wstring path;
        std::function<void(Settings&, ProbeEnvironment&)> arrange;
        bool server;              // the test starts the probe first
        size_t starts;            // programs the hook started
        std::string note;         // the note, or its start when `noteEnd` is given
        std::string noteEnd = {}; // the note's end, after the system's reason
    };
    const std::wstring windowClass = uniqueName(L"TndHookWindow");
    const std::wstring pipe = uniqueName(L"TndHookPipe");
    // The note shows the pipe with its "\\.\pipe\" prefix, although the settings give the short
    // name.
    const std::string fullPipe = "\\\\.\\pipe\\" + ansi(pipe);
    const std::string missing = scratch / "missing.exe";
    const std::string wentOn = "; the job went on without it";
    const std::string waits = "; the job waits in the spool folder";
    const std::vector<Case> cases = {
        {"no window, no program", HookStage::Preconverter, lumo::kTransferCopyData, kWidePath,
         [&](Settings& s, ProbeEnvironment&) {
             put(s.windowClass, windowClass);
             // With no Executable File, a missing window cannot be made to appear, so nothing is
             // started.
             put(s.executableFile, L"");
         },
         false, 0, "no window (class \"" + ansi(windowClass) + "\") of the pre-converter is open" + wentOn},
        {"the program opens no window in time", HookStage::Preprocessor, lumo::kTransferCopyData, kWidePath,
         [&](Settings& s, ProbeEnvironment&) {
             put(s.windowClass, windowClass);
             // No role is set, so the probe the hook starts records its arguments and ends without
             // opening a window. That gives one start and then the failure after 500 ms.
             s.timeout = 500;
         },
         false, 1,
         "the pre-processor " + program + " opened no window (class \"" + ansi(windowClass) +
             "\") within 500 ms" + wentOn},
        {"the window never answers", HookStage::Preconverter, lumo::kTransferCopyData, kWidePath,
         [&](Settings& s, ProbeEnvironment& probe) {
             put(s.windowClass, windowClass);
             put(s.windowTitle, L"Stalled");
             s.timeout = 500;
             // STALL makes the window procedure sleep 5 s before it answers, longer than the 500
             // ms time-out, so the sender's wait has to end the delivery.
             probe.set({{L"ROLE", L"window"},
                        {L"CLASS", windowClass},
                        {L"TITLE", L"Stalled"},
                        {L"STALL", L"5000"}});
         },
         true, 0,
         "the window (class \"" + ansi(windowClass) +
             "\", title \"Stalled\") of the pre-converter did not answer the WM_COPYDATA message within 500 "
             "ms" +
             wentOn},
        {"no window named",
         HookStage::Postconverter,
         lumo::kTransferCopyData,
         kWidePath,
         {},
         false,
         0,
         "the post-converter's WM_COPYDATA transfer names no window (its Window Class and Window Title are "
         "empty)" +
             waits},
        {"a path longer than the pipe's message", HookStage::Preconverter, lumo::kTransferPipe, kWidePath,
         [&](Settings& s, ProbeEnvironment&) {
             put(s.pipeName, pipe);
             // The path needs (characters + 1) * 2 bytes, far more than 10. The launch flag is
             // set, yet starts is 0 for this case, so the size is checked before anything is
             // started.
             s.pipeMessageSize = 10;
             s.pipeLaunchApplication = 1;
         },
         false, 0,
         "the path needs " + std::to_string((kWidePath.size() + 1) * 2) +
             " bytes, more than the Pipe Message Size of 10 of the pre-converter" + wentOn},
        {"no pipe in time", HookStage::Preprocessor, lumo::kTransferPipe, kWidePath,
         [&](Settings& s, ProbeEnvironment&) {
             put(s.pipeName, pipe);
             // Without the launch flag nothing is started. The note ends with the system's reason
             // in parentheses, which is why only its start and end are compared.
             s.timeout = 500;
         },
         false, 0, "the pipe " + fullPipe + " of the pre-processor was not there within 500 ms (",
         ")" + wentOn},
        {"no pipe named",
         HookStage::Preconverter,
         lumo::kTransferPipe,
         kWidePath,
         {},
         false,
         0,
         "the pre-converter's named pipe transfer names no pipe (its Pipe Name is empty)" + wentOn},
        {"transfer mode 2",
         HookStage::Preconverter,
         2,
         kWidePath,
         {},
         false,
         0,
         "the pre-converter's transfer mode 2 is not one Tandora knows" + wentOn},
        {"transfer mode 7",
         HookStage::Postconverter,
         7,
         kWidePath,
         {},
         false,
         0,
         "the post-converter's transfer mode 7 is not one Tandora knows" + waits},
        {"no program", HookStage::Preprocessor, lumo::kTransferCommandLine, kLatinPath,
         [&](Settings& s, ProbeEnvironment&) { put(s.executableFile, L""); }, false, 0,
         "the pre-processor has no Executable File" + wentOn},
        {"the program is missing", HookStage::Preconverter, lumo::kTransferCommandLine, kLatinPath,
         [&](Settings& s, ProbeEnvironment&) { put(s.executableFile, platform::widen(missing, CP_ACP)); },
         false, 1, "cannot start the pre-converter " + missing + ": ", wentOn},
        {"a path the command line cannot carry",
         HookStage::Preconverter,
         lumo::kTransferCommandLine,
         L"C:\\Jobs\\\u0105\u0142\u0119.ini",
         {},
         false,
         0,
         "the path for the pre-converter has characters that the ANSI code page " +
             std::to_string(::GetACP()) + " lacks, so it cannot go on a command line" + wentOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeEnvironment probe;
        const std::string record = newRecord(probe);
        auto settings = hook(c.mode);
        if (c.arrange) {
            c.arrange(*settings, probe);
        }
        automation::Program server;
        if (c.server) {
            ASSERT_TRUE(startServer(server));
            // Only the stalled-window case sets `server`, so waiting for the window class always
            // fits that case.
            ASSERT_TRUE(windowOpen(windowClass));
        }
        system.starts.clear();
        const HookOutcome outcome = run(c.stage, *settings, c.path);
        EXPECT_EQ(outcome.result, Result::Failed);
        // An empty noteEnd means the note must match exactly. Otherwise the note must start with
        // `note`, end with `noteEnd`, and be longer than both together, so the system's reason
        // between them is not empty.
        if (c.noteEnd.empty()) {
            EXPECT_EQ(outcome.note, c.note);
        } else {
            EXPECT_EQ(outcome.note.rfind(c.note, 0), 0u) << outcome.note;
            ASSERT_GT(outcome.note.size(), c.note.size() + c.noteEnd.size())
                << "the system's reason is missing";
            EXPECT_EQ(outcome.note.substr(outcome.note.size() - c.noteEnd.size()), c.noteEnd) << outcome.note;
        }
        EXPECT_EQ(outcome.commandLine, "");
        // A start that failed is tried once more only for Wine's lost starts.
        EXPECT_EQ(system.starts.size(), c.starts);
        // A zero limit looks without waiting. A record exists only from a probe that was started,
        // and with no role that probe records its arguments, so "bytes" must be empty. The probe
        // is ended so that it does not linger.
        if (const auto got = drivercore_tests::waitForRecord(record, 0s)) {
            EXPECT_EQ(got->value("bytes"), "") << "the application got the path after all";
            drivercore_tests::endProbe(*got);
        }
    }
}

TEST_F(Hooks, APreHookOnTheCommandLineIsWaitedForWithinItsTimeoutAndThePostConverterIsNot) {
    struct Case {
        const char* label;
        HookStage stage;
        DWORD timeout;
        std::vector<std::pair<std::wstring, std::wstring>> behaviour;
        std::vector<DWORD> waits; // how long the job writer meant to wait for the program
        std::string note;
        bool stillRunning;
    };
    // A time-out of 0 becomes a 60 s wait, and 999999999 is cut to 300000 ms. The post-converter
    // is never waited for, so its list of waits stays empty.
    const std::vector<Case> cases = {
        {"ends well", HookStage::Preconverter, 0, {}, {60000}, "", false},
        {"a time-out of days is five minutes", HookStage::Preprocessor, 999999999, {}, {300000}, "", false},
        {"ends with a code",
         HookStage::Preprocessor,
         20000,
         {{L"EXIT", L"3"}},
         {20000},
         "the pre-processor " + program + " ended with code 3; the job went on",
         false},
        {"does not end in time",
         HookStage::Preconverter,
         500,
         {{L"LINGER", L"30000"}},
         {500},
         "the pre-converter " + program +
             " did not end within 500 ms; the job went on and the program still runs",
         true},
        {"the post-converter", HookStage::Postconverter, 500, {{L"LINGER", L"30000"}}, {}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeEnvironment probe;
        const std::string record = newRecord(probe);
        for (const auto& [name, value] : c.behaviour) {
            probe.set(name, value);
        }
        auto settings = hook(lumo::kTransferCommandLine);
        settings->timeout = c.timeout;
        system.waits.clear();
        const HookOutcome outcome = run(c.stage, *settings, kLatinPath);
        // A program that was waited for has written its record before it ended.
        const bool waited = !c.waits.empty() && !c.stillRunning;
        if (waited) {
            EXPECT_TRUE(testing_support::fileExists(record)) << "runHook returned before the program ended";
        }
        EXPECT_EQ(outcome.result, Result::Delivered);
        EXPECT_EQ(outcome.note, c.note);
        EXPECT_EQ(system.waits, c.waits);
        const auto got = drivercore_tests::waitForRecord(record);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->values("argument"), std::vector<std::string>{utf8(kLatinPath)});
        // LINGER keeps the probe alive 30 s after it has recorded, well past the 500 ms time-out.
        // So a probe that still runs shows that runHook left it running.
        EXPECT_EQ(drivercore_tests::probeRunning(*got), c.stillRunning);
        // Ends any probe that still runs, so that no lingering probe outlives its case.
        drivercore_tests::endProbe(*got);
    }
}

TEST_F(Hooks, AHookThatIsOffOrCannotBeReadStartsNothing) {
    struct Case {
        const char* label;
        HookStage stage;
        std::function<void()> arrange;
        Result result;
        std::string note;
    };
    // Saves valid settings first, then overwrites Timeout under the current-user key with 40 'x'
    // characters as REG_SZ, so reading the settings fails.
    const auto damage = [&](HookStage stage) {
        const auto settings = hook(lumo::kTransferCommandLine);
        ASSERT_TRUE(
            lumo::saveApplicationSettings(kindOf(stage), *settings, lumo::kCurrentUser, registry.path()));
        // A number stored as a long text cannot be read as one.
        registry.setRaw(HKEY_CURRENT_USER, subkeyOf(stage), L"Timeout", REG_SZ, std::string(40, 'x'));
    };
    const auto switchedOff = [&](HookStage stage) {
        auto settings = hook(lumo::kTransferCommandLine);
        settings->enabled = 0;
        ASSERT_TRUE(
            lumo::saveApplicationSettings(kindOf(stage), *settings, lumo::kCurrentUser, registry.path()));
    };
    // No case saves pre-converter settings, so that stage stays set up nowhere and is simply off
    // with no note. An unreadable pre hook is also off but leaves a note, while an unreadable
    // post-converter counts as failed.
    const std::vector<Case> cases = {
        {"a pre hook set up nowhere", HookStage::Preconverter, [] {}, Result::Off, ""},
        {"a pre hook switched off", HookStage::Preprocessor, [&] { switchedOff(HookStage::Preprocessor); },
         Result::Off, ""},
        {"the post-converter switched off", HookStage::Postconverter,
         [&] { switchedOff(HookStage::Postconverter); }, Result::Off, ""},
        {"a pre hook that cannot be read", HookStage::Preprocessor, [&] { damage(HookStage::Preprocessor); },
         Result::Off,
         "the pre-processor settings (" + registry.key() +
             "\\Application\\Preprocessor) cannot be read; the job went on without it"},
        {"a post-converter that cannot be read", HookStage::Postconverter,
         [&] { damage(HookStage::Postconverter); }, Result::Failed,
         "the post-converter settings (" + registry.key() +
             "\\Application\\Postconverter) cannot be read; the job waits in the spool folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        system.starts.clear();
        // runHook is called directly rather than through run(), which would save settings and so
        // set up or repair the hook first.
        const HookOutcome outcome = drivercore::runHook(c.stage, registry.key(), kLatinPath, system);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.note, c.note);
        EXPECT_EQ(system.starts, std::vector<std::string>{});
    }
}

} // namespace
