// The job that a run prints, marked as its own from its turn until the run deletes the job description file.
#pragma once

#include <optional>
#include <string>

#include "platform/scoped.h"

namespace engine {

// The settings window, discarding the waiting jobs when it closes, leaves a job alone whose run has
// marked it (settings/printing_job.h). A job description file that is gone when the run's turn comes
// was discarded while the run waited.
class ClaimedJob {
public:
    // `jobFile`: the command line's job description file; nothing when the command line gave none.
    explicit ClaimedJob(std::optional<std::string> jobFile) : path_(std::move(jobFile)) {}

    // Marks the job as this run's; false only when its file no longer exists.
    [[nodiscard]] bool claim();
    // Gives the mark up, once the run has deleted the file.
    void release() { mark_.reset(); }

    [[nodiscard]] const std::optional<std::string>& path() const { return path_; }

private:
    std::optional<std::string> path_;
    platform::ScopedHandle mark_;
};

} // namespace engine
