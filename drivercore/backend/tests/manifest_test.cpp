// The manifest the job writer reads.
#include "drivercore/backend/manifest.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

TEST(ManifestTest, NamesEveryFactOfTheJobWithWindowsPaths) {
    Manifest manifest{
        "\xE6\x97\xA5 Report", 2, Paper{9, "A4", 2100, 2970}, "/home/al/.cache/tandora/job-7-1/job.pdf", {}};
    manifest.pages.push_back({PageMode::Text, {595.276, 841.89}, "/w/page1.emf"});
    manifest.pages.push_back({PageMode::Outlines, {841.89, 595.276}, "/w/page2.emf"});
    manifest.pages.push_back({PageMode::Raster, {612, 792}, "/w/page3.bmp"});
    // Unix paths gain "Z:" and backslashes. Text and Outlines pages are both written as "vector",
    // Raster as "raster". Sizes are points times 100, rounded: 595.276 gives 59528 and 841.89
    // gives 84189.
    EXPECT_EQ(manifestText(manifest), "tandora-job 1\n"
                                      "title=\xE6\x97\xA5 Report\n"
                                      "copies=2\n"
                                      "paper-code=9\n"
                                      "paper-name=A4\n"
                                      "paper-width=2100\n"
                                      "paper-length=2970\n"
                                      "pdf=Z:\\home\\al\\.cache\\tandora\\job-7-1\\job.pdf\n"
                                      "page=vector 59528 84189 Z:\\w\\page1.emf\n"
                                      "page=vector 84189 59528 Z:\\w\\page2.emf\n"
                                      "page=raster 61200 79200 Z:\\w\\page3.bmp\n");
}

} // namespace
} // namespace backend
