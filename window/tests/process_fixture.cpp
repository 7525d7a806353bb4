// The settings window as a real process in a simulated installation.
#include "window/tests/process_fixture.h"

#include <shlobj.h>

#include <array>
#include <thread>

#include "platform/text.h"
#include "settings/settings_keys.h"
#include "testing/unix_command.h"

namespace window_tests {

namespace {

std::optional<std::string> readInstallation() {
    std::array<char, 1024> value{};
    DWORD size = DWORD(value.size() - 1);
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, settings::kInstallationKey, settings::kInstallationValue,
                       RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, value.data(),
                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(value.data());
}

void writeInstallation(const std::string& folder) {
    platform::ScopedRegKey key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, settings::kInstallationKey, 0, nullptr, 0,
                          KEY_WRITE | KEY_WOW64_64KEY, nullptr, key.receive(), nullptr) == ERROR_SUCCESS) {
        ::RegSetValueExA(key.get(), settings::kInstallationValue, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(folder.c_str()), DWORD(folder.size() + 1));
    }
}

BOOL CALLBACK countTitled(HWND window, LPARAM count) {
    std::array<wchar_t, 64> title{};
    ::GetWindowTextW(window, title.data(), int(title.size()));
    if (std::wstring(title.data()) == kEnglishTitle) {
        ++*reinterpret_cast<int*>(count);
    }
    return TRUE;
}

} // namespace

WindowProcessTest::WindowProcessTest() {
    testing_support::createFolders(spoolFolder());
    ::CopyFileA((testing_support::buildTree() + "\\bin\\Tnd3UI.exe").c_str(),
                (installFolder() + "\\Tnd3UI.exe").c_str(), FALSE);
    savedInstallation_ = readInstallation();
    writeInstallation(installFolder());
    std::array<char, MAX_PATH> appData{};
    ::SHGetSpecialFolderPathA(nullptr, appData.data(), CSIDL_APPDATA, FALSE);
    settingsFolder_ = std::string(appData.data()) + "\\Tandora";
    setAsideFolder_ = settingsFolder_ + ".set-aside-" + std::to_string(::GetCurrentProcessId());
    ::MoveFileA(settingsFolder_.c_str(), setAsideFolder_.c_str());
}

WindowProcessTest::~WindowProcessTest() {
    testing_support::removeTree(settingsFolder_);
    ::MoveFileA(setAsideFolder_.c_str(), settingsFolder_.c_str());
    if (savedInstallation_) {
        writeInstallation(*savedInstallation_);
    } else {
        ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, settings::kInstallationKey, settings::kInstallationValue);
    }
}

platform::ScopedHandle WindowProcessTest::start(const std::wstring& arguments) {
    const std::wstring program = platform::widen(installFolder() + "\\Tnd3UI.exe");
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          platform::widen(installFolder()).c_str(), &startup, &process)) {
        ADD_FAILURE() << "Tnd3UI.exe did not start: " << ::GetLastError();
        return platform::ScopedHandle();
    }
    ::CloseHandle(process.hThread);
    return platform::ScopedHandle(process.hProcess);
}

std::optional<DWORD> WindowProcessTest::exitCodeWithin(const platform::ScopedHandle& process,
                                                       std::chrono::milliseconds limit) {
    if (!process) {
        return std::nullopt;
    }
    if (::WaitForSingleObject(process.get(), DWORD(limit.count())) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 99);
        ::WaitForSingleObject(process.get(), 5000);
        return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return code;
}

HWND WindowProcessTest::waitForWindow(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        HWND window = ::FindWindowW(nullptr, kEnglishTitle);
        if (window != nullptr && ::IsWindowVisible(window)) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

int WindowProcessTest::windowsWithTitle() {
    int count = 0;
    ::EnumWindows(&countTitled, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace window_tests
