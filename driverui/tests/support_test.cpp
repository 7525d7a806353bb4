// The support routines: the session user's SID, environment expansion and the error log.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "driverui/error_log.h"
#include "driverui/security_id.h"
#include "driverui/tests/log_folder.h"

namespace driverui_tests {
namespace {

using lumo_internal::kCallingProcess;

// The real calls, except the one step a test makes fail with a chosen error.
class FailingTokens : public lumo_internal::Win32SessionTokens {
public:
    // Each value names the one call that is made to fail; None lets every call through to the real
    // one, and SizeQuery makes its call report success instead of failure.
    enum class Step { None, SessionToken, ProcessToken, Duplicate, SizeQuery, TokenQuery, Convert };
    Step failing = Step::None;
    // The last error that fail() leaves behind; the default is ERROR_ACCESS_DENIED.
    DWORD error = ERROR_ACCESS_DENIED;

    BOOL WTSQueryUserToken(ULONG session, PHANDLE token) override {
        return failing == Step::SessionToken ? fail() : Win32SessionTokens::WTSQueryUserToken(session, token);
    }
    BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) override {
        return failing == Step::ProcessToken ? fail()
                                             : Win32SessionTokens::OpenProcessToken(process, access, token);
    }
    BOOL DuplicateTokenEx(HANDLE token, DWORD access, LPSECURITY_ATTRIBUTES attributes,
                          SECURITY_IMPERSONATION_LEVEL level, TOKEN_TYPE type, PHANDLE duplicate) override {
        return failing == Step::Duplicate
                   ? fail()
                   : Win32SessionTokens::DuplicateTokenEx(token, access, attributes, level, type, duplicate);
    }
    BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID buffer,
                             DWORD size, PDWORD needed) override {
        // The two kinds of call are told apart by the buffer: a null buffer is the size query,
        // which SizeQuery answers with TRUE and ERROR_SUCCESS, and a non-null buffer is the read
        // that TokenQuery fails.
        if (buffer == nullptr && failing == Step::SizeQuery) {
            ::SetLastError(ERROR_SUCCESS); // a size query that "succeeds" is as wrong as one that fails
            return TRUE;
        }
        if (buffer != nullptr && failing == Step::TokenQuery) {
            return fail();
        }
        return Win32SessionTokens::GetTokenInformation(token, informationClass, buffer, size, needed);
    }
    BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) override {
        return failing == Step::Convert ? fail() : Win32SessionTokens::ConvertSidToStringSidW(sid, text);
    }

private:
    // Sets the chosen error and returns FALSE, so the caller sees what a real failing call would
    // give.
    BOOL fail() const {
        ::SetLastError(error);
        return FALSE;
    }
};

TEST(SecurityId, CallingProcessFormsAgree) {
    std::wstring withSession;
    std::wstring withoutSession;
    ASSERT_TRUE(lumo_internal::getSecurityId(withSession, kCallingProcess));
    ASSERT_TRUE(lumo_internal::getSecurityId(withoutSession));
    EXPECT_EQ(withSession, withoutSession);
    // rfind from position 0 can only match at the start, so this is a prefix check on the SID
    // text.
    EXPECT_EQ(withSession.rfind(L"S-1-5-", 0), 0u) << "not a user SID's string form";
}

TEST(SecurityId, EachFailedStepIsLoggedAndLeavesItsError) {
    using Step = FailingTokens::Step;
    struct Case {
        Step step;
        DWORD session;
        DWORD expectedError;
        const char* message;
    };
    // Only the session case uses a session number (7) and ERROR_NO_TOKEN. The SizeQuery case
    // expects ERROR_SUCCESS because its override sets that error itself.
    const Case cases[] = {
        {Step::SessionToken, 7, ERROR_NO_TOKEN,
         "lumo_internal::getSecurityId(): failed to WTSQueryUserToken()."},
        {Step::ProcessToken, kCallingProcess, ERROR_ACCESS_DENIED,
         "lumo_internal::getSecurityId(): failed to OpenProcessToken()."},
        {Step::Duplicate, kCallingProcess, ERROR_ACCESS_DENIED,
         "lumo_internal::getSecurityId(): failed to DuplicateTokenEx()."},
        {Step::SizeQuery, kCallingProcess, ERROR_SUCCESS,
         "lumo_internal::getSecurityId(): failed to GetTokenInformation()."},
        {Step::TokenQuery, kCallingProcess, ERROR_ACCESS_DENIED,
         "lumo_internal::getSecurityId(): failed to GetTokenInformation()."},
        {Step::Convert, kCallingProcess, ERROR_ACCESS_DENIED,
         "lumo_internal::getSecurityId(): failed to ConvertSidToStringSid()."},
    };
    for (const Case& c : cases) {
        // A fresh log folder for each case, so each log holds only that case's record.
        const LogFolder folder(LogFolder::State::Present);
        FailingTokens tokens;
        tokens.failing = c.step;
        // Every case but the session one fails with ERROR_ACCESS_DENIED. SizeQuery never reads
        // this field.
        tokens.error = c.expectedError == ERROR_NO_TOKEN ? ERROR_NO_TOKEN : ERROR_ACCESS_DENIED;
        std::wstring sid = L"unchanged";
        EXPECT_FALSE(lumo_internal::getSecurityId(tokens, sid, c.session)) << c.message;
        EXPECT_EQ(::GetLastError(), c.expectedError) << c.message;
        // A failing call must leave the output string as it found it.
        EXPECT_EQ(sid, L"unchanged") << c.message;
        const std::string log = folder.logText();
        // The message and errcode lines are joined by CRLF, and the code is printed as a signed
        // int. ERROR_NO_TOKEN appears as "errcode: 1008".
        EXPECT_NE(log.find(std::string("message: ") + c.message +
                           "\r\nerrcode: " + std::to_string(int(c.expectedError)) + "\r\n"),
                  std::string::npos)
            << log;
    }
}

