// The page files the job writer records from converted pages: the frame is the job's paper in the
// page's orientation, the page is fitted whole and centred, a raster page fills its place, the fine
// detail of a vector page survives, and a missing or damaged page file makes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "drivercore/jobwriter/metafile_holders.h"
#include "drivercore/jobwriter/page_emf.h"
#include "drivercore/tests/page_picture.h"
#include "platform/text.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"

namespace {

using drivercore::ManifestPage;
using drivercore_tests::InkBox;
using testing_support::TempFolder;

const drivercore::Paper kA4{DMPAPER_A4, "A4", 2100, 2970};
// Page sizes as the converter reports them, in hundredths of a point.
constexpr int kA4ShortPt100 = 59528;
constexpr int kA4LongPt100 = 84189;

ManifestPage page(ManifestPage::Kind kind, int width, int height, const std::string& file) {
    return ManifestPage{kind, width, height, platform::widen(file, CP_ACP)};
}

std::optional<drivercore::JobFault> write(const std::string& path, const ManifestPage& source,
                                          const drivercore::Paper& paper = kA4) {
    testing_support::FakeSystem system;
    return drivercore::writePageEmf(platform::widen(path, CP_ACP), source, paper, L"Test job", system);
}

void expectNear(const InkBox& actual, const InkBox& expected, double tolerance) {
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

// The converter's pages of fixtures/make_document.py: what was drawn spans 72 pt from the left edge to
// its right and bottom margins (the header's bounds, in twentieths of a point: A4 portrait 1440 1660
// 10460 15900, A4 landscape 1440 1680 15380 10980, Letter 1440 1660 10800 14860).
TEST(PageEmf, TheFrameIsTheJobsPaperAndThePageIsFittedWholeAndCentred) {
    struct Case {
        const char* fixture;
        int width;
        int height;
        RECTL frame;
        InkBox ink; // millimetres on the sheet
    };
    const double twip = 25.4 / 1440; // millimetres
    // US Letter (612 x 792 pt) on A4: scaled by 210 / 215.9 to the sheet's width, centred in its height.
    const double letterScale = 210.0 / 215.9;
    const double letterTop = (297 - 279.4 * letterScale) / 2;
    const std::vector<Case> cases = {
        {"a4-portrait.emf",
         kA4ShortPt100,
         kA4LongPt100,
         {0, 0, 21000, 29700},
         {1440 * twip, 1660 * twip, 10460 * twip, 15900 * twip}},
        {"a4-landscape.emf",
         kA4LongPt100,
         kA4ShortPt100,
         {0, 0, 29700, 21000},
         {1440 * twip, 1680 * twip, 15380 * twip, 10980 * twip}},
        {"letter-portrait.emf",
         61200,
         79200,
         {0, 0, 21000, 29700},
         {1440 * twip * letterScale, letterTop + 1660 * twip * letterScale, 10800 * twip * letterScale,
          letterTop + 14860 * twip * letterScale}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string path = folder / c.fixture;
        ASSERT_EQ(write(path, page(ManifestPage::Kind::Vector, c.width, c.height,
                                   drivercore_tests::fixture(c.fixture))),
                  std::nullopt);
        const auto frame = drivercore_tests::emfFrame(path);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->left, c.frame.left);
        EXPECT_EQ(frame->top, c.frame.top);
        EXPECT_EQ(frame->right, c.frame.right);
        EXPECT_EQ(frame->bottom, c.frame.bottom);
        const auto ink = drivercore_tests::inkBox(path, {c.frame.right / 100.0, c.frame.bottom / 100.0, 4});
        ASSERT_TRUE(ink) << "nothing drawn";
        expectNear(*ink, c.ink, 0.6);
    }
}

// A square page on an A4 job: as wide as the sheet, centred in its height; the bitmap's rows are
// stored bottom-up, so a picture turned upside down would show its box elsewhere.
TEST(PageEmf, ARasterPageFillsItsPlaceTheRightWayUp) {
    TempFolder folder;
    const std::string bitmap = folder / "page.bmp";
    testing_support::writeFile(bitmap, drivercore_tests::bitmapWithBlackBox(420, 420, 100, 200, 200, 300));
    const std::string path = folder / "page.emf";
    ASSERT_EQ(write(path, page(ManifestPage::Kind::Raster, 50000, 50000, bitmap)), std::nullopt);
    const auto frame = drivercore_tests::emfFrame(path);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->right, 21000);
    EXPECT_EQ(frame->bottom, 29700);
    const auto ink = drivercore_tests::inkBox(path, {210, 297, 2});
    ASSERT_TRUE(ink) << "nothing drawn";
    // Each bitmap pixel is half a millimetre; the page begins (297 - 210) / 2 mm from the top.
    expectNear(*ink, {50, 43.5 + 100, 100, 43.5 + 150}, 0.6);
}

// The converter's way of writing a page (see vector_page.h): twentieths of a point through the file's
// own mapping of 1440 to 96 pixels, and a header whose bounds are the drawing's box in those units and
// whose frame is that box read as pixels of the reference device. The drawing is the box filled, or a
// line from its top left to its bottom right corner.
void writeConverterStylePage(const std::string& path, const RECT& box, bool line = false) {
    drivercore::ScopedRecordingMetafile dc(::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(dc);
    ::SetMapMode(dc.get(), MM_ANISOTROPIC);
    ::SetWindowExtEx(dc.get(), 1440, 1440, nullptr);
    ::SetViewportExtEx(dc.get(), 96, 96, nullptr);
    if (line) {
        ::MoveToEx(dc.get(), box.left, box.top, nullptr);
        ::LineTo(dc.get(), box.right, box.bottom);
    } else {
        // Filled outlines, as the converter draws.
        ::SelectObject(dc.get(), ::GetStockObject(NULL_PEN));
        ::SelectObject(dc.get(), ::GetStockObject(BLACK_BRUSH));
        const POINT corners[] = {
            {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
        ::Polygon(dc.get(), corners, 4);
    }
    const drivercore::ScopedMetafile recorded(::CloseEnhMetaFile(dc.release()));
    ASSERT_TRUE(recorded);
    std::vector<BYTE> bits(::GetEnhMetaFileBits(recorded.get(), 0, nullptr));
    ASSERT_EQ(::GetEnhMetaFileBits(recorded.get(), UINT(bits.size()), bits.data()), bits.size());
    auto* header = reinterpret_cast<ENHMETAHEADER*>(bits.data());
    header->rclBounds = {box.left, box.top, box.right, box.bottom};
    const auto frame = [&](LONG value, LONG millimetres, LONG pixels) {
        return value * millimetres * 100 / pixels;
    };
    header->rclFrame = {frame(box.left, header->szlMillimeters.cx, header->szlDevice.cx),
                        frame(box.top, header->szlMillimeters.cy, header->szlDevice.cy),
                        frame(box.right, header->szlMillimeters.cx, header->szlDevice.cx),
                        frame(box.bottom, header->szlMillimeters.cy, header->szlDevice.cy)};
    const drivercore::ScopedMetafile patched(::SetEnhMetaFileBits(UINT(bits.size()), bits.data()));
    ASSERT_TRUE(patched);
    const drivercore::ScopedMetafile copy(::CopyEnhMetaFileA(patched.get(), path.c_str()));
    ASSERT_TRUE(copy);
}

// A bar 6 twips (0.106 mm) wide at 5000 twips (88.19 mm) from the left: a screen pixel of the
// recording's reference device is 0.265 mm, so a page rounded to those pixels anywhere on the way
// shows the bar 0 or 0.265 mm wide, or up to 0.13 mm away from its place.
TEST(PageEmf, AFineDetailOfAVectorPageKeepsItsSizeAndPlace) {
    TempFolder folder;
    const std::string source = folder / "fine.emf";
    writeConverterStylePage(source, RECT{5000, 5000, 5006, 8000});
    const std::string path = folder / "page.emf";
    ASSERT_EQ(write(path, page(ManifestPage::Kind::Vector, kA4ShortPt100, kA4LongPt100, source)),
              std::nullopt);
    // 40 pixels a millimetre around the bar.
    const auto ink = drivercore_tests::inkBox(path, {210, 297, 40, 85, 85, 10, 10});
    ASSERT_TRUE(ink) << "the bar is gone";
    const double twip = 25.4 / 1440;
    EXPECT_NEAR(ink->left, 5000 * twip, 0.03);
    EXPECT_NEAR(ink->right - ink->left, 6 * twip, 0.03);
}

// The converter outlines every filled shape with a hairline of its colour (a pen of width 0), which
// prints text bold: the written page fills its shapes with no pen at all.
// The object each filled shape is drawn right after selecting: the stock null pen when it is filled
// without outline (the converter selects its pen, then its brush, then draws).
int CALLBACK lastSelectionOfShapes(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& state = *reinterpret_cast<std::pair<DWORD, std::vector<DWORD>>*>(data);
    if (record->iType == EMR_SELECTOBJECT) {
        state.first = record->dParm[0];
    } else if (record->iType == EMR_POLYPOLYGON16 || record->iType == EMR_POLYGON16 ||
               record->iType == EMR_POLYPOLYGON || record->iType == EMR_POLYGON) {
        state.second.push_back(state.first);
    }
    return 1;
}

TEST(PageEmf, FilledShapesOfAConvertedPageAreFilledWithoutOutline) {
    TempFolder folder;
    const std::string path = folder / "page.emf";
    ASSERT_EQ(write(path, page(ManifestPage::Kind::Vector, kA4ShortPt100, kA4LongPt100,
                               drivercore_tests::fixture("a4-portrait.emf"))),
              std::nullopt);
    const drivercore::ScopedMetafile written(::GetEnhMetaFileA(path.c_str()));
    ASSERT_TRUE(written);
    std::pair<DWORD, std::vector<DWORD>> state{0, {}};
    ::EnumEnhMetaFile(nullptr, written.get(), lastSelectionOfShapes, &state, nullptr);
    ASSERT_FALSE(state.second.empty()) << "the page has no filled shape";
    for (const DWORD selected : state.second) {
        EXPECT_EQ(selected, ENHMETA_STOCK_OBJECT | NULL_PEN);
    }
}

// A page whose only drawing is a horizontal line has a box without height: the line still lands at its
// place (1 inch from the left and 2 inches from the top of a Letter page on Letter paper).
TEST(PageEmf, APageOfOneHorizontalLineIsPlacedAsAnyOther) {
    TempFolder folder;
    const std::string source = folder / "line.emf";
    writeConverterStylePage(source, RECT{1440, 2880, 7200, 2880}, true);
    const std::string path = folder / "page.emf";
    const drivercore::Paper letter{DMPAPER_LETTER, "Letter", 2159, 2794};
    ASSERT_EQ(write(path, page(ManifestPage::Kind::Vector, 61200, 79200, source), letter), std::nullopt);
    const auto ink = drivercore_tests::inkBox(path, {215.9, 279.4, 10});
    ASSERT_TRUE(ink) << "the line is gone";
    EXPECT_NEAR(ink->left, 25.4, 0.3);
    EXPECT_NEAR(ink->right, 127, 0.3);
    EXPECT_NEAR(ink->top, 50.8, 0.3);
    EXPECT_LT(ink->bottom - ink->top, 0.5);
}

TEST(PageEmf, AMissingOrDamagedPageFileMakesNothing) {
    TempFolder folder;
    const std::string text = folder / "text.emf";
    testing_support::writeFile(text, "not a metafile");
    const std::string grey = folder / "grey.bmp";
    std::string greyBytes = drivercore_tests::bitmapWithBlackBox(8, 8, 0, 0, 1, 1);
    greyBytes[28] = 8; // biBitCount
    testing_support::writeFile(grey, greyBytes);
    const std::string cut = folder / "cut.bmp";
    testing_support::writeFile(cut, drivercore_tests::bitmapWithBlackBox(40, 40, 0, 0, 1, 1).substr(0, 500));
    const std::string folderPage = folder / "a folder.bmp";
    testing_support::createFolders(folderPage);
    struct Case {
        ManifestPage page;
        std::string error;
    };
    const std::vector<Case> cases = {
        {page(ManifestPage::Kind::Vector, 100, 100, folder / "none.emf"),
         "the page file " + folder / "none.emf" + " is missing"},
        {page(ManifestPage::Kind::Vector, 100, 100, text),
         "the page file " + text + " is damaged: it is not an EMF"},
        {page(ManifestPage::Kind::Raster, 100, 100, folder / "none.bmp"),
         "the page file " + folder / "none.bmp" + " is missing"},
        {page(ManifestPage::Kind::Raster, 100, 100, grey),
         "the page file " + grey + " is damaged: it is not a 24-bit uncompressed BMP"},
        {page(ManifestPage::Kind::Raster, 100, 100, cut),
         "the page file " + cut + " is damaged: it is shorter than its pixels"},
        {page(ManifestPage::Kind::Raster, 100, 100, folderPage),
         "cannot read the page file " + folderPage + ": "},
    };
    const std::string path = folder / "page.emf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const auto fault = write(path, c.page);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->exitCode, drivercore::kBadInput);
        EXPECT_EQ(fault->error.substr(0, c.error.size()), c.error);
        EXPECT_FALSE(testing_support::fileExists(path));
    }
}

TEST(PageEmf, AnUnwritablePageFileIsNotWritten) {
    TempFolder folder;
    const std::string path = folder / "missing folder\\page.emf";
    const auto fault = write(path, page(ManifestPage::Kind::Vector, kA4ShortPt100, kA4LongPt100,
                                        drivercore_tests::fixture("a4-portrait.emf")));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->exitCode, drivercore::kNotWritten);
    EXPECT_EQ(fault->error.rfind("cannot write the page file " + path + ": ", 0), 0u) << fault->error;
}

} // namespace
