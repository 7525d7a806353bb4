// tandora-convert-bench PDF [THREADS]: converts a document's pages as the backend does (THREADS converter
// runs at once, 1 unless given) and prints the figures of docs/benchmarks.md: CPU time a page against
// the converters alone on the same pages, the wall time, and the peak memory of the backend and of its
// largest tool.
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drivercore/backend/conversion.h"
#include "drivercore/backend/process.h"

namespace {

using namespace backend;

double childSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakKilobytes(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    return usage.ru_maxrss;
}

int bench(const std::string& pdf, int threads) {
    const std::string work =
        std::filesystem::temp_directory_path() / ("tnd-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    std::string reason;
    const auto sizes = readPageSizes(pdf, work, reason);
    if (!sizes) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    const int pages = static_cast<int>(sizes->size());
    const double start = childSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const auto modes = planDocument(pdf, work, pages);
    const Conversion conversion = convertPages(
        pdf, work, *sizes, modes, [](int) {}, threads);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double converted = childSeconds() - start;
    const long peakTools = peakKilobytes(RUSAGE_CHILDREN);
    if (!conversion.error.empty()) {
        std::fprintf(stderr, "%s\n", conversion.error.c_str());
        return 1;
    }
    int raster = 0;
    for (const PageMode mode : modes) {
        raster += mode == PageMode::Raster ? 1 : 0;
    }
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    // The floor: the converters alone, each started once over the whole document (pdftops and pstoedit
    // for the share of vector pages, Ghostscript at the raster resolution for the share of raster ones),
    // without the planning, the runs by mode, the page names and the fallbacks of the backend.
    const double floorStart = childSeconds();
    const std::string postscript = work + "/floor.ps";
    const auto quiet = [](std::vector<std::string> arguments) {
        return run(Command{
                       std::move(arguments), {}, "/dev/null", "/dev/null", std::chrono::seconds(3600), {}})
            .succeeded();
    };
    const bool floorRan = quiet({"pdftops", "-origpagesizes", pdf, postscript}) &&
                          quiet({"pstoedit", "-q", "-f", "emf", "-split", postscript, work + "/v%d.emf"});
    const double vectorFloor = childSeconds() - floorStart;
    double floor = vectorFloor * (pages - raster) / pages;
    if (raster > 0) {
        const double rasterStart = childSeconds();
        [[maybe_unused]] const bool rendered =
            quiet({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bmp16m", "-r150",
                   "-sOutputFile=" + work + "/r%d.bmp", pdf});
        floor += (childSeconds() - rasterStart) * raster / pages;
    }
    std::filesystem::remove_all(work);
    std::printf("pages %d (raster %d)\n", pages, raster);
    std::printf("conversion CPU %.3f s, %.1f ms a page; wall %.2f s with %d converter runs at once\n",
                converted, 1000 * converted / pages, wall, threads);
    if (floorRan) {
        std::printf("converters alone CPU %.3f s, %.1f ms a page; ratio %.2f\n", floor, 1000 * floor / pages,
                    converted / floor);
    }
    std::printf("peak memory: backend %ld KB, largest tool %ld KB\n", peakKilobytes(RUSAGE_SELF), peakTools);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tandora-convert-bench PDF [THREADS]\n");
        return 2;
    }
    try {
        return bench(argv[1], argc == 3 ? std::max(1, std::atoi(argv[2])) : 1);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
