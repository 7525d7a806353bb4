// Reaching the Linux side from a Windows test under Wine: path conversion and running Unix programs.
#include "testing/unix_command.h"

#include <windows.h>

#include <array>
#include <cstdlib>
#include <regex>
#include <thread>

#include "platform/scoped.h"
#include "testing/temp_folder.h"

namespace testing_support {

// A Z: path maps straight to the Unix root with its backslashes turned into slashes:
// "Z:\tmp\a.pdf" gives "/tmp/a.pdf".
std::string unixPath(const std::string& windowsPath) {
    if (windowsPath.size() >= 2 && (windowsPath[0] == 'Z' || windowsPath[0] == 'z') &&
        windowsPath[1] == ':') {
        std::string result = windowsPath.substr(2);
        for (char& c : result) {
            if (c == '\\') {
                c = '/';
            }
        }
        return result;
    }
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Other paths go to Wine's wine_get_unix_file_name, looked up at run time; without it, as
    // outside Wine, or when it returns null, the path comes back unchanged.
    const auto convert = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return windowsPath;
    }
    const std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* name = convert(wide.c_str());
    if (name == nullptr) {
        return windowsPath;
    }
    // The returned name is copied, then released with HeapFree on the process heap.
    std::string result(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

std::string windowsPath(const std::string& unixPath) {
    // The reverse of the Z: mapping: "/tmp/a.pdf" gives "Z:\tmp\a.pdf".
    std::string result = "Z:" + unixPath;
    for (char& c : result) {
        if (c == '/') {
            c = '\\';
        }
    }
    return result;
}

// Single quotes keep every character literal for sh; a quote inside is closed, escaped and
// reopened, so it's becomes 'it'\''s'.
std::string shellQuote(const std::string& word) {
    std::string result = "'";
    for (const char c : word) {
        if (c == '\'') {
            result += "'\\''";
        } else {
            result += c;
        }
    }
    return result + "'";
}

int runUnix(const std::string& command, std::string* output, std::chrono::milliseconds limit) {
    TempFolder folder;
    const std::string outputFile = folder / "output.txt";
    // The command goes through a script file, so that no Windows command-line quoting applies. Wine
    // gives no waitable handle for a Unix process, so the script leaves its exit code in a file.
    const std::string script = folder / "command.sh";
    const std::string status = folder / "status.txt";
    // The exit code goes to a .part file that is then renamed, so the status file appears only
    // with its whole content and the poll below never reads it half written.
    writeFile(script, "(" + command + ") >" + shellQuote(unixPath(outputFile)) +
                          " 2>&1 </dev/null\necho $? >" + shellQuote(unixPath(status) + ".part") + "\nmv " +
                          shellQuote(unixPath(status) + ".part") + " " + shellQuote(unixPath(status)) + "\n");
    std::string commandLine = "/bin/sh " + unixPath(script);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return -1;
    }
    platform::ScopedHandle processHandle(process.hProcess);
    platform::ScopedHandle threadHandle(process.hThread);
    const auto end = std::chrono::steady_clock::now() + limit;
    // Polls every 20 ms; past the limit -1 comes back without waiting for the process, as it does
    // when the process cannot be started.
    while (!fileExists(status)) {
        if (std::chrono::steady_clock::now() > end) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (output != nullptr) {
        *output = readFile(outputFile);
    }
    // Output and status are read here, before the temporary folder is removed on return.
    return std::atoi(readFile(status).c_str());
}

std::string buildTree() {
    std::array<char, 1024> buffer{};
    const DWORD length = ::GetEnvironmentVariableA("TND_BUILD_DIR", buffer.data(), DWORD(buffer.size()));
    // 0 means the variable is unset; a result of 1024 or more is the size a longer value would
    // need, and both give an empty string.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    return windowsPath(buffer.data());
}

std::set<std::string> pdfFiles(const std::string& folder) {
    std::set<std::string> result;
    for (const std::string& name : folderEntries(folder, "*.pdf")) {
        result.insert(folder + "\\" + name);
    }
    return result;
}

std::optional<std::string> waitForNewPdf(const std::string& folder, const std::set<std::string>& known,
                                         std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Files known before are skipped; the first new file judged complete is returned, and nothing
    // when the limit passes.
    while (std::chrono::steady_clock::now() < end) {
        for (const auto& file : pdfFiles(folder)) {
            if (known.count(file) != 0) {
                continue;
            }
            // cups-pdf writes the file in steps: wait until its size holds still.
            const std::string first = readFile(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::string second = readFile(file);
            // Complete means non-empty, the same size in two reads 300 ms apart, and containing
            // the PDF end marker %%EOF.
            if (!second.empty() && first.size() == second.size() &&
                second.find("%%EOF") != std::string::npos) {
                return file;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

std::string pdfText(const std::string& pdfWindowsPath) {
    std::string text;
    // The trailing - sends the text to standard output, which runUnix captures; any failure gives
    // an empty string.
    if (runUnix("pdftotext -layout " + shellQuote(unixPath(pdfWindowsPath)) + " -", &text) != 0) {
        return {};
    }
    return text;
}

std::string pdfInfo(const std::string& pdfWindowsPath, const std::string& options) {
    std::string output;
    const int code = runUnix("pdfinfo " + options + " " + shellQuote(unixPath(pdfWindowsPath)), &output);
    // A failure keeps the output but puts "exit <code>: " in front, so a test's message shows why.
    return code == 0 ? output : "exit " + std::to_string(code) + ": " + output;
}

std::string infoField(const std::string& info, const std::string& field) {
    const size_t start = info.find(field + ":");
    if (start == std::string::npos) {
        return "(no " + field + " in: " + info + ")";
    }
    // The value starts after the colon and its spaces and ends at the line's end: "Pages:     3\n"
    // gives "3".
    const size_t value = info.find_first_not_of(' ', start + field.size() + 1);
    return info.substr(value, info.find('\n', value) - value);
}

int pdfPageCount(const std::string& pdfWindowsPath) {
    std::string info;
    if (runUnix("pdfinfo " + shellQuote(unixPath(pdfWindowsPath)), &info) != 0) {
        return 0;
    }
    const size_t label = info.find("Pages:");
    // 6 is the length of "Pages:"; atoi skips the spaces after it and reads the number.
    return label == std::string::npos ? 0 : std::atoi(info.c_str() + label + 6);
}

std::vector<PdfWord> pdfWords(const std::string& pdfWindowsPath, int page) {
    std::string html;
    const std::string number = std::to_string(page);
    // -f and -l with the same number limit the output to that one page.
    if (runUnix("pdftotext -bbox -f " + number + " -l " + number + " " +
                    shellQuote(unixPath(pdfWindowsPath)) + " -",
                &html) != 0) {
        return {};
    }
    // <word xMin="56.7" yMin="60.2" xMax="190.1" yMax="76.9">TEXT</word>
    const std::regex wordPattern(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    // Groups 1 to 4 are the coordinates and 5 the text; they are passed as text, then xMin, yMin,
    // xMax, yMax.
    for (std::sregex_iterator it(html.begin(), html.end(), wordPattern), end; it != end; ++it) {
        const std::smatch& match = *it;
        words.push_back({match[5].str(), std::stod(match[1].str()), std::stod(match[2].str()),
                         std::stod(match[3].str()), std::stod(match[4].str())});
    }
    return words;
}

int cupsQueue(const std::string& action, const std::string& name, std::string* output) {
    // TND_SOURCE_DIR is a string literal joined to the script's path at compile time; the build
    // tree, the action and the name are each quoted.
    return runUnix("sh " + shellQuote(TND_SOURCE_DIR "/scripts/cups.sh") + " " +
                       shellQuote(unixPath(buildTree())) + " " + shellQuote(action) + " " + shellQuote(name),
                   output);
}

int addCupsQueue(const std::string& name, const std::string& paper, int marginPoints, std::string* output) {
    return runUnix("sh " + shellQuote(TND_SOURCE_DIR "/scripts/cups.sh") + " " +
                       shellQuote(unixPath(buildTree())) + " add-queue " + shellQuote(name) + " " +
                       shellQuote(paper) + " " + std::to_string(marginPoints),
                   output);
}

// The build tree's cups\out folder, with one subfolder per printer name.
std::string cupsOutputFolder(const std::string& printer) {
    return buildTree() + "\\cups\\out\\" + printer;
}

} // namespace testing_support
