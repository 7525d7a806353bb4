// Damaged EMF pages through a whole engine run: an empty file, a cut header, files that are no EMF,
// frames that are huge, negative or turned round, and headers and records whose sizes lie. A page the
// system refuses stops each printer there with its message after the pages before it; a page it takes
// prints; no run crashes, hangs or loses a page.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/robustness/engine_harness.h"

namespace {

using robustness::EngineHarness;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

// Byte offsets in ENHMETAHEADER.
constexpr size_t kNSize = 4;
constexpr size_t kFrame = 24;
constexpr size_t kSignature = 40;
constexpr size_t kNBytes = 48;
constexpr size_t kNRecords = 52;
constexpr size_t kNHandles = 56;
constexpr size_t kNDescription = 60;
constexpr size_t kOffDescription = 64;
constexpr size_t kNPalEntries = 68;
constexpr size_t kDeviceWidth = 72; // szlDevice, then szlMillimeters: the reference device
constexpr size_t kDeviceHeight = 76;
constexpr size_t kDeviceMillimetresHigh = 84;

// Not inlined: GCC 12 takes the short-string buffer of an inlined caller for the only storage.
[[gnu::noinline]] void put16(std::string& bytes, size_t offset, WORD value) {
    for (size_t i = 0; i < 2 && offset + i < bytes.size(); ++i) {
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    }
}
[[gnu::noinline]] void put32(std::string& bytes, size_t offset, DWORD value) {
    for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    }
}
[[gnu::noinline]] DWORD get32(const std::string& bytes, size_t offset) {
    DWORD value = 0;
    for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        value |= DWORD(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}
std::function<std::string(std::string)> frame(LONG left, LONG top, LONG right, LONG bottom) {
    return [=](std::string bytes) {
        for (const auto& [at, value] : {std::pair{0, left}, {4, top}, {8, right}, {12, bottom}}) {
            put32(bytes, kFrame + size_t(at), DWORD(value));
        }
        return bytes;
    };
}
std::function<std::string(std::string)> field(size_t offset, DWORD value) {
    return [=](std::string bytes) {
        put32(bytes, offset, value);
        return bytes;
    };
}
// The first record after the header, whatever the header's own size is.
size_t firstRecord(const std::string& bytes) {
    return get32(bytes, kNSize);
}

enum class Outcome {
    Refused, // GetEnhMetaFile fails: each printer stops at the page with its message
    Printed, // the page prints on each printer
};

struct EmfCase {
    const char* name;
    std::function<std::string(std::string)> damage; // the sound page's bytes -> the damaged page
    Outcome outcome;
};

const EmfCase kCases[] = {
    {"empty file", [](std::string) { return std::string(); }, Outcome::Refused},
    {"header cut after 50 bytes", [](std::string b) { return b.substr(0, 50); }, Outcome::Refused},
    {"header cut after 107 bytes", [](std::string b) { return b.substr(0, 107); }, Outcome::Refused},
    {"a text file", [](std::string) { return std::string("Quarterly report\r\n"); }, Outcome::Refused},
    {"a PDF file", [](std::string) { return std::string("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n"); },
     Outcome::Refused},
    {"zero bytes of a page's length", [](std::string b) { return std::string(b.size(), '\0'); },
     Outcome::Refused},
    {"wrong signature", field(kSignature, 0x46444D45), Outcome::Refused},
    {"wrong record type", field(0, 2), Outcome::Refused},
    {"huge frame", frame(0, 0, INT_MAX, INT_MAX), Outcome::Printed},
    {"negative frame", frame(INT_MIN, INT_MIN, -1, -1), Outcome::Printed},
    {"frame turned round", frame(21000, 29700, 0, 0), Outcome::Printed},
    {"frame of no size", frame(0, 0, 0, 0), Outcome::Printed},
    {"frame wider than high by the edges only", frame(-50000, 0, 100, 99), Outcome::Printed},
    {"file cut in the middle", [](std::string b) { return b.substr(0, b.size() / 2); }, Outcome::Refused},
    {"nBytes beyond the file", field(kNBytes, 0x7FFFFFF0), Outcome::Refused},
    {"nBytes within the header", field(kNBytes, 40), Outcome::Refused},
    {"nRecords huge", field(kNRecords, 0xFFFFFFFF), Outcome::Printed},
    // The player keeps a table of nHandles objects: a record beyond it would write past the table.
    {"nHandles zero", field(kNHandles, 0), Outcome::Refused},
    {"nHandles one short of the objects",
     [](std::string b) { return (put16(b, kNHandles, WORD((get32(b, kNHandles) & 0xFFFF) - 1)), b); },
     Outcome::Refused},
    {"nHandles of the largest table", [](std::string b) { return (put16(b, kNHandles, 0xFFFF), b); },
     Outcome::Printed},
    {"header size beyond the file", field(kNSize, 0x7FFFFFF0), Outcome::Refused},
    {"description beyond the file",
     [](std::string b) {
         put32(b, kNDescription, 0x7FFFFFF0);
         put32(b, kOffDescription, 0x7FFFFFF0);
         return b;
     },
     Outcome::Printed},
    {"palette entries huge", field(kNPalEntries, 0xFFFFFFFF), Outcome::Printed},
    // The player scales by the reference device: too few pixels per millimetre made each page take
    // seconds (the deep mutation loop's slow cases had a height of -1 and of 1 pixel).
    {"reference device of a negative height", field(kDeviceHeight, 0xFFFFFFFF), Outcome::Refused},
    {"reference device one pixel high", field(kDeviceHeight, 1), Outcome::Refused},
    {"reference device of no width", field(kDeviceWidth, 0), Outcome::Refused},
    {"reference device of no millimetres", field(kDeviceMillimetresHigh, 0), Outcome::Refused},
    {"reference device of half a pixel per millimetre",
     [](std::string b) { return (put32(b, kDeviceHeight, (get32(b, kDeviceMillimetresHigh) + 1) / 2), b); },
     Outcome::Printed},
    {"a record of size zero", [](std::string b) { return (put32(b, firstRecord(b) + 4, 0), b); },
     Outcome::Refused},
    {"a record larger than the file",
     [](std::string b) { return (put32(b, firstRecord(b) + 4, 0x7FFFFFF0), b); }, Outcome::Refused},
    {"a record of an odd size", [](std::string b) { return (put32(b, firstRecord(b) + 4, 7), b); },
     Outcome::Refused},
    {"an unknown record type", [](std::string b) { return (put32(b, firstRecord(b), 0x7777), b); },
     Outcome::Printed},
    {"no end-of-file record",
     [](std::string b) {
         b.resize(b.size() - sizeof(EMREOF));
         put32(b, kNBytes, DWORD(b.size()));
         return b;
     },
     Outcome::Printed},
};

void PrintTo(const EmfCase& c, std::ostream* out) {
    *out << c.name;
}

class EmfPages : public ::testing::TestWithParam<EmfCase> {};

TEST_P(EmfPages, ArePrintedOrRefusedWithAMessageAndLoseNothing) {
    const EmfCase& c = GetParam();
    EngineHarness h;
    h.writeSoundJob(3);
    writeFile(h.pagePath(1), c.damage(readFile(h.pagePath(1))));
    const auto before = robustness::takeSnapshot(h);

    const int exitCode = h.run();

    EXPECT_EQ(exitCode, 0);
    const std::string refused = "Failed in GetEnhMetaFile()" + h.pagePath(1);
    const bool refusedPage = c.outcome == Outcome::Refused;
    const std::vector<std::string> expected =
        refusedPage ? std::vector<std::string>{refused, refused} : std::vector<std::string>{};
    EXPECT_EQ(h.messages(), expected);
    const size_t pages = refusedPage ? 1 : 3;
    for (const char* printer : {robustness::kPrinterA, robustness::kPrinterB}) {
        const auto printed = h.printedPages(printer);
        ASSERT_EQ(printed.size(), 1u) << printer;
        EXPECT_EQ(printed[0],
                  std::vector<std::string>(before.jobPages.begin(), before.jobPages.begin() + pages))
            << printer;
    }
    // A refused page and those after it stay for the user; printed ones are gone.
    EXPECT_EQ(fileExists(h.pagePath(1)), refusedPage);
    EXPECT_FALSE(fileExists(h.jobFile()));
    EXPECT_TRUE(fileExists(h.pdfFolder() + "\\Quarterly report.pdf"));
    robustness::expectNothingLost(h, before, exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmfPages, ::testing::ValuesIn(kCases), robustness::caseName<EmfCase>);

} // namespace
