// Splitting a tool's or a writer's text into lines.
#include "drivercore/backend/text_files.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

using Lines = std::vector<std::string_view>;

TEST(TextFilesTest, LinesLoseTheirLineFeedsAndWindowsCarriageReturns) {
    EXPECT_EQ(linesOf("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(linesOf("one\n"), (Lines{"one"}));
    EXPECT_EQ(linesOf("\n"), (Lines{""}));
    EXPECT_EQ(linesOf("in\rside\r\r\n"), (Lines{"in\rside\r"}));
    EXPECT_TRUE(linesOf("").empty());
}

} // namespace
} // namespace backend
