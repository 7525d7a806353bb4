// Side-by-side measuring for the benchmarks: the measured sides and their floors run in turn in the
// same process and minute, and each repetition's ratios are kept.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One side of a comparison: `prepare` is not measured; `run` returns its figure (milliseconds,
// bytes, ...), or a negative number when it went wrong (the measuring then stops).
struct Side {
    std::string name;
    std::function<bool()> prepare = [] { return true; };
    std::function<double()> run;
};

// The figures of every side, repetition by repetition.
struct Series {
    std::vector<std::vector<double>> figures; // [side][repetition]
    std::string failure;                      // empty when every repetition ran
};

// One unmeasured warm-up of each side (unless there is nothing to warm), then `repetitions` rounds in
// which every side runs once. Each round starts with the next side, so that a drift of the machine's
// load falls on all sides alike.
enum class WarmUp { Yes, No };
[[nodiscard]] Series measureInTurn(int repetitions, const std::vector<Side>& sides,
                                   WarmUp warmUp = WarmUp::Yes);

struct Comparison {
    std::vector<double> measured;
    std::vector<double> floor;
    std::vector<double> ratios; // measured ÷ floor, repetition by repetition
    std::string failure;
};

// Side `measured` against side `floor` of the same rounds; `offset` is taken off each measured figure
// first (a wait the measured side must make).
[[nodiscard]] Comparison compare(const Series& series, size_t measured, size_t floor, double offset = 0);

struct Summary {
    double median = 0;
    double low = 0;
    double high = 0;
};
[[nodiscard]] Summary summarize(std::vector<double> values);

// Milliseconds taken by `work`.
[[nodiscard]] double millisecondsOf(const std::function<void()>& work);
[[nodiscard]] double millisecondsSince(std::chrono::steady_clock::time_point start);

// One row of the benchmark table on standard output ("ROW|..."; scripts/bench.sh makes the table):
// what was measured, the median of each side with its unit, the median ratio and its spread, the lowest
// figure of each side (on a loaded machine the closest to what the program itself costs), the goal and
// the number of repetitions.
void printRow(const std::string& benchmark, const std::string& unit, const Comparison& comparison,
              const std::string& goal);
// A line under the table ("NOTE|..."), such as what bounds a figure.
void printNote(const std::string& text);

// The positive number given after the option `name` ("--repetitions"), else `fallback`.
[[nodiscard]] int intOption(int argc, char** argv, const std::string& name, int fallback);
// The text given after the option `name`, else empty.
[[nodiscard]] std::string stringOption(int argc, char** argv, const std::string& name);

// The whole of a benchmark program's main: `run`, with an escaping exception turned into exit code 1
// and its text on the error stream after the program's name.
[[nodiscard]] int runProgram(const char* program, int (*run)(int, char**), int argc, char** argv);

} // namespace bench
