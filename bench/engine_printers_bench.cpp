// engine_printers_bench.exe: Tandora.exe on a job of EMF pages for the three private CUPS printers,
// less the 500 ms the engine waits before it deletes the job description file, against a bare program
// that plays the same pages on the same printers with the same calls; and against the user's way
// without Tandora, the document printed once per printer in a row by the submitter's renderer.
// Usage: [--pages N] [--repetitions N] [--folder WINDOWS_PATH for the job's files].
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/measure.h"
#include "bench/printer_bench.h"

namespace {

// The engine waits this long before deleting the job description file, by design.
constexpr double kEngineWait = 500;

int run(int argc, char** argv) {
    if (const std::string folder = bench::stringOption(argc, argv, "--folder"); !folder.empty()) {
        ::SetEnvironmentVariableA("TMP", folder.c_str());
    }
    const int pages = bench::intOption(argc, argv, "--pages", 50);
    const int repetitions = bench::intOption(argc, argv, "--repetitions", 9);
    bench::PrinterBench printers(pages);
    if (!printers.failure().empty()) {
        std::fprintf(stderr, "engine_printers_bench: %s\n", printers.failure().c_str());
        return 1;
    }
    const bench::Series series = bench::measureInTurn(
        repetitions, {{"Tandora.exe", [&] { return printers.stageEngineJob(pages); },
                       [&] {
                           const bench::ChildRun run = printers.runEngine();
                           return printers.checked(run, run.milliseconds, pages, "Tandora.exe");
                       }},
                      {"the bare player", [] { return true; },
                       [&] {
                           const bench::ChildRun run = printers.runBarePlayer(pages);
                           return printers.checked(run, run.milliseconds, pages, "bare_player.exe");
                       }},
                      {"the renderer", [] { return true; },
                       [&] {
                           const bench::ChildRun run = printers.runRenderer(pages);
                           return printers.checked(run, run.milliseconds, pages, "render_print.exe");
                       }}});
    const std::string job = std::to_string(pages) + " EMF pages x 3 CUPS printers";
    bench::printRow("2. Tandora.exe less its 500 ms wait, " + job +
                        ", against a bare program of the same calls",
                    "ms", bench::compare(series, 0, 1, kEngineWait), "<= 1.05");
    bench::printRow(
        "2b. The same Tandora.exe run against the user's way: the document printed three times in a "
        "row by the submitter's renderer",
        "ms", bench::compare(series, 0, 2, kEngineWait), "(for comparison)");
    return series.failure.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return bench::runProgram("engine_printers_bench", &run, argc, argv);
}
