// The job that a run prints, marked as its own from its turn until the run deletes the job description file.
#include "engine/claimed_job.h"

#include <windows.h>

#include "settings/printing_job.h"

namespace engine {

bool ClaimedJob::claim() {
    if (!path_) {
        return true;
    }
    if (::GetFileAttributesA(path_->c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return false;
        }
    }
    // Without the mark (a name the system refuses) the job is printed all the same, as it always was.
    mark_ = settings::markJobPrinting(*path_);
    return true;
}

} // namespace engine
