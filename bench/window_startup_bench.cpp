// window_startup_bench.exe: Tnd3UI.exe /m from its process start to its window being found by title,
// with ten printer slots filled from the printers it offers, against a bare dialog program that shows
// the same dialog template. Usage: [--repetitions N]. The number of installed printers is whatever the
// private CUPS has (scripts/bench.sh adds 50 queues for the run).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/measure.h"
#include "bench/slot_settings.h"
#include "platform/win32/win32_platform.h"
#include "settings/settings_keys.h"
#include "testing/program.h"
#include "testing/recording_user_interface.h"
#include "testing/test_installation.h"
#include "testing/user_settings_folder.h"
#include "window/installed_printers.h"

namespace {

constexpr wchar_t kTitle[] = L"Tandora 3(Setting Window)";
constexpr std::chrono::seconds kLimit{60};
// The DLLs that the bare dialog loads first on the sides that show what bounds the comparison.
constexpr char kSpooler[] = "winspool.drv";
constexpr char kWindowImports[] = "advapi32.dll gdi32.dll ole32.dll shell32.dll winspool.drv";

// The printers that the settings window offers in its slots, listed as it lists them.
std::vector<std::string> offeredPrinters() {
    platform::win32::Win32Spooler spooler;
    testing_support::RecordingUserInterface ui;
    std::vector<std::string> printers =
        window::ListInstalledPrinters(spooler, ui, platform::Language::English);
    std::erase_if(printers, [](const std::string& name) { return !window::offeredInSlots(name); });
    return printers;
}

// The visible top-level window of that title belonging to the process, or null.
HWND windowOf(DWORD processId) {
    for (HWND window = ::FindWindowW(nullptr, kTitle); window != nullptr;
         window = ::FindWindowExW(nullptr, window, nullptr, kTitle)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && ::IsWindowVisible(window)) {
            return window;
        }
    }
    return nullptr;
}

// Milliseconds from the start of the program to its window; the window is then closed and the program
// awaited. -1 when it showed no window, showed a message box or did not end.
double timeToWindow(const std::string& commandLine, const char* name) {
    automation::Program program;
    const auto start = std::chrono::steady_clock::now();
    if (!program.start(commandLine)) {
        std::fprintf(stderr, "%s did not start\n", name);
        return -1;
    }
    HWND window = nullptr;
    while ((window = windowOf(program.processId())) == nullptr) {
        if (!program.running() || std::chrono::steady_clock::now() - start > kLimit) {
            std::fprintf(stderr, "%s showed no window\n", name);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double milliseconds = bench::millisecondsSince(start);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (!program.waitForExit(kLimit) || !program.boxes().empty()) {
        std::fprintf(stderr, "%s did not end by itself after its window was closed\n", name);
        return -1;
    }
    return milliseconds;
}

// A side that starts the program (a sibling of this one) with those arguments and times its window.
bench::Side startSide(const std::string& name, const std::string& program, const std::string& arguments) {
    return {name, [] { return true; },
            [=] { return timeToWindow(automation::siblingCommand(program, arguments), program.c_str()); }};
}

// The median of `minuend` less `subtrahend`, round by round.
double medianDifference(const std::vector<double>& minuend, const std::vector<double>& subtrahend) {
    std::vector<double> differences;
    for (size_t round = 0; round < std::min(minuend.size(), subtrahend.size()); ++round) {
        differences.push_back(minuend[round] - subtrahend[round]);
    }
    return bench::summarize(differences).median;
}

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f ms", value);
    return text;
}

int run(int argc, char** argv) {
    // A start takes a fraction of a second but the machine's load swings by seconds: many rounds.
    const int repetitions = bench::intOption(argc, argv, "--repetitions", 41);
    const std::vector<std::string> printers = offeredPrinters();
    if (printers.size() < size_t(settings::kSlotCount)) {
        std::fprintf(stderr, "window_startup_bench: %zu printers are offered, fewer than the slots\n",
                     printers.size());
        return 1;
    }
    testing_support::UserSettingsFolder settingsFolder;
    const std::string failure = bench::writeSlotSettings(
        settingsFolder.path(), {printers.begin(), printers.begin() + settings::kSlotCount}, false);
    if (!failure.empty()) {
        std::fprintf(stderr, "window_startup_bench: %s\n", failure.c_str());
        return 1;
    }
    // The window's spool folder: an empty one, so that no job waits. The window also looks for old working
    // files in the "Output" folder beside its program; without one it would stop at a message.
    const testing_support::TestInstallation installation(settings::kInstallationKey);
    const std::string besideProgram = automation::programFolder() + "\\Output";
    const bool madeBesideProgram = ::CreateDirectoryA(besideProgram.c_str(), nullptr) != FALSE;
    const bench::Series series = bench::measureInTurn(
        repetitions,
        {startSide("Tnd3UI.exe", "Tnd3UI.exe", "/m"), startSide("the bare dialog", "bare_dialog.exe", ""),
         startSide("the bare dialog with winspool.drv", "bare_dialog.exe", kSpooler),
         startSide("the bare dialog with the window's DLLs", "bare_dialog.exe", kWindowImports)});
    const std::string printerCount = std::to_string(printers.size());
    bench::printRow("4. Tnd3UI.exe /m from its start to its window found by title, 10 slots filled, " +
                        printerCount +
                        " printers in each slot's list, against a bare dialog program with the same template",
                    "ms", bench::compare(series, 0, 1), "<= 1.2");
    bench::printRow("4b. The same against the bare dialog that first loads winspool.drv", "ms",
                    bench::compare(series, 0, 2), "(what bounds 4)");
    bench::printRow("4c. The same against the bare dialog that first loads every system DLL the window "
                    "imports and it does not (" +
                        std::string(kWindowImports) + ")",
                    "ms", bench::compare(series, 0, 3), "(what bounds 4)");
    if (series.failure.empty()) {
        bench::printNote(
            "4: loading winspool.drv under Wine, with those printers installed, costs the bare dialog " +
            milliseconds(medianDifference(series.figures[2], series.figures[1])) +
            " (median of the round-by-round differences); all five DLLs " +
            milliseconds(medianDifference(series.figures[3], series.figures[1])) + ".");
    }
    if (madeBesideProgram) {
        ::RemoveDirectoryA(besideProgram.c_str());
    }
    return series.failure.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return bench::runProgram("window_startup_bench", &run, argc, argv);
}
