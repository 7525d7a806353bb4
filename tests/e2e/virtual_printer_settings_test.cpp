// What the user sets in the Tandora printer's preferences changes the next job sent through the real
// queue: the delivered PDF's security, information, opening view and colour, pages per sheet on the
// printers and in the PDF alike, the spool files' folder and the EMF copies. The settings are set
// through the plug-in's own settings code, and once through its pages as a user clicks them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>

#include "driverui/driver_settings.h"
#include "driverui/resource.h"
#include "platform/text.h"
#include "testing/program.h"
#include "testing/registry_tree.h"
#include "testing/temp_folder.h"
#include "testing/unix_command.h"
#include "virtual_printer.h"

namespace {

using namespace std::chrono_literals;
using e2e::PrintedJob;
using testing_support::infoField;
using testing_support::pdfInfo;
using testing_support::shellQuote;
using testing_support::unixPath;

constexpr DWORD kUserThenMachine = lumo::kCurrentUser | lumo::kLocalMachine;

// A Unix command's output, or "exit N: output" when it failed, so that a failed check shows both.
std::string unixOutput(const std::string& command) {
    std::string output;
    const int code = testing_support::runUnix(command, &output);
    return code == 0 ? output : "exit " + std::to_string(code) + ": " + output;
}

// The document catalog's entries as qpdf shows the uncompressed file.
std::string catalog(const std::string& pdfWindowsPath) {
    return unixOutput("qpdf --show-object=$(qpdf --show-object=trailer " +
                      shellQuote(unixPath(pdfWindowsPath)) +
                      " | sed -n 's/.*\\/Root \\([0-9]*\\) \\([0-9]*\\) R.*/\\1,\\2/p') " +
                      shellQuote(unixPath(pdfWindowsPath)));
}

// What qpdf shows of the PDF's encryption, opened with the password.
std::string encryption(const std::string& pdfWindowsPath, const std::string& password) {
    return unixOutput("qpdf --password=" + shellQuote(password) + " --show-encryption " +
                      shellQuote(unixPath(pdfWindowsPath)));
}

// Each line is somewhere in the text.
void expectLines(const std::string& text, std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    }
}

// How many pixels of the PDF's pages (rendered at 20 dpi) are coloured rather than grey.
int colouredPixels(const std::string& pdfWindowsPath) {
    const std::string output = unixOutput(
        "cd \"$(mktemp -d)\" && pdftoppm -r 20 " + shellQuote(unixPath(pdfWindowsPath)) +
        " p && for f in p*.ppm; do convert \"$f\" -colorspace HSL -channel G -separate -threshold 12% "
        "-format '%[fx:mean*w*h]\\n' info:; done");
    int coloured = 0;
    size_t start = 0;
    bool any = false;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end - start);
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) != 0) {
            coloured += std::atoi(line.c_str());
            any = true;
        }
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return any ? coloured : -1;
}

class VirtualPrinterSettings : public e2e::VirtualPrinter {
protected:
    // Each loads a group as the pages load it, lets `edit` change it and saves it for the user, as Apply
    // does.
    static void changePdf(const std::function<void(lumo::PdfSettings&)>& edit) {
        const auto record = std::make_unique<lumo::PdfSettings>();
        ASSERT_TRUE(lumo::loadPdfSettings(*record, kUserThenMachine, lumo::kProductKeyPath, L""));
        edit(*record);
        ASSERT_TRUE(lumo::savePdfSettings(*record, lumo::kCurrentUser, lumo::kProductKeyPath));
    }
    static void changeConverter(const std::function<void(lumo::ConverterSettings&)>& edit) {
        const auto record = std::make_unique<lumo::ConverterSettings>();
        ASSERT_TRUE(lumo::loadConverterSettings(*record, kUserThenMachine, lumo::kProductKeyPath,
                                                lumo::kCurrentSession, L""));
        edit(*record);
        ASSERT_TRUE(lumo::saveConverterSettings(*record, lumo::kCurrentUser, lumo::kProductKeyPath));
    }
    static void changeHook(DWORD kind, const std::function<void(lumo::ApplicationSettings&)>& edit) {
        const auto record = std::make_unique<lumo::ApplicationSettings>();
        ASSERT_TRUE(lumo::loadApplicationSettings(kind, *record, kUserThenMachine, lumo::kProductKeyPath,
                                                  lumo::kCurrentSession, L""));
        edit(*record);
        ASSERT_TRUE(lumo::saveApplicationSettings(kind, *record, lumo::kCurrentUser, lumo::kProductKeyPath));
    }
    static void changeEmf(const std::function<void(lumo::EmfSettings&)>& edit) {
        const auto record = std::make_unique<lumo::EmfSettings>();
        ASSERT_TRUE(lumo::loadEmfSettings(*record, kUserThenMachine, lumo::kProductKeyPath, L""));
        edit(*record);
        ASSERT_TRUE(lumo::saveEmfSettings(*record, lumo::kCurrentUser, lumo::kProductKeyPath));
    }

