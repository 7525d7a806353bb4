// One job from the PDF CUPS hands over to the started print engine, run as the user who printed it.
#pragma once

#include <string>

#include "drivercore/backend/arguments.h"
#include "drivercore/backend/status.h"

namespace backend {

struct JobContext {
    JobArguments arguments;
    std::string home;         // the user's home folder
    int input = 0;            // the job's PDF, open for reading
    std::string setupPattern; // where the user's set-up file lies (see user_setup.h)
    std::string x11Sockets = "/tmp/.X11-unix";
};

// Checks the user's set-up and session, converts the pages, and has the job writer under Wine write
// the spool files and start the engine. Every file of the job's work folder is removed on every path.
[[nodiscard]] Verdict runJob(const JobContext& context);

} // namespace backend
