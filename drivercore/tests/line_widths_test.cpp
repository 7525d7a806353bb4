// Line normalisation of vector pages: every pen narrower than the thin width is drawn at the thin
// width (hairlines and cosmetic pens included, the cosmetic ones made geometric), every pen wider than
// the thick width at the thick width, both measured on the job's sheet; pens in between, null pens and
// the bounds left at 0 change nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drivercore/jobwriter/line_widths.h"
#include "drivercore/jobwriter/metafile_holders.h"
#include "drivercore/jobwriter/page_emf.h"
#include "drivercore/tests/page_picture.h"
#include "platform/text.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"

namespace {

using drivercore::LineWidths;
using drivercore::ManifestPage;
using drivercore_tests::PenOfPage;

const drivercore::Paper kA4{DMPAPER_A4, "A4", 2100, 2970};
constexpr double kTwipMm = 25.4 / 1440;

// Pen records as the file format has them.
std::vector<BYTE> createPenRecord(UINT style, LONG width) {
    EMRCREATEPEN record{};
    record.emr.iType = EMR_CREATEPEN;
    record.emr.nSize = sizeof(record);
    record.ihPen = 1;
    record.lopn = LOGPEN{style, POINT{width, 0}, RGB(10, 20, 30)};
    std::vector<BYTE> bytes(sizeof(record));
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
}

// EMR_EXTCREATEPEN as a file holds it: the five DWORDs, then EXTLOGPEN32 with `dashes` dash lengths.
std::vector<BYTE> extCreatePenRecord(DWORD style, DWORD width, std::vector<DWORD> dashes = {},
                                     COLORREF colour = RGB(10, 20, 30)) {
    std::vector<DWORD> fields = {EMR_EXTCREATEPEN,    0, 1, 0, 0, 0, 0, style, width, BS_SOLID, colour, 0,
                                 DWORD(dashes.size())};
    fields.insert(fields.end(), dashes.begin(), dashes.end());
    if (dashes.empty()) {
        fields.push_back(0); // the one dash length of EMREXTCREATEPEN, unused
    }
    fields[1] = DWORD(fields.size() * sizeof(DWORD));
    std::vector<BYTE> bytes(fields.size() * sizeof(DWORD));
    std::memcpy(bytes.data(), fields.data(), bytes.size());
    return bytes;
}

DWORD field(const std::vector<BYTE>& record, size_t index) {
    DWORD value = 0;
    std::memcpy(&value, record.data() + index * sizeof(DWORD), sizeof(value));
    return value;
}

// The pens of the fixture page, top to bottom, one horizontal line each.
enum FixturePen { Hairline, Fine, Medium, Broad, Cosmetic, BroadExtended, PenCount };
// Geometric widths in twips (the cosmetic pen is one device pixel).
constexpr LONG kFixtureWidths[PenCount] = {0, 5, 40, 200, 1, 300};
constexpr int kLineY[PenCount] = {1440, 2160, 2880, 3600, 4320, 5040};
constexpr int kLineLeft = 1440;
constexpr int kLineRight = 7200;

// Wine records every pen as EMR_CREATEPEN, one made with ExtCreatePen too: the extended pens of a
// recording are put back as the EMR_EXTCREATEPEN records a converter writes.
void putExtendedPens(const std::string& path, const std::vector<std::vector<BYTE>>& extendedPens) {
    std::string bytes = testing_support::readFile(path);
    std::string patched;
    size_t pen = 0;
    for (size_t offset = 0; offset + 8 <= bytes.size();) {
        DWORD type = 0;
        DWORD size = 0;
        std::memcpy(&type, bytes.data() + offset, 4);
        std::memcpy(&size, bytes.data() + offset + 4, 4);
        ASSERT_GE(size, 8u);
        if (type == EMR_CREATEPEN && pen++ >= PenCount - extendedPens.size()) {
            std::vector<BYTE> record = extendedPens[pen - 1 - (PenCount - extendedPens.size())];
            std::memcpy(record.data() + 8, bytes.data() + offset + 8, 4); // the handle's index
            patched.append(reinterpret_cast<const char*>(record.data()), record.size());
        } else {
            patched.append(bytes, offset, size);
        }
        offset += size;
    }
    const DWORD total = DWORD(patched.size());
    std::memcpy(patched.data() + offsetof(ENHMETAHEADER, nBytes), &total, 4);
    testing_support::writeFile(path, patched);
}

// A page as the converter writes one (twentieths of a point through a mapping of 1440 to 96 pixels)
// with one line for each pen: CreatePen with widths 0, 5, 40 and 200, a cosmetic extended pen and a
// geometric one 300 wide.
void writePageWithPens(const std::string& path) {
    drivercore::ScopedRecordingMetafile dc(::CreateEnhMetaFileA(nullptr, path.c_str(), nullptr, nullptr));
    ASSERT_TRUE(dc);
    ::SetMapMode(dc.get(), MM_ANISOTROPIC);
    ::SetWindowExtEx(dc.get(), 1440, 1440, nullptr);
    ::SetViewportExtEx(dc.get(), 96, 96, nullptr);
    HPEN pens[PenCount] = {
        ::CreatePen(PS_SOLID, kFixtureWidths[Hairline], RGB(0, 0, 0)),
        ::CreatePen(PS_SOLID, kFixtureWidths[Fine], RGB(0, 0, 0)),
        ::CreatePen(PS_SOLID, kFixtureWidths[Medium], RGB(0, 0, 0)),
        ::CreatePen(PS_SOLID, kFixtureWidths[Broad], RGB(0, 0, 0)),
        ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)),
        ::CreatePen(PS_SOLID, kFixtureWidths[BroadExtended], RGB(0, 0, 0)),
    };
    for (int i = 0; i < PenCount; ++i) {
        ASSERT_NE(pens[i], nullptr) << i;
        ::SelectObject(dc.get(), pens[i]);
        ::MoveToEx(dc.get(), kLineLeft, kLineY[i], nullptr);
        ::LineTo(dc.get(), kLineRight, kLineY[i]);
    }
    ::SelectObject(dc.get(), ::GetStockObject(BLACK_PEN));
    ASSERT_TRUE(drivercore::finishRecording(dc));
    for (HPEN pen : pens) {
        ::DeleteObject(pen);
    }
    putExtendedPens(path, {extCreatePenRecord(PS_COSMETIC | PS_SOLID, 1, {}, 0),
                           extCreatePenRecord(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT,
                                              kFixtureWidths[BroadExtended], {}, 0)});
}