    // The user's own driver settings are set aside: each test sets what it needs over the machine's.
    testing_support::SetAsideKey userSettings{HKEY_CURRENT_USER, lumo::kProductKeyPath};
};

// One row: the PDF page's settings and what the delivered PDF shows for them.
struct PdfCase {
    const char* what;
    std::function<void(lumo::PdfSettings&)> set;
    std::function<void(const std::string& delivered)> check;
};

template <size_t N>
void setText(wchar_t (&field)[N], const std::wstring& text) {
    ::lstrcpynW(field, text.c_str(), static_cast<int>(N));
}

TEST_F(VirtualPrinterSettings, ThePdfPagesSettingsShapeTheDeliveredPdf) {
    const std::vector<PdfCase> cases{
        {"AES-256 with both passwords, nothing allowed",
         [](lumo::PdfSettings& s) {
             s.securityEnabled = 1;
             s.encryptionLevel = 4;
             s.userPasswordEnabled = 1;
             setText(s.userPassword, L"open sesame");
             s.ownerPasswordEnabled = 1;
             setText(s.ownerPassword, L"Owner-Pass");
         },
         [](const std::string& pdf) {
             EXPECT_NE(pdfInfo(pdf).find("exit"), std::string::npos) << "opens without its password";
             EXPECT_EQ(infoField(pdfInfo(pdf, "-upw 'open sesame'"), "Pages"), "4");
             expectLines(encryption(pdf, "Owner-Pass"),
                         {"R = 6", "Supplied password is owner password",
                          "print high resolution: not allowed", "extract for any purpose: not allowed",
                          "modify annotations: not allowed"});
         }},
        {"AES-128, owner password only, printing and copying allowed",
         [](lumo::PdfSettings& s) {
             s.securityEnabled = 1;
             s.encryptionLevel = 3;
             s.ownerPasswordEnabled = 1;
             setText(s.ownerPassword, L"boss");
             s.allowPrinting = 1;
             s.allowCopying = 1;
         },
         [](const std::string& pdf) {
             EXPECT_EQ(infoField(pdfInfo(pdf), "Encrypted").substr(0, 3), "yes");
             expectLines(encryption(pdf, "boss"),
                         {"R = 4", "stream encryption method: AESv2", "print high resolution: allowed",
                          "extract for any purpose: allowed", "modify other: not allowed"});
         }},
        {"security switched off keeps its stored passwords out of the PDF",
         [](lumo::PdfSettings& s) {
             s.securityEnabled = 0;
             s.userPasswordEnabled = 1;
             setText(s.userPassword, L"unused");
         },
         [](const std::string& pdf) { EXPECT_EQ(infoField(pdfInfo(pdf), "Encrypted"), "no"); }},
        {"document information, opening view and grey",
         [](lumo::PdfSettings& s) {
             setText(s.title, L"見積書 (Q3) \\ final");
             setText(s.author, L"Aiko Tanaka");
             setText(s.subject, L"Quarterly figures");
             setText(s.keywords, L"budget\r\nforecast");
             s.pageLayout = 2;
             s.pageMode = 1;
             s.grayscale = 1;
         },
         [](const std::string& pdf) {
             const std::string info = pdfInfo(pdf);
             EXPECT_EQ(infoField(info, "Title"), "見積書 (Q3) \\ final");
             EXPECT_EQ(infoField(info, "Author"), "Aiko Tanaka");
             EXPECT_EQ(infoField(info, "Subject"), "Quarterly figures");
             EXPECT_NE(infoField(info, "Keywords").find("budget"), std::string::npos) << info;
             const std::string root = catalog(pdf);
             EXPECT_NE(root.find("/PageLayout /TwoColumnLeft"), std::string::npos) << root;
             EXPECT_NE(root.find("/PageMode /UseOutlines"), std::string::npos) << root;
             EXPECT_EQ(colouredPixels(pdf), 0);
         }},
        {"empty information keeps the application's title; colour stays without grey",
         [](lumo::PdfSettings&) {},
         [](const std::string& pdf) {
             EXPECT_EQ(infoField(pdfInfo(pdf), "Title"), "Tandora mixed test document");
             EXPECT_GT(colouredPixels(pdf), 0);
             EXPECT_NE(catalog(pdf).find("/PageLayout /SinglePage"), std::string::npos) << catalog(pdf);
         }},
    };
    for (const PdfCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::deleteRegistryTree(HKEY_CURRENT_USER, lumo::kProductKeyPath);
        changePdf(c.set);
        const PrintedJob job = print("-t 'Settings job' " + shellQuote(document("mixed.pdf")));
        EXPECT_TRUE(job.boxes.empty()) << automation::describe(job.boxes.front());
        ASSERT_FALSE(job.delivered.empty()) << "no PDF arrived";
        c.check(job.delivered);
        // The printers print the document as it is: the PDF's settings are the PDF's own.
        EXPECT_EQ(testing_support::pdfPageCount(job.printed.at("Tnd-PDF-A")), 4);
    }
}

