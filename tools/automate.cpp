// tnd-automate.exe: the automation helper from a script (the demo, a developer at a shell). Exit
// code 0 when the action succeeded, 1 when the window, box or control was not there, 2 on bad use.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"
#include "testing/automation.h"

namespace {

// Printed to stderr for any bad use, together with exit code 2.
constexpr char kUsage[] = "usage: tnd-automate windows | boxes\n"
                          "       tnd-automate wait-window CAPTION [MILLISECONDS]\n"
                          "       tnd-automate answer-box BUTTON_ID [MILLISECONDS]\n"
                          "       tnd-automate wait-end PROGRAM.exe [MILLISECONDS]\n"
                          "       tnd-automate click|command|close CAPTION [ID]\n"
                          "       tnd-automate check CAPTION ID 0|1\n"
                          "       tnd-automate select|set-text CAPTION ID TEXT\n";

// The text is narrowed to UTF-8 and written as bytes, so captions outside the console code page
// reach a script unchanged.
void printLine(const std::wstring& text) {
    const std::string bytes = platform::narrow(text, CP_UTF8) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// wcstoul gives 0 for text that is no number, so "soon" means no wait; an absent argument means
// kDefaultWait.
automation::Milliseconds limitArgument(const std::vector<std::wstring>& arguments, size_t index) {
    return arguments.size() > index
               ? automation::Milliseconds(std::wcstoul(arguments[index].c_str(), nullptr, 10))
               : automation::kDefaultWait;
}

// Lists each visible top-level window as process, class and quoted caption; exits 0 even when none
// is listed.
int listWindows() {
    for (HWND window : automation::topLevelWindows()) {
        if (::IsWindowVisible(window)) {
            printLine(std::to_wstring(automation::windowProcess(window)) + L" " +
                      automation::windowClass(window) + L" \"" + automation::windowText(window) + L"\"");
        }
    }
    return 0;
}

int listBoxes() {
    for (const auto& box : automation::messageBoxes()) {
        printLine(platform::widen(automation::describe(box), CP_UTF8));
    }
    return 0;
}

// The box is printed before it is answered; std::stoi throws on a button id that is no number, and
// main turns that into usage and code 2.
int answerBox(const std::vector<std::wstring>& arguments) {
    const auto box = automation::waitForMessageBox(0, limitArgument(arguments, 2));
    if (!box) {
        return 1;
    }
    printLine(platform::widen(automation::describe(*box), CP_UTF8));
    return automation::answerMessageBox(*box, std::stoi(arguments[1])) ? 0 : 1;
}

// Waits until no process of the program runs any more. A message box of one of them means that
// something went wrong: it is printed, dismissed as a user would, and the exit code becomes 1.
int waitForEnd(const std::vector<std::wstring>& arguments) {
    // Stays true across polls, so one box seen in any poll makes the exit code 1.
    bool boxSeen = false;
    const bool ended = automation::waitUntil(
        [&] {
            // Each poll lists the processes again and answers every box they show, whether or not
            // the answer succeeds.
            const auto processes = automation::processesNamed(arguments[1]);
            for (const DWORD process : processes) {
                for (const auto& box : automation::messageBoxes(process)) {
                    printLine(L"message box: " + platform::widen(automation::describe(box), CP_UTF8));
                    (void)automation::answerMessageBox(box, automation::dismissingButton(box));
                    boxSeen = true;
                }
            }
            return processes.empty();
        },
        limitArgument(arguments, 2));
    if (!ended) {
        printLine(arguments[1] + L" still runs");
    }
    // A timeout also gives 1, after the line saying the program still runs.
    return ended && !boxSeen ? 0 : 1;
}

// The actions on one control (or window) of the window with the caption in arguments[1].
int onWindow(const std::wstring& action, const std::vector<std::wstring>& arguments) {
    // Only wait-window reads arguments[2] as the time limit; the other actions read it as the
    // control id and wait kDefaultWait.
    HWND window = automation::waitForWindow(
        {arguments[1]}, action == L"wait-window" ? limitArgument(arguments, 2) : automation::kDefaultWait);
    if (window == nullptr) {
        return 1;
    }
    if (action == L"wait-window") {
        return 0;
    }
    if (action == L"close") {
        return automation::postClose(window) ? 0 : 1;
    }
    // Code 2 sends run on to print the usage.
    if (arguments.size() < 3) {
        return 2;
    }
    const int id = std::stoi(arguments[2]);
    if (action == L"click") {
        return automation::postClick(window, id) ? 0 : 1;
    }
    if (action == L"command") {
        return automation::postCommand(window, id) ? 0 : 1;
    }
    if (arguments.size() < 4) {
        return 2;
    }
    if (action == L"check") {
        // Any text other than "1" clears the check.
        return automation::setChecked(window, id, arguments[3] == L"1") ? 0 : 1;
    }
    if (action == L"select") {
        return automation::selectComboItem(window, id, arguments[3]) ? 0 : 1;
    }
    if (action == L"set-text") {
        return automation::setEditText(window, id, arguments[3]) ? 0 : 1;
    }
    return 2;
}

int run(const std::vector<std::wstring>& arguments) {
    const std::wstring action = arguments.empty() ? L"" : arguments[0];
    if (action == L"windows") {
        return listWindows();
    }
    if (action == L"boxes") {
        return listBoxes();
    }
    if (action == L"answer-box" && arguments.size() >= 2) {
        return answerBox(arguments);
    }
    if (action == L"wait-end" && arguments.size() >= 2) {
        return waitForEnd(arguments);
    }
    // The window is sought before the action is checked, so an unknown action whose caption
    // matches no window ends with 1 rather than the usage.
    if (arguments.size() >= 2) {
        const int result = onWindow(action, arguments);
        if (result != 2) {
            return result;
        }
    }
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main() {
    try {
        int count = 0;
        // Wide arguments keep captions and program names that the code page cannot spell.
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        if (argv == nullptr) {
            return 2;
        }
        // argv[0], the program itself, is skipped; the strings are copied before LocalFree
        // releases the array.
        const std::vector<std::wstring> arguments(argv + 1, argv + count);
        ::LocalFree(argv);
        return run(arguments);
    } catch (const std::exception&) {
        // A number that is not one (std::stoi).
        std::fputs(kUsage, stderr);
        return 2;
    }
}