bool operator==(const PenOfPage& a, const PenOfPage& b) {
    return a.type == b.type && a.style == b.style && a.width == b.width;
}

bool isCosmetic(const PenOfPage& pen) {
    return pen.type == EMR_EXTCREATEPEN && (pen.style & PS_TYPE_MASK) == PS_COSMETIC;
}

// What a pen is expected to be on the sheet: as without bounds, or a width in millimetres.
struct Expected {
    bool same;
    double mm;
};
constexpr Expected kSame{true, 0};
constexpr Expected mm(double width) {
    return {false, width};
}

struct Written {
    testing_support::TempFolder folder;
    std::string page = folder / "page.emf";
};

// The fixture written as a page of `widthPt100` x `heightPt100` on A4 paper with `lines`.
std::vector<PenOfPage> writtenPens(Written& written, const LineWidths& lines, int widthPt100 = 59528,
                                   int heightPt100 = 84189) {
    const std::string source = written.folder / "source.emf";
    writePageWithPens(source);
    testing_support::FakeSystem system;
    const auto fault = drivercore::writePageEmf(
        platform::widen(written.page, CP_ACP),
        ManifestPage{ManifestPage::Kind::Vector, widthPt100, heightPt100, platform::widen(source, CP_ACP)},
        kA4, L"Lines", system, lines);
    EXPECT_EQ(fault, std::nullopt);
    return drivercore_tests::pensOf(written.page);
}

