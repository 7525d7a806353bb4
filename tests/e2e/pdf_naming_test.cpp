// The PDF option of the installed product under each naming rule, from a submitted job to the file
// in the user's folder: named after the document or by date and time, numbered or replacing when
// the name is taken, or not made at all when the option is off. No printer prints here except where
// the option is off, so that each job is the PDF's alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "product_in_use.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"

namespace {

using namespace std::chrono_literals;

constexpr char kDocument[] = "Quarterly report.docx";

std::string localTimeDigits() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    std::array<char, 16> digits{};
    std::snprintf(digits.data(), digits.size(), "%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return digits.data();
}

struct NamingCase {
    const char* rule;
    bool pdfOn;
    std::optional<bool> sameName; // the "SameName.PDF" pair; nothing: neither key in the file
    bool overwrite;
    std::vector<std::pair<std::string, std::string>> existing; // file name and content, there before
    std::string arrives; // a pattern of the one new or changed file's name; empty: none
    bool logged;         // a PDF line in the job log
};

const NamingCase kCases[] = {
    {"same name", true, true, false, {}, R"(Quarterly report\.pdf)", true},
    {"same name, taken twice: numbered",
     true,
     true,
     false,
     {{"Quarterly report.pdf", "first"}, {"Quarterly report(1).pdf", "second"}},
     R"(Quarterly report\(2\)\.pdf)",
     true},
    {"same name, taken: replaced",
     true,
     true,
     true,
     {{"Quarterly report.pdf", "old"}},
     R"(Quarterly report\.pdf)",
     false},
    {"date and time", true, false, false, {{"Quarterly report.pdf", "unrelated"}}, R"(\d{14}\.pdf)", true},
    {"naming keys missing: date and time", true, std::nullopt, false, {}, R"(\d{14}\.pdf)", true},
    {"option off", false, true, false, {}, "", false},
};

void PrintTo(const NamingCase& row, std::ostream* out) {
    *out << row.rule;
}

class PdfNaming : public e2e::ProductInUse, public ::testing::WithParamInterface<NamingCase> {
protected:
    void SetUp() override {
        ProductInUse::SetUp();
        emptySpoolFolder();
    }
};

TEST_P(PdfNaming, DeliversThePdfAsTheRuleSays) {
    const NamingCase& row = GetParam();
    const testing_support::TempFolder folder;
    for (const auto& [name, content] : row.existing) {
        testing_support::writeFile(folder / name, content);
    }
    // With the option off the job needs a printer; otherwise none prints, and the PDF is the only output.
    std::vector<std::string> settings{"[Printers]",
                                      "Available1=1",
                                      row.pdfOn ? "Printer1=" : "Printer1=Tnd-PDF-C",
                                      "[PDF File]",
                                      std::string("yes=") + (row.pdfOn ? "1" : "0"),
                                      "Folder=" + folder.path(),
                                      std::string("Overwrite=") + (row.overwrite ? "1" : "0"),
                                      std::string("Seqnumber=") + (row.overwrite ? "0" : "1")};
    if (row.sameName) {
        settings.push_back(std::string("SameName.PDF=") + (*row.sameName ? "1" : "0"));
        settings.push_back(std::string("yyyymmddmm.PDF=") + (*row.sameName ? "0" : "1"));
    }
    settings.insert(settings.end(), {"[Interactive Mode]", "Enable=0"});
    writeSettings(settings);
    setJobLog(true);
    const e2e::JobLogTail log;
    const auto printerPdfs = testing_support::pdfFiles(testing_support::cupsOutputFolder("Tnd-PDF-C"));

    const std::string earliest = localTimeDigits();
    const auto job = testing_support::submitJob("--pdf --name \"" + std::string(kDocument) + "\"");
    const std::string latest = localTimeDigits();
    ASSERT_TRUE(testing_support::cleanRun(job)) << testing_support::describeRun(job);

    std::vector<std::string> arrived;
    for (const std::string& name : testing_support::folderEntries(folder.path())) {
        const auto before = std::find_if(row.existing.begin(), row.existing.end(),
                                         [&](const auto& file) { return file.first == name; });
        if (before == row.existing.end() || testing_support::readFile(folder / name) != before->second) {
            arrived.push_back(name);
        }
    }
    if (row.arrives.empty()) {
        EXPECT_EQ(arrived, std::vector<std::string>{});
    } else {
        ASSERT_EQ(arrived.size(), 1u) << testing::PrintToString(arrived);
        EXPECT_TRUE(std::regex_match(arrived[0], std::regex(row.arrives))) << arrived[0];
        EXPECT_EQ(testing_support::pdfPageCount(folder / arrived[0]), 3) << arrived[0];
        if (!row.sameName.value_or(false)) {
            const std::string digits = arrived[0].substr(0, 14);
            EXPECT_TRUE(earliest <= digits && digits <= latest)
                << digits << " not in " << earliest << "…" << latest;
        }
    }
    std::vector<std::string> expectedLog;
    if (!row.pdfOn) {
        expectedLog.emplace_back("\"Quarterly report.docx\", \"Tnd-PDF-C\", 3, \"OK\"");
        EXPECT_TRUE(
            testing_support::waitForNewPdf(testing_support::cupsOutputFolder("Tnd-PDF-C"), printerPdfs, 30s))
            << "the printer did not print";
    }
    if (row.logged) {
        expectedLog.push_back("\"" + folder.path() + "\\" + arrived.at(0) + "\", \"" +
                              e2e::pdfLogPrinterField() + "\", 3, \"OK\"");
    }
    EXPECT_EQ(log.newLines(), expectedLog);
    EXPECT_EQ(testing_support::folderEntries(spoolFolder()), std::vector<std::string>{})
        << "the spool PDF is delivered or deleted, never left";
}

INSTANTIATE_TEST_SUITE_P(EachRule, PdfNaming, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NamingCase>& info) {
                             std::string name;
                             for (const char* c = info.param.rule; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

} // namespace
