// A user's set-up file, the environment the job writer gets, and reaching the user's display.
#include "drivercore/backend/user_setup.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace backend {
namespace {

// The default pattern starts with "%h", so the home folder "/home/alice" becomes the front of the
// path.
TEST(UserSetupTest, SetUpFileLiesWhereThePatternSays) {
    EXPECT_EQ(setupFilePath(kDefaultSetupPattern, "alice", "/home/alice"),
              "/home/alice/.config/tandora/printer.conf");
    // "%u" takes the user name: "bob" gives "/srv/tandora/bob.conf".
    EXPECT_EQ(setupFilePath("/srv/tandora/%u.conf", "bob", "/home/bob"), "/srv/tandora/bob.conf");
    // Only "%u" and "%h" are replaced: the "%" before "/" and the "%q" stay as written, so
    // "/x/100%/%q%u" with user "c" gives "/x/100%/%qc".
    EXPECT_EQ(setupFilePath("/x/100%/%q%u", "c", "/h"), "/x/100%/%qc");
}

struct SetupCase {
    const char* text;
    bool accepted;
};

// The accepted texts have comments, blank lines, spaces round name and value, and a Windows line
// end. The rejected ones lack WINEPREFIX, give a relative one, have a line without "=", have a
// name starting with a digit, or have an empty TANDORA_WINE.
TEST(UserSetupTest, SetUpFileNeedsAnAbsolutePrefixAndNameValueLines) {
    const SetupCase cases[] = {
        {"WINEPREFIX=/home/alice/.wine\n", true},
        {"# Tandora\n\n  WINEPREFIX = /home/alice/.wine  \r\nDISPLAY=:0\n", true},
        {"DISPLAY=:0\n", false},
        {"WINEPREFIX=relative/prefix\n", false},
        {"WINEPREFIX=/p\njust words\n", false},
        {"WINEPREFIX=/p\n1ABC=x\n", false},
        {"WINEPREFIX=/p\nTANDORA_WINE=\n", false},
    };
    // Each case checks that a set-up comes back, and that the error is set exactly when none does.
    for (const SetupCase& c : cases) {
        std::string error;
        EXPECT_EQ(parseSetup(c.text, error).has_value(), c.accepted) << c.text;
        EXPECT_EQ(error.empty(), c.accepted) << c.text;
    }
}

TEST(UserSetupTest, SetUpNamesWineTheWriterAndTheEnvironment) {
    std::string error;
    const auto setup = parseSetup("WINEPREFIX=/home/a/.wine\nTANDORA_WINE=/opt/wine/bin/wine\n"
                                  "TANDORA_JOB_WRITER=D:\\T\\TndJobWriter.exe\nTANDORA_WORK=/tmp/w\n"
                                  "DISPLAY=:1\nHOME=/home/a/sandbox\nLANG=ja_JP.UTF-8\n",
                                  error);
    // ASSERT ends the test here, so the set-up is never dereferenced when parsing failed.
    ASSERT_TRUE(setup) << error;
    EXPECT_EQ(setup->wine, "/opt/wine/bin/wine");
    EXPECT_EQ(setup->jobWriter, "D:\\T\\TndJobWriter.exe");
    EXPECT_EQ(setup->workFolder, "/tmp/w");
    EXPECT_EQ(setup->display, ":1");
    // HOME from the set-up file replaces the home folder passed in, because the file's variables
    // are set after the plain ones.
    const auto environment = wineEnvironment(*setup, "a", "/home/a");
    EXPECT_EQ(valueOf(environment, "HOME"), "/home/a/sandbox");
    EXPECT_EQ(valueOf(environment, "USER"), "a");
    EXPECT_EQ(valueOf(environment, "WINEPREFIX"), "/home/a/.wine");
    EXPECT_EQ(valueOf(environment, "LANG"), "ja_JP.UTF-8");
    EXPECT_EQ(valueOf(environment, "PATH"), "/usr/local/bin:/usr/bin:/bin");
    // TANDORA_ names only fill the set-up's fields and never enter the environment, so valueOf
    // finds none and gives empty.
    EXPECT_EQ(valueOf(environment, "TANDORA_WINE"), "");
}

// A listening Unix socket named X7, in a folder of its own, makes display 7 answer.
TEST(UserSetupTest, DisplayIsReachableOnlyWhileItsSocketAnswers) {
    // The process id keeps this folder apart from other runs of the test at the same time.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("tnd-x11-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/X7";
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // bind creates the socket file in the folder, and listen makes connections to it succeed.
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    EXPECT_TRUE(displayReachable(":7", folder));
    EXPECT_TRUE(displayReachable(":7.0", folder));
    // ":7.0" drops the screen after the dot, and "unix:7" drops "unix" to leave ":7", so all three
    // reach X7.
    EXPECT_TRUE(displayReachable("unix:7", folder));
    // There is no X8, so display 8 cannot connect.
    EXPECT_FALSE(displayReachable(":8", folder));
    EXPECT_FALSE(displayReachable(":x", folder));
    // A host before the colon is taken as reachable without looking at any socket.
    EXPECT_TRUE(displayReachable("otherhost:0", folder));
    ::close(server);
    EXPECT_FALSE(displayReachable(":7", folder)); // the socket file is left, nobody answers
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace backend
