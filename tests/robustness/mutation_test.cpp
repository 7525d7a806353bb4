// The bounded mutation loop: job description files and EMF page headers changed at random (a fixed
// seed, so every run tries the same cases) and run through the whole engine. Every case must end
// within its time, without a crash, with a clear message or a print, and lose nothing; a failing case
// is reported with its number and its bytes, to become a case of its own in the tables beside this.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/robustness/engine_harness.h"

namespace {

using robustness::EngineHarness;
using testing_support::readFile;
using testing_support::writeFile;

constexpr std::mt19937::result_type kSeed = 20261212;
// Cases per loop: enough for the suite's every run to stay within a minute or so on a loaded machine;
// TND_MUTATION_CASES asks for a deeper run (the same first cases, then more).
constexpr int kDefaultCases = 400;
constexpr int kPages = 2;
constexpr int kFailuresShown = 5;
constexpr long long kSlowCase = 2000;

// What a failing case looked like: printable bytes as they are, the others in hex.
std::string shown(const std::string& bytes) {
    std::string text;
    for (const char c : bytes.substr(0, 2000)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            text += c;
        } else if (c == '\n') {
            text += "\\n\n";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", u);
            text += hex;
        }
    }
    return text;
}

class Mutator {
public:
    explicit Mutator(std::mt19937& random) : random_(random) {}

    size_t below(size_t limit) {
        return limit == 0 ? 0 : std::uniform_int_distribution<size_t>(0, limit - 1)(random_);
    }
    bool oneIn(size_t n) { return below(n) == 0; }

    // Values that break readers: huge, negative, not numbers, long, empty, other code pages, paths
    // outside the spool folder or of something that is no page.
    std::string nastyValue(const EngineHarness& h) {
        static const std::vector<std::string> fixed = {"",
                                                       "0",
                                                       "-1",
                                                       "-2147483648",
                                                       "2147483647",
                                                       "4294967295",
                                                       "99999999999999999999",
                                                       "0x7fffffff",
                                                       " 12abc",
                                                       "abc",
                                                       "1e9",
                                                       std::string(300, '9'),
                                                       std::string(10000, 'x'),
                                                       "\x83\x79\x81\x5c\x83\x57",
                                                       "\xef\xbb\xbf"
                                                       "A4",
                                                       "C:\\Windows\\win.ini",
                                                       "..\\..\\..\\x.emf",
                                                       "\\\\server\\share\\p.emf",
                                                       "CON",
                                                       "A:",
                                                       std::string("a\0b", 3)};
        switch (below(4)) {
        case 0:
            return h.outsidePage();
        case 1:
            return h.spoolFolder();
        case 2:
            return h.pagePath(int(below(kPages + 2)));
        default:
            return fixed[below(fixed.size())];
        }
    }

    // One to three changes of the job description text.
    std::string mutateJob(std::string text, const EngineHarness& h) {
        const size_t changes = 1 + below(3);
        for (size_t change = 0; change < changes; ++change) {
            std::vector<std::string> lines = splitLines(text);
            switch (below(8)) {
            case 0: // a value replaced
                if (!lines.empty()) {
                    std::string& line = lines[below(lines.size())];
                    const size_t equals = line.find('=');
                    line = (equals == std::string::npos ? line + "=" : line.substr(0, equals + 1)) +
                           nastyValue(h);
                }
                break;
            case 1: // a line removed
                if (!lines.empty()) {
                    lines.erase(lines.begin() + long(below(lines.size())));
                }
                break;
            case 2: // a line repeated elsewhere
                if (!lines.empty()) {
                    const std::string line = lines[below(lines.size())];
                    lines.insert(lines.begin() + long(below(lines.size() + 1)), line);
                }
                break;
            case 3: // two lines swapped
                if (lines.size() > 1) {
                    std::swap(lines[below(lines.size())], lines[below(lines.size())]);
                }
                break;
            case 4: // a byte changed
                if (!text.empty()) {
                    text[below(text.size())] = char(below(256));
                }
                continue;
            case 5: // bytes inserted
                text.insert(below(text.size() + 1), randomBytes(1 + below(16)));
                continue;
            case 6: // cut short
                text.resize(below(text.size() + 1));
                continue;
            default: // a key's name changed
                if (!lines.empty()) {
                    std::string& line = lines[below(lines.size())];
                    if (!line.empty()) {
                        line[below(line.size())] = char('A' + below(26));
                    }
                }
                break;
            }
            text = joinLines(lines);
        }
        return text;
    }

