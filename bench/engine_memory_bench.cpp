// engine_memory_bench.exe: the peak working set of Tandora.exe (GetProcessMemoryInfo, read while it
// runs) for jobs of 10, 100 and 1000 pages on the three private CUPS printers, each against the 10-page
// job of the same round. Usage: [--repetitions N] [--folder WINDOWS_PATH for the job's files].
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/printer_bench.h"

namespace {

constexpr int kJobSizes[] = {10, 100, 1000};

int run(int argc, char** argv) {
    if (const std::string folder = bench::stringOption(argc, argv, "--folder"); !folder.empty()) {
        ::SetEnvironmentVariableA("TMP", folder.c_str());
    }
    const int repetitions = bench::intOption(argc, argv, "--repetitions", 3);
    bench::PrinterBench printers(kJobSizes[std::size(kJobSizes) - 1]);
    if (!printers.failure().empty()) {
        std::fprintf(stderr, "engine_memory_bench: %s\n", printers.failure().c_str());
        return 1;
    }
    std::vector<bench::Side> sides;
    std::vector<std::vector<double>> seconds(std::size(kJobSizes));
    for (size_t i = 0; i < std::size(kJobSizes); ++i) {
        const int pages = kJobSizes[i];
        sides.push_back({"Tandora.exe on " + std::to_string(pages) + " pages",
                         [&printers, pages] { return printers.stageEngineJob(pages); },
                         [&printers, &seconds, i, pages] {
                             const bench::ChildRun run = printers.runEngine();
                             seconds[i].push_back(run.milliseconds / 1000);
                             return printers.checked(run, double(run.peakWorkingSet) / (1024 * 1024), pages,
                                                     "Tandora.exe");
                         }});
    }
    // A peak working set does not depend on warm caches, and a 1000-page run takes minutes.
    const bench::Series series = bench::measureInTurn(repetitions, sides, bench::WarmUp::No);
    for (size_t i = 1; i < std::size(kJobSizes); ++i) {
        bench::printRow(std::string(i == 1 ? "3." : "3b.") + " Peak working set of Tandora.exe, " +
                            std::to_string(kJobSizes[i]) + " pages against 10 pages, 3 CUPS printers",
                        "MB", bench::compare(series, i, 0), "<= 1.10");
    }
    std::string times;
    for (size_t i = 0; i < std::size(kJobSizes); ++i) {
        char text[64];
        std::snprintf(text, sizeof(text), "%s%d pages %.1f s", i == 0 ? "" : ", ", kJobSizes[i],
                      bench::summarize(seconds[i]).median);
        times += text;
    }
    bench::printNote("3: how long those Tandora.exe runs took (median, the 500 ms wait included): " + times +
                     ".");
    return series.failure.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return bench::runProgram("engine_memory_bench", &run, argc, argv);
}
