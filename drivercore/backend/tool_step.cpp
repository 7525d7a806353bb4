// Running a step's tool and putting its failure into words.
#include "drivercore/backend/tool_step.h"

#include "drivercore/backend/text_files.h"

namespace backend {

namespace {

// CUPS filters write their "DEBUG:" lines among what they have to say.
std::string withoutDebugLines(const std::string& text) {
    // Each line is kept or dropped whole, with its line feed, so what remains still splits into
    // the same lines.
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        // compare takes at most six bytes from start, so a shorter last line just differs and is
        // kept.
        if (text.compare(start, 6, "DEBUG:") != 0) {
            kept.append(text, start, end - start);
        }
        start = end;
    }
    return kept;
}

} // namespace

StepOutcome runStep(const Command& command, const std::string& what) {
    const Outcome outcome = run(command);
    // A default StepOutcome is Done with an empty error.
    if (outcome.succeeded()) {
        return {};
    }
    StepOutcome step;
    switch (outcome.kind) {
    case Outcome::Kind::Cancelled:
        step.kind = StepOutcome::Kind::Cancelled;
        break;
    case Outcome::Kind::NotStarted:
        step.kind = StepOutcome::Kind::Missing;
        break;
    // Every other way of ending, such as a non-zero exit, counts as Failed.
    default:
        step.kind = StepOutcome::Kind::Failed;
        break;
    }
    // With what = "qpdf", the message starts "qpdf failed: " and goes on with describe's words for
    // how the run ended.
    step.error = withWhatItSaid(what + " failed: " + describe(outcome, command), command.errorFile);
    return step;
}

std::string withWhatItSaid(std::string message, const std::string& errorFile) {
    // An error file that is missing or empty reads as empty, so the message comes back unchanged.
    const std::string said = firstLine(withoutDebugLines(readFile(errorFile)));
    if (!said.empty()) {
        message += " (" + said + ")";
    }
    return message;
}

} // namespace backend