TEST(LineWidths, PensAreBoundedAsMeasuredOnTheSheet) {
    // Without bounds every pen is drawn as the page has it (the system's recording may describe an
    // extended pen with EMR_CREATEPEN: Wine does).
    Written plain;
    const std::vector<PenOfPage> unbounded = writtenPens(plain, {});
    ASSERT_EQ(unbounded.size(), size_t(PenCount));
    for (const FixturePen pen : {Hairline, Fine, Medium, Broad, BroadExtended}) {
        EXPECT_EQ(unbounded[pen].width, kFixtureWidths[pen]) << pen;
    }
    struct Case {
        const char* label;
        LineWidths lines;
        Expected pens[PenCount];
    };
    const std::vector<Case> cases = {
        {"thin 0.3 mm, thick 1 mm", {30, 100}, {mm(0.3), mm(0.3), kSame, mm(1), mm(0.3), mm(1)}},
        {"no thick width", {30, 0}, {mm(0.3), mm(0.3), kSame, kSame, mm(0.3), kSame}},
        {"no thin width", {0, 100}, {kSame, kSame, kSame, mm(1), kSame, mm(1)}},
        {"a thick width below the thin one", {30, 20}, {mm(0.3), mm(0.3), kSame, kSame, mm(0.3), kSame}},
        {"a medium pen between the bounds", {40, 80}, {mm(0.4), mm(0.4), kSame, mm(0.8), mm(0.4), mm(0.8)}},
        {"the fine pen as wide as the thin width in whole units",
         {9, 0},
         {mm(0.09), kSame, kSame, kSame, mm(0.09), kSame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Written written;
        const std::vector<PenOfPage> pens = writtenPens(written, c.lines);
        ASSERT_EQ(pens.size(), size_t(PenCount));
        for (int i = 0; i < PenCount; ++i) {
            SCOPED_TRACE(i);
            if (c.pens[i].same) {
                EXPECT_TRUE(pens[i] == unbounded[i]) << pens[i].width;
                continue;
            }
            EXPECT_FALSE(isCosmetic(pens[i]));
            // An A4 page on A4 paper: a twip of the page is a twip on the sheet. Rounded to whole units.
            EXPECT_NEAR(pens[i].width * kTwipMm, c.pens[i].mm, kTwipMm / 2 + 1e-6) << pens[i].width;
        }
    }
}

// An A3 page fitted onto A4 paper is drawn at 1/sqrt(2): a pen 1 mm wide on the sheet is 1.41 mm on
// the page.
TEST(LineWidths, TheWidthsAreThoseOnTheSheetAfterThePageIsFitted) {
    Written written;
    const std::vector<PenOfPage> pens = writtenPens(written, {100, 200}, 84189, 119055);
    ASSERT_EQ(pens.size(), size_t(PenCount));
    const double scale = 210 / (841.89 * 25.4 / 72);
    const double twipOnSheet = kTwipMm * scale;
    EXPECT_NEAR(pens[Hairline].width * twipOnSheet, 1.0, twipOnSheet);
    EXPECT_NEAR(pens[Medium].width * twipOnSheet, 1.0, twipOnSheet);
    EXPECT_NEAR(pens[BroadExtended].width * twipOnSheet, 2.0, twipOnSheet);
}

// The line of a widened hairline prints as wide as the thin width, and a widened cosmetic pen draws as
// a geometric one does.
TEST(LineWidths, AWidenedHairlinePrintsAtTheThinWidth) {
    Written written;
    ASSERT_EQ(writtenPens(written, {50, 0}).size(), size_t(PenCount));
    for (const FixturePen pen : {Hairline, Cosmetic}) {
        SCOPED_TRACE(pen);
        // 40 pixels a millimetre around the middle of the line.
        const double y = kLineY[pen] * kTwipMm;
        const auto ink = drivercore_tests::inkBox(written.page, {210, 297, 40, 60, y - 2, 20, 4});
        ASSERT_TRUE(ink) << "the line is gone";
        EXPECT_NEAR(ink->bottom - ink->top, 0.5, 0.06);
        EXPECT_NEAR((ink->bottom + ink->top) / 2, y, 0.06);
    }
}

TEST(LineWidths, OnlyPensOutsideTheBoundsAreRewrittenAndTheRestOfTheRecordStays) {
    // One logical unit is a tenth of a millimetre on the sheet; bounds 0.5 mm and 2 mm.
    const LineWidths lines{50, 200};
    constexpr double kUnit = 10;
    struct Case {
        const char* label;
        std::vector<BYTE> record;
        bool rewritten;
        size_t styleField; // index of the DWORD with the style
        DWORD style;       // afterwards
        LONG width;        // afterwards, logical units
    };
    const std::vector<Case> cases = {
        {"a hairline", createPenRecord(PS_SOLID, 0), true, 3, PS_SOLID, 5},
        {"a dashed narrow pen", createPenRecord(PS_DASH, 2), true, 3, PS_DASH, 5},
        {"a pen at the thin width", createPenRecord(PS_SOLID, 5), false, 3, PS_SOLID, 5},
        {"a pen between", createPenRecord(PS_SOLID, 12), false, 3, PS_SOLID, 12},
        {"a pen at the thick width", createPenRecord(PS_SOLID, 20), false, 3, PS_SOLID, 20},
        {"a broad pen", createPenRecord(PS_INSIDEFRAME, 90), true, 3, PS_INSIDEFRAME, 20},
        {"a null pen", createPenRecord(PS_NULL, 0), false, 3, PS_NULL, 0},
        {"a cosmetic pen", extCreatePenRecord(PS_COSMETIC | PS_DASHDOT, 1), true, 7,
         PS_GEOMETRIC | PS_DASHDOT, 5},
        {"a cosmetic pen of alternate pixels", extCreatePenRecord(PS_COSMETIC | PS_ALTERNATE, 1), true, 7,
         PS_GEOMETRIC | PS_DOT, 5},
        {"a geometric pen with its own dashes",
         extCreatePenRecord(PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_BEVEL, 300, {7, 3}), true, 7,
         PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_BEVEL, 20},
        {"a null extended pen", extCreatePenRecord(PS_GEOMETRIC | PS_NULL, 0), false, 7,
         PS_GEOMETRIC | PS_NULL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto* record = reinterpret_cast<const ENHMETARECORD*>(c.record.data());
        const auto bounded = drivercore::boundedPen(*record, lines, kUnit);
        ASSERT_EQ(bounded.has_value(), c.rewritten);
        const std::vector<BYTE>& after = bounded ? *bounded : c.record;
        ASSERT_EQ(after.size(), c.record.size());
        EXPECT_EQ(field(after, c.styleField), c.style);
        EXPECT_EQ(LONG(field(after, c.styleField + 1)), c.width);
        // Everything else as it was: type, size, handle index, colour, dashes.
        for (size_t i = 0; i < c.record.size() / sizeof(DWORD); ++i) {
            if (i != c.styleField && i != c.styleField + 1) {
                EXPECT_EQ(field(after, i), field(c.record, i)) << "field " << i;
            }
        }
    }
    // Other records are never touched, and without bounds nothing is.
    const std::vector<BYTE> hairline = createPenRecord(PS_SOLID, 0);
    EXPECT_FALSE(drivercore::boundedPen(*reinterpret_cast<const ENHMETARECORD*>(hairline.data()), {}, kUnit));
    std::vector<BYTE> other = hairline;
    other[0] = EMR_CREATEBRUSHINDIRECT;
    EXPECT_FALSE(drivercore::boundedPen(*reinterpret_cast<const ENHMETARECORD*>(other.data()), lines, kUnit));
}

} // namespace
