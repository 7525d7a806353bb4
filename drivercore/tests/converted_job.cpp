// The converted job of the job writer's tests.
#include "drivercore/tests/converted_job.h"

#include "drivercore/jobwriter/job_files.h"
#include "drivercore/tests/page_picture.h"
#include "platform/text.h"

namespace drivercore_tests {

// The initialisers run in the header's declaration order (root, installation, spool, engine, work,
// manifest), so each path can be built from the ones declared before it.
InstalledJobWriter::InstalledJobWriter(const std::string& installationName, const std::string& workName)
    : installation(root / installationName), spool(installation + "\\Output"),
      engine(installation + "\\Tandora.exe"), work(root / workName), manifest(work + "\\job.manifest") {}

void InstalledJobWriter::SetUp() {
    // Both folders are created before any test writes into them; the engine path only needs to
    // exist as a file.
    testing_support::createFolders(spool);
    testing_support::createFolders(work);
    testing_support::writeFile(engine, "MZ");
    registry.setInstallationDirectory(installation);
    // The machine hive's post-converter group, when enabled, names the engine file as its
    // executable.
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Enabled", 1);
    registry.setText(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Executable File",
                     platform::widen(engine, CP_ACP));
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Application\\Postconverter", L"Transfer Mode", 0);
    // A fixed clock makes the job's base name reproducible, which is what base() relies on.
    system.clock = testing_support::makeLocalTime(2026, 12, 24, 9, 30, 0);
}

drivercore::JobReport InstalledJobWriter::writeJob() {
    // The writer reads the test's own registry root through registry.key(), never the real
    // installation's settings.
    return drivercore::writeJobFromManifest(platform::widen(manifest, CP_ACP), registry.key(), system);
}

std::string InstalledJobWriter::base() const {
    // This matches the writer's name only while no file in the spool already claims it.
    return drivercore::newJobBaseName(*system.clock, ::GetCurrentProcessId());
}

std::vector<std::string> InstalledJobWriter::spoolFiles() const {
    return testing_support::folderEntries(spool);
}

void ConvertedJob::SetUp() {
    InstalledJobWriter::SetUp();
    // Every group present, as the installation leaves them: none falls back to its defaults.
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter", L"Enabled", 1);
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\PDF", L"Enabled", 0);
    registry.setNumber(HKEY_LOCAL_MACHINE, L"Converter\\EMF", L"Enabled", 0);
    // Page 1 is a copy of the fixture EMF as a vector page, and page 2 is a bitmap written
    // directly.
    pages = {work + "\\page 1.emf", work + "\\page 2.bmp"};
    ::CopyFileA(fixture("a4-portrait.emf").c_str(), pages[0].c_str(), FALSE);
    testing_support::writeFile(pages[1], bitmapWithBlackBox(30, 40, 5, 5, 25, 35));
    testing_support::writeFile(document, "%PDF-1.4 the job as the application printed it\n");
    // The manifest lists one key per line; each page line gives its kind, two numbers and the path
    // of its file.
    testing_support::writeFile(manifest,
                               "tandora-job 1\ntitle=Minutes\ncopies=1\npaper-code=9\npaper-name=A4\n"
                               "paper-width=2100\npaper-length=2970\npdf=" +
                                   document + "\npage=vector 59528 84189 " + pages[0] +
                                   "\npage=raster 59528 84189 " + pages[1] + "\n");
}

drivercore::PrepareReport ConvertedJob::prepare() {
    // The prepare mode reads the same document and writes `settingsFile` under the same registry
    // root.
    return drivercore::prepareJob(platform::widen(document, CP_ACP), platform::widen(settingsFile, CP_ACP),
                                  registry.key(), system);
}

} // namespace drivercore_tests
