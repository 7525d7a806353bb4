// Side-by-side measuring for the benchmarks: sides in turn, per-repetition ratios, table rows.
#include "bench/measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace bench {

namespace {

// Runs one side and keeps its figure; false after noting why the measuring stops.
bool runSide(const Side& side, std::vector<double>* figures, std::string& failure) {
    // prepare is outside any timing; when it fails, run is never called for that side.
    if (!side.prepare()) {
        failure = "preparing " + side.name + " failed";
        return false;
    }
    const double figure = side.run();
    // Only a negative figure is a failure, so zero is kept as an ordinary figure.
    if (figure < 0) {
        failure = side.name + " failed";
        return false;
    }
    // A null list is the warm-up: the side runs in full but its figure is dropped.
    if (figures != nullptr) {
        figures->push_back(figure);
    }
    return true;
}

std::string figureText(double value) {
    char text[32];
    // 1234.5 prints as 1235 (rounded, no decimals), 42.37 as 42.4 and 3.14159 as 3.14.
    std::snprintf(text, sizeof(text), value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

} // namespace

Series measureInTurn(int repetitions, const std::vector<Side>& sides, WarmUp warmUp) {
    Series series;
    // One list per side, at the side's index, so each figure lands with its side whatever position
    // the side runs in.
    series.figures.resize(sides.size());
    for (const Side& side : sides) {
        // The warm-up runs the sides in list order; a failure there returns with every figure list
        // still empty.
        if (warmUp == WarmUp::Yes && !runSide(side, nullptr, series.failure)) {
            return series;
        }
    }
    for (int round = 0; round < repetitions; ++round) {
        for (size_t i = 0; i < sides.size(); ++i) {
            // With three sides, round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0,
            // 1.
            const size_t side = (size_t(round) + i) % sides.size();
            // A failure returns in mid-round, so the sides that ran earlier in that round hold one
            // figure more than the others.
            if (!runSide(sides[side], &series.figures[side], series.failure)) {
                return series;
            }
            // Every figure on the error stream as well, for a look at a noisy run.
            std::fprintf(stderr, "round %d: %s %.3f\n", round + 1, sides[side].name.c_str(),
                         series.figures[side].back());
        }
    }
    return series;
}

Comparison compare(const Series& series, size_t measured, size_t floor, double offset) {
    Comparison result;
    result.failure = series.failure;
    // An index past the sides gives empty lists, which printRow prints as a failed row.
    if (measured >= series.figures.size() || floor >= series.figures.size()) {
        return result;
    }
    // Only rounds that both sides finished are paired, which drops the extra figure a mid-round
    // failure can leave.
    const size_t rounds = std::min(series.figures[measured].size(), series.figures[floor].size());
    for (size_t round = 0; round < rounds; ++round) {
        // Example: engine 1800 ms, offset 500 and floor 1200 ms give a measured 1300 and a ratio
        // of 1300 / 1200 ≈ 1.083.
        result.measured.push_back(series.figures[measured][round] - offset);
        result.floor.push_back(series.figures[floor][round]);
        // A floor of zero or less gives a ratio of 0 rather than a division by it.
        result.ratios.push_back(result.floor.back() > 0 ? result.measured.back() / result.floor.back() : 0);
    }
    return result;
}

// The values arrive by copy, so sorting them leaves the caller's list in round order.
Summary summarize(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // Odd count: {5, 1, 9} sorts to {1, 5, 9}, median 5; even count: {1, 3, 4, 10} gives (3 + 4) /
    // 2 = 3.5.
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return millisecondsSince(start);
}

void printRow(const std::string& benchmark, const std::string& unit, const Comparison& comparison,
              const std::string& goal) {
    // A failed comparison still prints a ROW line, with dashes for the figures, the failure (or
    // "no repetition") in the ratio column and 0 repetitions.
    if (!comparison.failure.empty() || comparison.ratios.empty()) {
        std::printf("ROW|%s|-|-|failed: %s|-|-|%s|0\n", benchmark.c_str(),
                    comparison.failure.empty() ? "no repetition" : comparison.failure.c_str(), goal.c_str());
        // Flushed at once, so the line is out even when the program fails afterwards.
        std::fflush(stdout);
        return;
    }
    const Summary measured = summarize(comparison.measured);
    const Summary floor = summarize(comparison.floor);
    const Summary ratio = summarize(comparison.ratios);
    char ratioText[64];
    std::snprintf(ratioText, sizeof(ratioText), "%.3f|%.3f - %.3f", ratio.median, ratio.low, ratio.high);
    // The columns, in order: name, measured median, floor median, median ratio, ratio low - high,
    // the lowest measured / lowest floor figure, goal, count of ratios.
    std::printf("ROW|%s|%s %s|%s %s|%s|%s / %s %s|%s|%zu\n", benchmark.c_str(),
                figureText(measured.median).c_str(), unit.c_str(), figureText(floor.median).c_str(),
                unit.c_str(), ratioText, figureText(measured.low).c_str(), figureText(floor.low).c_str(),
                unit.c_str(), goal.c_str(), comparison.ratios.size());
    std::fflush(stdout);
}

void printNote(const std::string& text) {
    std::printf("NOTE|%s\n", text.c_str());
    std::fflush(stdout);
}

int intOption(int argc, char** argv, const std::string& name, int fallback) {
    // i + 1 < argc keeps the value's index in range, so an option given as the last argument is
    // ignored; the first match wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (name == argv[i]) {
            const int value = std::atoi(argv[i + 1]);
            // atoi gives 0 for text that is not a number, so "x", "0" and "-3" all fall back.
            return value > 0 ? value : fallback;
        }
    }
    return fallback;
}

std::string stringOption(int argc, char** argv, const std::string& name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (name == argv[i]) {
            return argv[i + 1];
        }
    }
    return {};
}

// Whatever run returns passes through unchanged; only an escaping exception is turned into 1.
int runProgram(const char* program, int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unknown exception\n", program);
    }
    return 1;
}

} // namespace bench
