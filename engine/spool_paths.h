// Where a job's files lie: the folder of a file, and whether a page file lies beside the job
// description file, where the virtual printer puts it.
#pragma once

#include <string>

namespace engine {

// Everything before the last backslash or slash; "." for a bare name.
[[nodiscard]] std::string folderOf(const std::string& path);

// Whether the file lies directly in the folder of the job description file, after both paths were made
// full ("..", "." and relative parts resolved), without regard to case.
[[nodiscard]] bool besideJobFile(const std::string& file, const std::string& jobFile);

} // namespace engine
