// A job as the backend hands it to the job writer, in a test's own registry root and installation: the
// spool folder, an engine file as the post-converter (the fake system records its start), and a work
// folder with the job's PDF and a manifest of two pages, a converter's vector page and a raster page.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivercore/jobwriter/prepare_job.h"
#include "drivercore/jobwriter/write_job.h"
#include "testing/fake_system.h"
#include "testing/temp_folder.h"
#include "testing/test_registry_root.h"

namespace drivercore_tests {

// An installation in the test's registry root that the job writer takes jobs into: its spool folder, and
// an engine file as the post-converter on the command line (a fake system only records its start).
void installForJobs(testing_support::TestRegistryRoot& registry, const std::string& installation,
                    const std::string& engine);

class ConvertedJob : public ::testing::Test {
protected:
    testing_support::TempFolder root;
    testing_support::TestRegistryRoot registry;
    testing_support::FakeSystem system;
    std::string installation = root / "Tandora";
    std::string spool = installation + "\\Output";
    std::string engine = installation + "\\Tandora.exe";
    std::string work = root / "job work";
    std::string manifest = work + "\\job.manifest";
    std::string document = work + "\\job.pdf";
    std::string settingsFile = work + "\\job.settings";
    std::vector<std::string> pages; // the manifest's page files

    void SetUp() override;

    // The manifest mode (the spool files and the engine's start) and the --prepare mode (the settings
    // file; the pre-processor as the hooks say).
    drivercore::JobReport writeJob();
    drivercore::PrepareReport prepare();

    // The job's files are named after the (fixed) clock and this process.
    [[nodiscard]] std::string base() const;
    [[nodiscard]] std::vector<std::string> spoolFiles() const;
};

} // namespace drivercore_tests