// Two pages a sheet: the four A4 pages come out as two landscape sheets on every printer and in the
// PDF, each page in its place with a border around it.
TEST_F(VirtualPrinterSettings, PagesPerSheetReachThePrintersAndThePdfAlike) {
    changeConverter([](lumo::ConverterSettings& s) {
        s.pagesPerSheet = 2;
        s.drawBorders = 1;
    });
    testing_support::TempFolder folder;
    const std::string series = unixPath(folder / "series.pdf");
    ASSERT_EQ(send("qpdf --empty --pages " + shellQuote(document("mixed.pdf")) + " 1,4,1,4 -- " +
                   shellQuote(series)),
              0);
    const PrintedJob job = print("-t 'Two a sheet' " + shellQuote(series));
    for (const std::string& printer : slotPrinters()) {
        EXPECT_EQ(testing_support::pdfPageCount(job.printed.at(printer)), 2) << printer;
    }
    ASSERT_FALSE(job.delivered.empty());
    EXPECT_EQ(testing_support::pdfPageCount(job.delivered), 2);
    EXPECT_EQ(infoField(pdfInfo(job.delivered), "Page size").substr(0, 9), "841.861 x")
        << "a landscape A4 sheet";
    // The left half of the first sheet is the first page, scaled down: found by rendering.
    const std::string halves = unixOutput(
        "cd \"$(mktemp -d)\" && pdftoppm -r 72 -gray -singlefile " + shellQuote(unixPath(job.delivered)) +
        " sheet && pdftoppm -r 50 -gray -singlefile -f 1 -l 1 " + shellQuote(series) +
        " page && convert sheet.pgm -crop 421x595+0+0 +repage -resize 210x297! left.pgm && "
        "convert page.pgm -resize 210x297! original.pgm && "
        "compare -metric RMSE left.pgm original.pgm null: 2>&1; true");
    const size_t open = halves.find('(');
    ASSERT_NE(open, std::string::npos) << halves;
    EXPECT_LT(std::atof(halves.c_str() + open + 1), 0.15) << halves;
    // The border: a dark line across the middle of the sheet's left cell's edge.
    const std::string border = unixOutput(
        "cd \"$(mktemp -d)\" && pdftoppm -r 72 -gray -singlefile " + shellQuote(unixPath(job.delivered)) +
        " s && convert s.pgm -crop 421x1+0+297 +repage -format '%[fx:minima]' info:");
    EXPECT_LT(std::atof(border.c_str()), 0.5) << border;
}

std::string documentsFolder() {
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    return platform::narrow(path, CP_ACP);
}

