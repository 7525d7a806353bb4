// A crash of a test program reported at once with the test it happened in, instead of a debugger
// that waits: the program ends with exit code 5 and the test's name on the standard error stream.
#pragma once

namespace testing_support {

// Installs the report for the whole program; calling it again changes nothing.
void reportCrashes();

} // namespace testing_support
