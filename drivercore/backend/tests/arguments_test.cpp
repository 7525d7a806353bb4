// The backend's command line and the job title it passes on.
#include "drivercore/backend/arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace backend {
namespace {

// The command line, whether it must be accepted, and, when accepted, the copies and file it must
// give.
struct ArgumentCase {
    std::vector<const char*> argv;
    bool accepted;
    int copies;
    const char* file;
};

TEST(ArgumentsTest, TakesJobsOfCupsAndRefusesTheRest) {
    // Copies from 1 to 9999 are accepted, while 0, 10000, "2x" and an empty count are refused. A
    // job id that is not a number, an empty user and five arguments without options are refused
    // too. Six arguments give an empty file, and seven give the seventh.
    const ArgumentCase cases[] = {
        {{"tandora", "12", "alice", "Report", "1", ""}, true, 1, ""},
        {{"tandora", "12", "alice", "Report", "3", "media=A4", "/var/spool/cups/d00012-001"},
         true,
         3,
         "/var/spool/cups/d00012-001"},
        {{"tandora", "12", "alice", "Report", "9999", ""}, true, 9999, ""},
        {{"tandora", "12", "alice", "Report", "0", ""}, false, 0, ""},
        {{"tandora", "12", "alice", "Report", "10000", ""}, false, 0, ""},
        {{"tandora", "12", "alice", "Report", "2x", ""}, false, 0, ""},
        {{"tandora", "12", "alice", "Report", "", ""}, false, 0, ""},
        {{"tandora", "1a", "alice", "Report", "1", ""}, false, 0, ""},
        {{"tandora", "12", "", "Report", "1", ""}, false, 0, ""},
        {{"tandora", "12", "alice", "Report", "1"}, false, 0, ""},
    };
    for (const ArgumentCase& c : cases) {
        std::string error;
        const auto parsed = parseArguments(static_cast<int>(c.argv.size()), c.argv.data(), error);
        // Every case has at least five entries, so argv[4] (the copies) can be shown in the
        // failure message.
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.argv.size() << " arguments, copies " << c.argv[4];
        if (parsed) {
            EXPECT_EQ(parsed->copies, c.copies);
            EXPECT_EQ(parsed->file, c.file);
        } else {
            // A refused command line must always come with a reason.
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ArgumentsTest, TitleIsOneLineOfWholeCharacters) {
    // Tab, carriage return and line feed each become one blank, so "\r\n" gives two blanks.
    EXPECT_EQ(cleanTitle("Budget\t2027\r\nfinal"), "Budget 2027  final");
    // Each byte that is not part of a valid UTF-8 character becomes '?', while the valid two-byte
    // character stays whole.
    EXPECT_EQ(cleanTitle("caf\xC3\xA9 \xFF\xFE end"), "caf\xC3\xA9 ?? end");
    EXPECT_EQ(cleanTitle("\xE6\x97\xA5\xE6\x9C\xAC"), "\xE6\x97\xA5\xE6\x9C\xAC"); // 日本
    // A three-byte character that would pass the limit is left out whole.
    const std::string longTitle = std::string(kMaximumTitleBytes - 1, 'a') + "\xE6\x97\xA5";
    EXPECT_EQ(cleanTitle(longTitle), std::string(kMaximumTitleBytes - 1, 'a'));
    // A title of plain ASCII is cut to exactly the limit.
    EXPECT_EQ(cleanTitle(std::string(400, 'b')).size(), kMaximumTitleBytes);
}

} // namespace
} // namespace backend
