// A crash of a test program reported at once with the test it happened in.
#include "testing/crash_report.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace testing_support {

namespace {

LONG WINAPI reportAndEnd(EXCEPTION_POINTERS* exception) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "FAILED: crashed with exception 0x%08lx at %p in %s.%s\n",
                 exception->ExceptionRecord->ExceptionCode, exception->ExceptionRecord->ExceptionAddress,
                 test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?");
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 5);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void reportCrashes() {
    ::SetUnhandledExceptionFilter(&reportAndEnd);
}

} // namespace testing_support
