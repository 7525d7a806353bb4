// The product installed with the built installer and used as its user would: the settings and
// placement files of the test prefix's user written for each test (and put back afterwards), jobs
// submitted through the installed driver settings, and the job log read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/kept_file.h"
#include "testing/program.h"
#include "testing/submitted_job.h"

namespace e2e {

class ProductInUse : public ::testing::Test {
protected:
    // Installs silently once per test suite, removes the installation and restores the files after.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    [[nodiscard]] static std::string installFolder();
    [[nodiscard]] static std::string spoolFolder();
    // Deletes whatever an earlier test left in the spool folder: a job left waiting there changes what
    // the engine does with the next one.
    static void emptySpoolFolder();
    // Replaces the user's Tandi.ini (CR LF line ends are added to each line).
    static void writeSettings(const std::vector<std::string>& lines);
    // "Log File" "Enable" of the user's Place.ini.
    static void setJobLog(bool on);
    // Starts the installed settings window as its Start menu entry does ("/m"); its dialog once it is
    // visible, null when it did not appear in time.
    [[nodiscard]] static HWND startSettingsWindow(automation::Program& window);

private:
    static inline bool installed_ = false;
    static inline std::string installProblem_;
    static inline std::unique_ptr<testing_support::KeptFile> settings_;
    static inline std::unique_ptr<testing_support::KeptFile> placement_;
};

// The lines that the engine appends to today's job log after this holder was made, each without its
// timestamp (which is checked for its form: "yyyy/mm/dd hh:mm:ss ").
class JobLogTail {
public:
    JobLogTail();
    [[nodiscard]] std::vector<std::string> newLines() const;
    [[nodiscard]] const std::string& file() const { return file_; }

private:
    std::string file_;
    size_t sizeBefore_ = 0;
};

// "PDFファイル", the printer field of a PDF line, as the log file holds it (code page 932).
[[nodiscard]] std::string pdfLogPrinterField();

} // namespace e2e
