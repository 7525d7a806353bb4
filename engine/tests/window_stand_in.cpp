// A stand-in for the settings window in the engine's real-process tests: each start appends one line
// to window-starts.txt in its current directory: its command line, its current directory and the job
// description files waiting in the Output folder there, separated by "|", and ends at once.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

int main() {
    std::array<char, MAX_PATH> directory{};
    ::GetCurrentDirectoryA(DWORD(directory.size()), directory.data());
    std::vector<std::string> jobs;
    WIN32_FIND_DATAA entry{};
    const HANDLE find = ::FindFirstFileA("Output\\*.ini", &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            jobs.push_back(entry.cFileName);
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    std::sort(jobs.begin(), jobs.end());
    std::string line = std::string(::GetCommandLineA()) + "|" + directory.data() + "|";
    for (size_t i = 0; i < jobs.size(); ++i) {
        line += (i == 0 ? "" : ",") + jobs[i];
    }
    line += "\n";
    FILE* file = std::fopen("window-starts.txt", "ab");
    if (file == nullptr) {
        return 1;
    }
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
    return 0;
}
