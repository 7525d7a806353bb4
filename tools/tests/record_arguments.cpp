// A stand-in for the print engine in the submitter's tests: writes the arguments it was started with,
// one per line in UTF-8, into the file named by TND_ARGUMENTS_FILE, and ends.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/text.h"

int main() {
    wchar_t target[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"TND_ARGUMENTS_FILE", target, MAX_PATH) == 0) {
        return 1;
    }
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::string lines;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        lines += platform::narrow(arguments[i], CP_UTF8) + "\n";
    }
    ::LocalFree(arguments);
    // Written beside the target and renamed, so that the test never reads half a file.
    const std::wstring part = std::wstring(target) + L".part";
    FILE* file = _wfopen(part.c_str(), L"wb");
    if (file == nullptr) {
        return 1;
    }
    std::fwrite(lines.data(), 1, lines.size(), file);
    std::fclose(file);
    return ::MoveFileExW(part.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