// "Save to EMF" keeps each page of the job for the user; the spool files go where the Converter page's
// folder says; a folder that cannot be used holds the job with the reason until it can.
TEST_F(VirtualPrinterSettings, EmfCopiesAndTheOutputFolderFollowTheSettings) {
    testing_support::TempFolder output;
    const std::string copies = documentsFolder() + "\\Tandora EMF";
    const auto copiesBefore = testing_support::folderEntries(copies);
    changeEmf([](lumo::EmfSettings& s) { s.enabled = 1; });
    const std::string missing = output / "not yet";
    changeConverter(
        [&](lumo::ConverterSettings& s) { setText(s.outputDirectory, platform::widen(missing, CP_ACP)); });

    const Snapshot before = snapshot();
    std::string lp;
    ASSERT_EQ(send("lp -d Tandora -t 'Elsewhere' " + shellQuote(document("letter.pdf")), &lp), 0) << lp;
    const std::string jobId = jobIdOf(lp);
    EXPECT_TRUE(waitForJobStatus(jobId, "Output Directory")) << jobStatus(jobId);
    EXPECT_NE(jobStatus(jobId).find("held"), std::string::npos) << jobStatus(jobId);
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty());

    testing_support::createFolders(missing);
    ASSERT_EQ(send("lp -i " + jobId.substr(jobId.find('-') + 1) + " -H resume", &lp), 0) << lp;
    const PrintedJob job = awaitJobs(before);
    for (const std::string& printer : slotPrinters()) {
        EXPECT_EQ(testing_support::pdfPageCount(job.printed.at(printer)), 2) << printer;
    }
    EXPECT_FALSE(job.delivered.empty());
    EXPECT_TRUE(testing_support::folderEntries(spoolFolder()).empty()) << "the spool files went elsewhere";
    EXPECT_TRUE(testing_support::folderEntries(missing).empty()) << "and the engine removed them there";

    std::vector<std::string> fresh;
    for (const std::string& name : testing_support::folderEntries(copies)) {
        if (std::find(copiesBefore.begin(), copiesBefore.end(), name) == copiesBefore.end()) {
            fresh.push_back(name);
        }
    }
    ASSERT_EQ(fresh.size(), 2u) << "one EMF copy a page";
    for (const std::string& name : fresh) {
        EXPECT_EQ(name.substr(name.size() - 4), ".emf") << name;
        const HENHMETAFILE copy = ::GetEnhMetaFileA((copies + "\\" + name).c_str());
        EXPECT_NE(copy, nullptr) << name << " is an EMF";
        ::DeleteEnhMetaFile(copy);
        ::DeleteFileA((copies + "\\" + name).c_str());
    }
}

// The user sets a password and an author on the PDF page's dialogs and applies: the next job's PDF
// opens only with that password and names that author.
TEST_F(VirtualPrinterSettings, SecuritySetOnThePdfPageProtectsTheNextJob) {
    automation::Program preferences;
    ASSERT_TRUE(preferences.start(automation::siblingCommand("tnd-printing-preferences.exe"), true));
    const HWND sheet =
        automation::waitForWindow({L"Tandora Printing Preferences", L"#32770", preferences.processId()}, 30s);
    ASSERT_NE(sheet, nullptr) << preferences.output();
    const HWND tabs = PropSheet_GetTabControl(sheet);
    ::PostMessageW(sheet, PSM_SETCURSEL, 2, 0);
    HWND page = nullptr;
    ASSERT_TRUE(automation::waitUntil(
        [&] {
            const auto pages = automation::childWindows(sheet, {L"PDF", L"#32770"});
            page = pages.empty() ? nullptr : pages.front();
            return page != nullptr;
        },
        10s))
        << "the PDF page did not open; tabs " << tabs;
    ASSERT_TRUE(automation::postClick(page, IDC_PDF_SECURITY));
    const HWND security = automation::waitForWindow({L"Security", L"#32770", preferences.processId()}, 10s);
    ASSERT_NE(security, nullptr);
    EXPECT_TRUE(automation::setChecked(security, IDC_SECURITY_ENABLE, true));
    EXPECT_TRUE(automation::setChecked(security, IDC_SECURITY_USER_ENABLE, true));
    EXPECT_TRUE(automation::setEditText(security, IDC_SECURITY_USER_PASSWORD, L"from the page"));
    EXPECT_TRUE(automation::postClick(security, IDOK));
    EXPECT_TRUE(automation::waitForWindowGone(security, 10s));
    ASSERT_TRUE(automation::postClick(page, IDC_PDF_INFO));
    const HWND description =
        automation::waitForWindow({L"Description", L"#32770", preferences.processId()}, 10s);
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(automation::setEditText(description, IDC_DESCRIPTION_AUTHOR, L"Page User"));
    EXPECT_TRUE(automation::postClick(description, IDOK));
    EXPECT_TRUE(automation::waitForWindowGone(description, 10s));
    EXPECT_TRUE(automation::postClick(sheet, IDOK));
    EXPECT_TRUE(preferences.waitForExit(30s));
    EXPECT_EQ(preferences.exitCode(), 0u) << preferences.output();

    const PrintedJob job = print("-t 'Protected' " + shellQuote(document("letter.pdf")));
    ASSERT_FALSE(job.delivered.empty());
    EXPECT_NE(pdfInfo(job.delivered).find("exit"), std::string::npos) << "opens without the password";
    const std::string opened = pdfInfo(job.delivered, "-upw 'from the page'");
    EXPECT_EQ(infoField(opened, "Author"), "Page User");
    for (const std::string& printer : slotPrinters()) {
        EXPECT_EQ(testing_support::pdfPageCount(job.printed.at(printer)), 2) << printer;
    }
}

