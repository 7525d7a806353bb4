// Tnd3UI.exe as a real process: one instance per logon, and no window without "/m" or a waiting job.
#include <gtest/gtest.h>

#include "platform/text.h"

#include "window/tests/process_fixture.h"

namespace window_tests {
namespace {

using namespace std::chrono_literals;

TEST_F(WindowProcessTest, ASecondInstanceEndsAtOnceAndLeavesTheFirstAlone) {
    const auto first = start(L"/m");
    HWND window = waitForWindow(30s);
    ASSERT_NE(window, nullptr);

    const auto second = start(L"/m");
    EXPECT_EQ(exitCodeWithin(second, 20s), std::optional<DWORD>(0));
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(windowsWithTitle(), 1);

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitCodeWithin(first, 30s), std::optional<DWORD>(0));
}

TEST_F(WindowProcessTest, WithoutExactlySlashMAndWithoutAWaitingJobTheProgramEnds) {
    for (const std::wstring arguments : {L"", L"/M", L"/mx"}) {
        const auto process = start(arguments);
        EXPECT_EQ(exitCodeWithin(process, 30s), std::optional<DWORD>(0)) << platform::narrow(arguments);
        EXPECT_EQ(windowsWithTitle(), 0);
    }
}

} // namespace
} // namespace window_tests