TEST(ErrorLog, TwoFailuresGiveTwoRecordsInEnglish) {
    const LogFolder folder(LogFolder::State::Present);
    FailingTokens tokens;
    tokens.failing = FailingTokens::Step::SessionToken;
    tokens.error = ERROR_NO_TOKEN;
    std::wstring sid;
    EXPECT_FALSE(lumo_internal::getSecurityId(tokens, sid, 3));
    // DWORD(-5) must appear as "errcode: -5", which shows the code is written as a signed number.
    lumo_internal::logError("pages.cpp", 211, "second failure", DWORD(-5));

    // One record: CRLF, then file, line and an English weekday, month and time. Its capture groups
    // are file (1), line (2), weekday (3) and month (4), so in the second record file and line are
    // groups 5 and 6.
    const std::string record =
        "\r\nERROR: file: ([^;\r\n]+); line: ([0-9]+); "
        "time: (Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4};\r\n";
    // regex_match must cover the whole log: exactly these two records in this order, each followed
    // by a blank line.
    const std::regex expected(
        record +
        "message: lumo_internal::getSecurityId\\(\\): failed to WTSQueryUserToken\\(\\)\\.\r\n"
        "errcode: 1008\r\n\r\n" +
        record + "message: second failure\r\nerrcode: -5\r\n\r\n");
    const std::string log = folder.logText();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(log, match, expected)) << log;
    // Only the bare file name is written, with no folder.
    EXPECT_EQ(match[1].str(), "security_id.cpp") << "the file field names the source file only";
    EXPECT_EQ(match[5].str(), "pages.cpp");
    EXPECT_EQ(match[6].str(), "211");
}

// With no log folder, the failure must still keep the caller's last error, write no log file and
// leave c:\tmp uncreated.
TEST(ErrorLog, MissingFolderLeavesNoFileAndTheCallersError) {
    const LogFolder folder(LogFolder::State::Missing);
    FailingTokens tokens;
    tokens.failing = FailingTokens::Step::Duplicate;
    tokens.error = ERROR_BAD_IMPERSONATION_LEVEL;
    std::wstring sid;
    EXPECT_FALSE(lumo_internal::getSecurityId(tokens, sid, kCallingProcess));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_BAD_IMPERSONATION_LEVEL));
    EXPECT_FALSE(folder.logExists());
    EXPECT_EQ(::GetFileAttributesA("c:\\tmp"), INVALID_FILE_ATTRIBUTES) << "the folder is never created";
}

// References are expanded with the calling process's own environment.
TEST(ExpandEnvironment, CallingProcessExpandsReferences) {
    wchar_t systemRoot[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH), 0u);
    EXPECT_EQ(lumo_internal::expandEnvironment(L"%SystemRoot%\\notepad.exe", kCallingProcess),
              std::wstring(systemRoot) + L"\\notepad.exe");
    EXPECT_EQ(lumo_internal::expandEnvironment(L"C:\\plain\\path.exe", kCallingProcess),
              L"C:\\plain\\path.exe");
    EXPECT_EQ(lumo_internal::expandEnvironment(L"", kCallingProcess), L"");
    // An expansion that does not fit is a failure, not a cut path.
    EXPECT_EQ(lumo_internal::expandEnvironment(std::wstring(3000, L'x'), kCallingProcess), L"");
}

// Session 5 fails at two different steps. Each time expandEnvironment returns empty text and,
// unlike getSecurityId, writes no log record.
TEST(ExpandEnvironment, SessionWithoutUserGivesEmptyTextAndNoRecord) {
    const LogFolder folder(LogFolder::State::Present);
    FailingTokens tokens;
    tokens.failing = FailingTokens::Step::SessionToken;
    tokens.error = ERROR_NO_TOKEN;
    EXPECT_EQ(lumo_internal::expandEnvironment(tokens, L"%SystemRoot%\\x", 5), L"");
    tokens.failing = FailingTokens::Step::Duplicate;
    EXPECT_EQ(lumo_internal::expandEnvironment(tokens, L"%SystemRoot%\\x", 5), L"");
    EXPECT_FALSE(folder.logExists());
}

} // namespace
} // namespace driverui_tests
