// The real converters on the mixed test document: each page in its planned form, and EMF pages
// whose drawing lies on the page.
#include "drivercore/backend/conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <algorithm>
#include <thread>

#include "drivercore/backend/pdf_facts.h"
#include "drivercore/backend/process.h"
#include "drivercore/backend/tests/scratch_folder.h"

namespace backend {
namespace {

namespace fs = std::filesystem;

// mixed.pdf is the four-page test document from the folder the build names in TND_TEST_DOCUMENTS.
const std::string kDocument = TND_TEST_DOCUMENTS "/mixed.pdf";

// The four 32-bit edges of the drawing as the EMF header stores them.
struct EmfBounds {
    int32_t left, top, right, bottom;
};

// Reads the first 24 bytes of the file: after the record type and size (4 bytes each) come the
// bounds. A shorter file leaves the missing bytes zero.
EmfBounds boundsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[24] = {};
    file.read(header, sizeof(header));
    EmfBounds bounds{};
    std::memcpy(&bounds, header + 8, sizeof(bounds));
    return bounds;
}

// Each test gets its own fresh scratch folder in work_.
class ConversionTest : public testing_support::ScratchFolderTest {
protected:
    ConversionTest() : ScratchFolderTest("tnd-conversion-") {}
};

TEST_F(ConversionTest, EachPageBecomesTheFileOfItsMode) {
    // The pages' sizes in points: A4 portrait, A4 landscape, Letter, A4 portrait.
    const std::vector<PageSize> sizes{{595.276, 841.89}, {841.89, 595.276}, {612, 792}, {595.276, 841.89}};
    const std::vector<PageMode> modes{PageMode::Text, PageMode::Outlines, PageMode::Raster, PageMode::Text};
    std::vector<int> progress;
    const Conversion conversion =
        convertPages(kDocument, work_, sizes, modes, [&progress](int done) { progress.push_back(done); });
    ASSERT_TRUE(conversion.error.empty()) << conversion.error;
    ASSERT_EQ(conversion.pages.size(), 4u);
    EXPECT_EQ(conversion.pages[0].mode, PageMode::Text);
    EXPECT_EQ(conversion.pages[1].mode, PageMode::Outlines);
    EXPECT_EQ(conversion.pages[2].mode, PageMode::Raster);
    // A raster page becomes a BMP named after its page number counted from 1.
    EXPECT_EQ(conversion.pages[2].file, work_ + "/page3.bmp");
    for (const ConvertedPage& page : conversion.pages) {
        EXPECT_TRUE(fs::file_size(page.file) > 0) << page.file;
    }
    // The EMF drawing is in 1/20 point from the page's top-left corner: it lies on the page.
    for (int page : {0, 1}) {
        const EmfBounds bounds = boundsOf(conversion.pages[static_cast<size_t>(page)].file);
        EXPECT_GE(bounds.left, 0);
        EXPECT_GE(bounds.top, 0);
        // Twentieths of a point: A4's 595.276 points of width allow at most 11905.5.
        EXPECT_LE(bounds.right, sizes[static_cast<size_t>(page)].width * 20);
        EXPECT_LE(bounds.bottom, sizes[static_cast<size_t>(page)].height * 20);
        // The drawing must be wider than 200 points (4000 twentieths), so a page that is drawn but
        // shrunk to a corner fails.
        EXPECT_GT(bounds.right - bounds.left, 200 * 20) << "page " << page + 1 << " drawn too small";
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 4);
    // Nothing but the page files and the converter's font map is left in the work folder: no
    // PostScript, no page extracts, no numbered converter output, no logs.
    for (const auto& entry : fs::directory_iterator(work_)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests only for the prefix "page".
        EXPECT_TRUE(name.rfind("page", 0) == 0 || name == "fonts.map") << name;
    }
}

TEST_F(ConversionTest, RunsAtOnceGiveThePagesOfRunsOneAfterAnother) {
    const std::vector<PageSize> sizes{{595.276, 841.89}, {841.89, 595.276}, {612, 792}, {595.276, 841.89}};
    const std::vector<PageMode> modes{PageMode::Text, PageMode::Outlines, PageMode::Raster, PageMode::Text};
    const std::string alone = work_ + "/alone";
    const std::string together = work_ + "/together";
    fs::create_directories(alone);
    fs::create_directories(together);
    // The trailing argument is 1 for this run and 4 for the next; the files the two runs give must
    // match.
    const Conversion first = convertPages(
        kDocument, alone, sizes, modes, [](int) {}, 1);
    std::vector<int> progress;
    const Conversion second = convertPages(
        kDocument, together, sizes, modes, [&progress](int done) { progress.push_back(done); }, 4);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_TRUE(second.error.empty()) << second.error;
    ASSERT_EQ(second.pages.size(), 4u);
    for (size_t page = 0; page < 4; ++page) {
        EXPECT_EQ(second.pages[page].mode, first.pages[page].mode);
        EXPECT_EQ(fs::path(second.pages[page].file).filename(), fs::path(first.pages[page].file).filename());
        // Equal file sizes page by page show that running several at once does not change the
        // output.
        EXPECT_EQ(fs::file_size(second.pages[page].file), fs::file_size(first.pages[page].file)) << page + 1;
    }
    // The count told covers every page, once all are done, and never more.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 4);
    // The count told never goes past the number of pages, even while runs finish in any order.
    EXPECT_LE(*std::max_element(progress.begin(), progress.end()), 4);
    for (const auto& entry : fs::directory_iterator(together)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("page", 0) == 0 || name == "fonts.map") << name;
    }
}

