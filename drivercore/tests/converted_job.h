// A job as the backend hands it to the job writer, in a test's own registry root and installation: the
// spool folder, an engine file as the post-converter (the fake system records its start), and a work
// folder for the job's files.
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

// An installation in the test's registry root that the job writer takes jobs into (`installation`, its
// spool folder, an engine file as the post-converter on the command line, which a fake system only
// records the start of), a work folder for the job's manifest and files, and a fixed clock.
class InstalledJobWriter : public ::testing::Test {
protected:
    // Folder names below the test's own folder.
    InstalledJobWriter(const std::string& installationName, const std::string& workName);

    testing_support::TempFolder root;
    testing_support::TestRegistryRoot registry;
    testing_support::FakeSystem system;
    std::string installation;
    std::string spool;
    std::string engine;
    std::string work;
    std::string manifest;

    void SetUp() override;

    // The manifest mode: the spool files and the engine's start.
    drivercore::JobReport writeJob();

    // The job's files are named after the (fixed) clock and this process.
    [[nodiscard]] std::string base() const;
    [[nodiscard]] std::vector<std::string> spoolFiles() const;
};

// A job as the backend hands it over: the job's PDF and a manifest of two pages, a converter's vector
// page and a raster page, with every settings group present.
class ConvertedJob : public InstalledJobWriter {
protected:
    ConvertedJob() : InstalledJobWriter("Tandora", "job work") {}

    std::string document = work + "\\job.pdf";
    std::string settingsFile = work + "\\job.settings";
    std::vector<std::string> pages; // the manifest's page files

    void SetUp() override;

    // The --prepare mode: the settings file; the pre-processor as the hooks say.
    drivercore::PrepareReport prepare();
};

} // namespace drivercore_tests