// The probe's "key=value" record, once it is written.
std::string probeValue(const std::string& record, const std::string& key) {
    std::string text;
    automation::waitUntil([&] { return testing_support::fileExists(record); }, 30s);
    text = testing_support::fileExists(record) ? testing_support::readFile(record) : std::string();
    const size_t start = text.find(key + "=");
    return start == std::string::npos
               ? std::string()
               : text.substr(start + key.size() + 1, text.find('\n', start) - start - key.size() - 1);
}

// The path a message carried: UTF-16 bytes as hexadecimal, up to the terminating zero.
std::string carriedPath(const std::string& hex) {
    std::wstring path;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
        const auto byte = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
        const wchar_t c = static_cast<wchar_t>(byte(i) | (byte(i + 2) << 8));
        if (c == 0) {
            break;
        }
        path.push_back(c);
    }
    return platform::narrow(path, CP_UTF8);
}

// Receivers of the hooks as a user's programs would be: a window for WM_COPYDATA, a named pipe server.
class Receiver {
public:
    Receiver(std::initializer_list<std::pair<const char*, std::string>> variables) {
        for (const auto& [name, value] : variables) {
            ::SetEnvironmentVariableA(name, value.c_str());
        }
        started_ = program_.start(automation::siblingCommand("tnd-hook-probe.exe"));
        for (const auto& [name, value] : variables) {
            ::SetEnvironmentVariableA(name, nullptr);
        }
    }
    [[nodiscard]] bool started() const { return started_; }
    ~Receiver() {
        if (program_.running()) {
            program_.kill();
        }
    }

private:
    automation::Program program_;
    bool started_ = false;
};

// The pre-processor gets the document before its pages are made (here by WM_COPYDATA to a window), the
// pre-converter the complete job description before the engine sees the job (here through a named
// pipe), and the job prints as always.
TEST_F(VirtualPrinterSettings, ThePreHooksReceiveTheJobOnItsWayToThePrinters) {
    changeHook(lumo::kPreprocessor, [](lumo::ApplicationSettings& s) {
        s.enabled = 1;
        s.transferMode = lumo::kTransferCopyData;
        setText(s.windowClass, L"TndJobWatcher");
        s.messageId = 4711;
        s.timeout = 20000;
    });
    changeHook(lumo::kPreconverter, [](lumo::ApplicationSettings& s) {
        s.enabled = 1;
        s.transferMode = lumo::kTransferPipe;
        setText(s.pipeName, L"tnd-job-watcher");
        s.pipeMessageSize = 2048;
        s.timeout = 20000;
    });
    testing_support::TempFolder records;
    const std::string windowRecord = records / "window.txt";
    const std::string pipeRecord = records / "pipe.txt";
    const Receiver window{{"TND_PROBE_ROLE", "window"},
                          {"TND_PROBE_CLASS", "TndJobWatcher"},
                          {"TND_PROBE_RECORD", windowRecord}};
    const Receiver pipe{{"TND_PROBE_ROLE", "pipe"},
                        {"TND_PROBE_PIPE", "\\\\.\\pipe\\tnd-job-watcher"},
                        {"TND_PROBE_RECORD", pipeRecord}};
    ASSERT_TRUE(window.started() && pipe.started());
    ASSERT_TRUE(
        automation::waitUntil([] { return ::FindWindowW(L"TndJobWatcher", nullptr) != nullptr; }, 20s));

    const PrintedJob job = print("-t 'Watched job' " + shellQuote(document("letter.pdf")));
    for (const std::string& printer : slotPrinters()) {
        EXPECT_EQ(testing_support::pdfPageCount(job.printed.at(printer)), 2) << printer;
    }
    EXPECT_EQ(probeValue(windowRecord, "data"), "4711");
    const std::string document = carriedPath(probeValue(windowRecord, "bytes"));
    EXPECT_EQ(document.substr(0, 2), "Z:") << document;
    EXPECT_EQ(document.substr(document.size() - 4), ".pdf") << document;
    const std::string description = carriedPath(probeValue(pipeRecord, "bytes"));
    EXPECT_EQ(probeValue(pipeRecord, "bytes").size(), 2048u * 2) << "one message of the pipe's size";
    EXPECT_EQ(::lstrcmpiA(description.substr(0, spoolFolder().size()).c_str(), spoolFolder().c_str()), 0)
        << description;
    EXPECT_EQ(description.substr(description.size() - 8), ".ini.tmp") << description;
}

} // namespace
