// A fresh folder under the temporary folder, removed with everything in it when the holder ends.
#pragma once

#include <string>
#include <vector>

#include "platform/scoped.h"

namespace testing_support {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::string& path() const { return path_; }
    // path() + "\" + relative
    [[nodiscard]] std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

private:
    std::string path_;
};

// Creates every missing folder of the path.
void createFolders(const std::string& path);
// Removes a folder and everything in it (links are removed as links).
void removeTree(const std::string& path);
// Writes (replacing) a file with the given bytes.
void writeFile(const std::string& path, const std::string& bytes);
// The whole file, or empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::string& path);
[[nodiscard]] bool fileExists(const std::string& path);
// Opens a file without delete sharing, as a viewer or another program may hold it: while the handle
// is open the file can be read but neither deleted, renamed nor written.
[[nodiscard]] platform::ScopedFile holdOpen(const std::string& path);
[[nodiscard]] bool folderExists(const std::string& path);
// The names of the files and folders in a folder (not "." and ".."), sorted; empty when it is missing.
// With a pattern ("*.pdf"), only the names it matches.
[[nodiscard]] std::vector<std::string> folderEntries(const std::string& folder,
                                                     const std::string& pattern = "*");

} // namespace testing_support