    // One to four changes of the header's 108 bytes: a byte, a 32-bit field, or a size that is near the
    // file's own.
    std::string mutateHeader(std::string bytes) {
        const size_t header = std::min<size_t>(bytes.size(), sizeof(ENHMETAHEADER));
        const size_t changes = 1 + below(4);
        for (size_t change = 0; change < changes && header >= 4; ++change) {
            const size_t at = below(header / 4) * 4;
            DWORD value = 0;
            switch (below(4)) {
            case 0:
                bytes[below(header)] = char(below(256));
                continue;
            case 1:
                value = DWORD(random_());
                break;
            case 2: {
                static const DWORD edges[] = {0,    1,      4,          8,          0x7F,
                                              0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
                value = edges[below(std::size(edges))];
                break;
            }
            default:
                value = DWORD(bytes.size() + below(17)) - 8;
                break;
            }
            for (size_t i = 0; i < 4; ++i) {
                bytes[at + i] = char((value >> (8 * i)) & 0xFF);
            }
        }
        return bytes;
    }

private:
    std::string randomBytes(size_t count) {
        std::string bytes;
        for (size_t i = 0; i < count; ++i) {
            bytes += char(below(256));
        }
        return bytes;
    }
    static std::vector<std::string> splitLines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? text.size() : end + 2;
        }
        return lines;
    }
    static std::string joinLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) {
            text += line + "\r\n";
        }
        return text;
    }

    std::mt19937& random_;
};

// The sound pages, drawn once.
const std::vector<std::string>& soundPages() {
    static const std::vector<std::string> pages = [] {
        EngineHarness h;
        h.writePages(kPages, {1});
        std::vector<std::string> bytes;
        for (int page = 0; page < kPages; ++page) {
            bytes.push_back(readFile(h.pagePath(page)));
        }
        return bytes;
    }();
    return pages;
}

int casesPerLoop() {
    const char* asked = std::getenv("TND_MUTATION_CASES");
    const int cases = asked != nullptr ? std::atoi(asked) : 0;
    return cases > 0 ? cases : kDefaultCases;
}

int failuresSoFar() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// One case in a spool folder of its own: the pages and the job as made for it, a whole engine run, and
// the checks. False when a check failed.
bool runCase(int index, const std::function<std::vector<std::string>(EngineHarness&)>& pagesFor,
             const std::function<std::string(EngineHarness&)>& jobFor) {
    EngineHarness h;
    const std::vector<std::string> pages = pagesFor(h);
    for (int page = 0; page < kPages; ++page) {
        writeFile(h.pagePath(page), pages[size_t(page)]);
    }
    h.writeOutsidePage();
    h.writeSpoolPdf();
    const std::string job = jobFor(h);
    h.writeJob(job);
    const auto before = robustness::takeSnapshot(h);
    const int failuresBefore = failuresSoFar();

    std::string what = "case " + std::to_string(index) + ", job description file:\n" + shown(job);
    for (int page = 0; page < kPages; ++page) {
        if (pages[size_t(page)] != soundPages()[size_t(page)]) {
            what += "\npage " + std::to_string(page + 1) +
                    " header: " + shown(pages[size_t(page)].substr(0, 108));
        }
    }

    // A run that hangs names its case before the test program ends; a slow one, which may hang on a
    // busier machine, is named as well.
    const auto start = std::chrono::steady_clock::now();
    const int exitCode = h.run(what);
    if (const long long took = millisecondsSince(start); took > kSlowCase) {
        std::printf("slow case (%lld ms): %s\n", took, what.c_str());
    }

    ::testing::ScopedTrace trace(__FILE__, __LINE__, what);
    EXPECT_TRUE(exitCode == 0 || exitCode == 1) << "exit code " << exitCode;
    EXPECT_TRUE(testing_support::fileExists(h.outsidePage()))
        << "a file outside the spool folder was deleted";
    robustness::expectNothingLost(h, before, exitCode);
    return failuresSoFar() == failuresBefore;
}

using PagesFor = std::function<std::vector<std::string>(EngineHarness&)>;
using JobFor = std::function<std::string(EngineHarness&)>;

// The cases of one loop, from its own seed, until the count or the fifth failure.
void runLoop(const char* what, std::mt19937::result_type seed,
             const std::function<std::pair<PagesFor, JobFor>(Mutator&)>& makeCase) {
    std::mt19937 random(seed);
    Mutator mutator(random);
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    int index = 0;
    for (; index < casesPerLoop() && failures < kFailuresShown; ++index) {
        const auto [pagesFor, jobFor] = makeCase(mutator);
        failures += runCase(index, pagesFor, jobFor) ? 0 : 1;
    }
    std::printf("%s: %d cases in %lld ms\n", what, index, millisecondsSince(start));
}

TEST(MutationLoop, JobDescriptionFiles) {
    runLoop("job description files", kSeed, [](Mutator& mutator) {
        return std::pair<PagesFor, JobFor>{
            [](EngineHarness&) { return soundPages(); },
            [&mutator](EngineHarness& h) { return mutator.mutateJob(h.soundJob(kPages), h); }};
    });
}

TEST(MutationLoop, EmfPageHeaders) {
    runLoop("EMF page headers", kSeed + 1, [](Mutator& mutator) {
        return std::pair<PagesFor, JobFor>{[&mutator](EngineHarness&) {
                                               std::vector<std::string> pages = soundPages();
                                               // The first page, the second or both.
                                               const size_t which = mutator.below(3);
                                               for (size_t page = 0; page < pages.size(); ++page) {
                                                   if (which == page || which == 2) {
                                                       pages[page] = mutator.mutateHeader(pages[page]);
                                                   }
                                               }
                                               return pages;
                                           },
                                           [](EngineHarness& h) { return h.soundJob(kPages); }};
    });
}

} // namespace
