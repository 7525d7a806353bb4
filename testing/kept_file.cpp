// A file of the user's profile put back as it was when the holder ends.
#include "testing/kept_file.h"

#include <windows.h>

#include "testing/temp_folder.h"

namespace testing_support {

KeptFile::KeptFile(std::string path) : path_(std::move(path)) {
    if (fileExists(path_)) {
        before_ = readFile(path_);
    }
}

KeptFile::~KeptFile() {
    if (before_) {
        writeFile(path_, *before_);
    } else {
        ::DeleteFileA(path_.c_str());
    }
}

} // namespace testing_support
