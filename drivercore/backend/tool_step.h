// One tool run of a job's step (laying out sheets, making the delivered PDF) and how it ended, in words
// for the job's state message.
#pragma once

#include <string>

#include "drivercore/backend/process.h"

namespace backend {

struct StepOutcome {
    enum class Kind { Done, Failed, Cancelled, Missing } kind = Kind::Done;
    std::string error; // "qpdf failed: exit code 2 (what it said)"; empty when done
    [[nodiscard]] bool done() const { return kind == Kind::Done; }
};

// Runs the command; `what` names the tool in the error. A tool that cannot be started is Missing
// (the machine lacks it), one the job's cancel stopped is Cancelled.
[[nodiscard]] StepOutcome runStep(const Command& command, const std::string& what);

// The message with the first line the tool wrote into its error file added in brackets ("DEBUG:"
// lines passed over); the message alone when the tool said nothing.
[[nodiscard]] std::string withWhatItSaid(std::string message, const std::string& errorFile);

} // namespace backend