TEST_F(ConversionTest, CancellingStopsRunsAtOnce) {
    const std::vector<PageSize> sizes{{595.276, 841.89}, {841.89, 595.276}, {612, 792}, {595.276, 841.89}};
    const std::vector<PageMode> modes{PageMode::Text, PageMode::Outlines, PageMode::Raster, PageMode::Text};
    const Conversion conversion = convertPages(
        kDocument, work_, sizes, modes, [](int done) { cancelRequested = done >= 1 ? 1 : 0; }, 3);
    // The flag is cleared at once, so no later test in this process starts out cancelled.
    cancelRequested = 0;
    EXPECT_TRUE(conversion.cancelled);
    EXPECT_FALSE(conversion.error.empty());
    // A cancelled conversion gives no pages at all, not only the pages finished so far.
    EXPECT_TRUE(conversion.pages.empty());
}

TEST_F(ConversionTest, ThreadsAreOneForZeroAndAtMostTheProcessorsAndEight) {
    // hardware_concurrency may give 0, hence the floor of 1.
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(converterThreads(0), 1);
    EXPECT_EQ(converterThreads(1), 1);
    EXPECT_EQ(converterThreads(2), std::min(2, processors));
    EXPECT_EQ(converterThreads(999), std::min(8, processors));
    // The largest 32-bit count is still clamped to 8 and the processors.
    EXPECT_EQ(converterThreads(4294967295u), std::min(8, processors));
}

TEST_F(ConversionTest, RasterResolutionShrinksForHugePages) {
    EXPECT_EQ(rasterResolution({{595, 842}}, {1}), 150);
    // A 2A0 page (4768 x 6741 points) lowers the resolution, but never below 10.
    const int poster = rasterResolution({{595, 842}, {4768, 6741}}, {1, 2}); // 2A0
    EXPECT_LT(poster, 150);
    EXPECT_GE(poster, 10);
}

TEST_F(ConversionTest, ADamagedDocumentIsAnErrorNotAHang) {
    const std::string damaged = work_ + "/damaged.pdf";
    // A catalog without pages, xref table or page tree: the converters must fail on it rather than
    // wait until the limit.
    std::ofstream(damaged)
        << "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    const Conversion conversion = convertPages(damaged, work_, {{595, 842}}, {PageMode::Raster}, [](int) {});
    EXPECT_FALSE(conversion.error.empty());
    EXPECT_TRUE(conversion.pages.empty());
}

} // namespace
} // namespace backend
