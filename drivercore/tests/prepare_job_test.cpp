// The job writer's run before a job's conversion (`--prepare`) in this process: the settings file the
// backend follows, with every key, texts in UTF-8 with their escapes, the passwords decrypted and the
// model's defaults (and a note) for a group that cannot be read; a file that appears complete or not at
// all; the pre-processor run with the document after the file is written; refusals with their exit
// codes that write nothing and run nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drivercore/jobwriter/job_settings.h"
#include "drivercore/jobwriter/prepare_job.h"
#include "drivercore/jobwriter/settings_file.h"
#include "drivercore/tests/converted_job.h"
#include "driverui/driver_settings.h"
#include "platform/text.h"

namespace {

using drivercore::HookOutcome;
using drivercore::HookStage;
using drivercore::PrepareReport;

// One call of the pre-processor hook, kept so a test can check its stage, root key and document
// path.
struct HookCall {
    HookStage stage;
    std::string rootKey;
    std::wstring path;
};

class PrepareJob : public drivercore_tests::ConvertedJob {
protected:
    // Every hook call appends here and nothing clears it, so the count also tells whether the hook
    // ran at all.
    std::vector<HookCall> hookCalls;
    // Returned by every hook call; a test sets it to choose how the pre-processor turns out.
    HookOutcome hookAnswer;
    // Runs inside the hook, while the job writer waits for it, so a test can inspect the files at
    // that moment.
    std::function<void()> whileHookRuns;

    // Runs the job writer on the fixture's document and settings file, with their paths widened
    // from the ANSI code page. The hook records each call, runs whileHookRuns, then gives back
    // hookAnswer.
    PrepareReport run() {
        return drivercore::prepareJob(
            platform::widen(document, CP_ACP), platform::widen(settingsFile, CP_ACP), registry.key(), system,
            [this](HookStage stage, const std::string& rootKey, const std::wstring& path, platform::System&) {
                hookCalls.push_back({stage, rootKey, path});
                if (whileHookRuns) {
                    whileHookRuns();
                }
                return hookAnswer;
            });
    }

    // As the property pages save: the user's own hive.
    void save(const lumo::PdfSettings& record) const {
        // ASSERT_TRUE in a void helper ends only this helper; the test itself goes on.
        ASSERT_TRUE(lumo::savePdfSettings(record, lumo::kCurrentUser, registry.path()));
    }
    void save(const lumo::ConverterSettings& record) const {
        ASSERT_TRUE(lumo::saveConverterSettings(record, lumo::kCurrentUser, registry.path()));
    }

    // The file's key=value lines after its first line, as written (values still escaped).
    [[nodiscard]] std::multimap<std::string, std::string> lines() const {
        // This is a multimap because "note" can appear on several lines.
        std::multimap<std::string, std::string> values;
        const std::string text = testing_support::readFile(settingsFile);
        // Starts after the first newline, which skips the version line.
        size_t start = text.find('\n') + 1;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            // Splits at the first '=' only, so a value like "tab\there = fine" keeps its own '='.
            values.emplace(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
            // Every line ends in a newline, so the last one moves start to text.size() and the
            // loop stops.
            start = end + 1;
        }
        return values;
    }

    // "<missing>" tells an absent key apart from a key whose value is empty, which the empty-text
    // case needs.
    [[nodiscard]] std::string value(const std::string& key) const {
        const auto values = lines();
        const auto found = values.find(key);
        return found == values.end() ? "<missing>" : found->second;
    }
};

template <size_t N>
void copyText(wchar_t (&field)[N], const std::wstring& text) {
    // Requires room for the terminator, which the copy below includes.
    ASSERT_LT(text.size(), N);
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// Undoes the escapes: what a reader of the file gets back.
std::string unescaped(const std::string& value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const char next = value[++i];
        // "\\n" becomes a line break and "\\r" a carriage return; any other escaped character
        // stands for itself. So "C:\\\\Users" reads back as "C:\\Users".
        text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return text;
}

TEST_F(PrepareJob, EverySettingIsWrittenUnderItsKeyInOrder) {
    auto pdf = std::make_unique<lumo::PdfSettings>();
    // Each number its own, so that a value under the wrong key shows.
    pdf->enabled = 1;
    pdf->multipage = 0;
    pdf->pageLayout = 3;
    pdf->pageMode = 5;
    pdf->grayscale = 7;
    pdf->blackAndWhite = 8;
    pdf->securityEnabled = 9;
    pdf->encryptionLevel = 4;
    pdf->userPasswordEnabled = 11;
    pdf->ownerPasswordEnabled = 12;
    pdf->allowPrinting = 13;
    pdf->allowCopying = 14;
    pdf->allowChanging = 15;
    pdf->allowCommenting = 16;
    // The largest 32-bit value, set here although the expected file has no line for it.
    pdf->imageQuality = 4294967295u;
    copyText(pdf->title, L"Quarterly report");
    copyText(pdf->author, L"A. Author");
    copyText(pdf->subject, L"Figures");
    copyText(pdf->keywords, L"q3, sales");
    copyText(pdf->producer, L"Producer 2");
    copyText(pdf->creator, L"Creator 3");
    copyText(pdf->userPassword, L"open");
    copyText(pdf->ownerPassword, L"change");
    save(*pdf);
    auto converter = std::make_unique<lumo::ConverterSettings>();
    converter->enabled = 1;
    converter->pagesPerSheet = 16;
    converter->drawBorders = 17;
    converter->threads = 18;
    // Written back as 4294967295, which shows the value is printed unsigned and not as -1.
    converter->showProgress = 4294967295u;
    save(*converter);

    const PrepareReport report = run();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.notes, std::vector<std::string>{});
    // 22 pdf lines plus 4 converter lines make 26, the count that the escaping test relies on.
    // Each password line follows its enabled flag.
    EXPECT_EQ(testing_support::readFile(settingsFile), "tandora-settings 1\n"
                                                       "pdf.enabled=1\n"
                                                       "pdf.multipage=0\n"
                                                       "pdf.page-layout=3\n"
                                                       "pdf.page-mode=5\n"
                                                       "pdf.grayscale=7\n"
                                                       "pdf.black-and-white=8\n"
                                                       "pdf.security=9\n"
                                                       "pdf.encryption-level=4\n"
                                                       "pdf.user-password-enabled=11\n"
                                                       "pdf.user-password=open\n"
                                                       "pdf.owner-password-enabled=12\n"
                                                       "pdf.owner-password=change\n"
                                                       "pdf.allow-printing=13\n"
                                                       "pdf.allow-copying=14\n"
                                                       "pdf.allow-changing=15\n"
                                                       "pdf.allow-commenting=16\n"
                                                       "pdf.title=Quarterly report\n"
                                                       "pdf.author=A. Author\n"
                                                       "pdf.subject=Figures\n"
                                                       "pdf.keywords=q3, sales\n"
                                                       "pdf.producer=Producer 2\n"
                                                       "pdf.creator=Creator 3\n"
                                                       "converter.pages-per-sheet=16\n"
                                                       "converter.draw-borders=17\n"
                                                       "converter.threads=18\n"
                                                       "converter.show-progress=4294967295\n");
    // The run adds only job.settings to the fixture's inputs and leaves no ".tmp" behind.
    EXPECT_EQ(
        testing_support::folderEntries(work),
        (std::vector<std::string>{"job.manifest", "job.pdf", "job.settings", "page 1.emf", "page 2.bmp"}));
}

TEST_F(PrepareJob, TextsAreUtf8OnOneLineWithTheirBreaksAndBackslashesEscaped) {
    struct Case {
        std::wstring text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {L"Line 1\nLine 2", "Line 1\\nLine 2"},
        {L"C:\\Users\\", "C:\\\\Users\\\\"},
        {L"a\r\nb", "a\\r\\nb"},
        // A backslash before an "n" stays apart from a line break.
        {L"\\n is no break", "\\\\n is no break"},
        {L"見積書 Q3 — Ünïcödé", "見積書 Q3 — Ünïcödé"},
        {L"tab\there = fine", "tab\there = fine"},
        {L"", ""},
    };
    // Each case saves its text into three fields and runs a whole job again, so the settings file
    // is rewritten every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        auto pdf = drivercore::defaultPdfSettings();
        copyText(pdf->title, c.text);
        copyText(pdf->keywords, c.text);
        copyText(pdf->ownerPassword, c.text);
        save(*pdf);
        ASSERT_EQ(run().exitCode, drivercore::kSubmitted);
        for (const char* key : {"pdf.title", "pdf.keywords", "pdf.owner-password"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(value(key), c.written);
            // Undoing the escapes and decoding as UTF-8 must give back the exact text the user
            // saved.
            EXPECT_EQ(platform::widen(unescaped(value(key)), CP_UTF8), c.text);
        }
        // An unescaped line break would split a value and raise the count above 26.
        EXPECT_EQ(lines().size(), 26u) << "a value broke its line";
    }
}

TEST_F(PrepareJob, PasswordsArriveDecryptedFromTheirEncryptedRegistryValues) {
    auto pdf = drivercore::defaultPdfSettings();
    copyText(pdf->userPassword, L"pa\\ss wörd");
    copyText(pdf->ownerPassword, L"Ownér 123");
    save(*pdf);
    for (const wchar_t* name : {L"User Password", L"Owner Password"}) {
        const auto stored = registry.text(HKEY_CURRENT_USER, L"Converter\\PDF", name);
        ASSERT_TRUE(stored);
        // The registry holds only uppercase hex digits, so the plain password is not stored there.
        EXPECT_EQ(stored->find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos) << "not encrypted";
    }
    ASSERT_EQ(run().exitCode, drivercore::kSubmitted);
    // The backslash in the password arrives doubled by the file's escaping.
    EXPECT_EQ(value("pdf.user-password"), "pa\\\\ss wörd");
    EXPECT_EQ(value("pdf.owner-password"), "Ownér 123");
}

// A group without a key in either hive cannot be loaded, and the model's load leaves zeros: the job
// takes the defaults (one page a sheet, one multi-page PDF) instead, and the user learns why.
TEST_F(PrepareJob, AGroupThatCannotBeReadTakesItsDefaultsWithANote) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (registry.path() + L"\\Converter").c_str());
    const PrepareReport report = run();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    // PDF comes first, then Converter, each note starting with its page and registry key;
    // rfind(prefix, 0) == 0 is a starts-with test.
    ASSERT_EQ(report.notes.size(), 2u);
    EXPECT_EQ(report.notes[0].rfind("the settings of the PDF page (\"Converter\\PDF\") cannot be read (", 0),
              0u)
        << report.notes[0];
    EXPECT_EQ(report.notes[1].rfind("the settings of the Converter page (\"Converter\") cannot be read (", 0),
              0u)
        << report.notes[1];
    for (const std::string& note : report.notes) {
        EXPECT_TRUE(note.ends_with("): the job takes their defaults")) << note;
    }
    const std::string text = testing_support::readFile(settingsFile);
    // The PDF defaults: off, multi-page, layout 0.
    EXPECT_NE(text.find("\npdf.enabled=0\npdf.multipage=1\npdf.page-layout=0\n"), std::string::npos) << text;
    // The notes follow the last converter line, in report order, each escaped the way values are.
    EXPECT_NE(text.find("\nconverter.pages-per-sheet=1\nconverter.draw-borders=0\nconverter.threads=1\n"
                        "converter.show-progress=1\nnote=" +
                        drivercore::escapeSettingsValue(report.notes[0]) +
                        "\nnote=" + drivercore::escapeSettingsValue(report.notes[1]) + "\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 1), "\n");
}

// The defaults taken for a group that cannot be loaded are those its load gives when the key is there
// but holds no value.
TEST_F(PrepareJob, TheDefaultsAreThoseOfTheSettingsModel) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (registry.path() + L"\\Converter").c_str());
    // An empty key lets the load succeed with no values, giving the model's own defaults to
    // compare.
    registry.createKey(HKEY_LOCAL_MACHINE, L"Converter\\PDF");
    auto pdf = std::make_unique<lumo::PdfSettings>();
    ASSERT_TRUE(lumo::loadPdfSettings(*pdf, lumo::kCurrentUser | lumo::kLocalMachine, registry.path(), L""));
    // Compared byte for byte, so every field of the struct must match the job writer's defaults.
    EXPECT_EQ(std::memcmp(pdf.get(), drivercore::defaultPdfSettings().get(), sizeof(*pdf)), 0);
    auto converter = std::make_unique<lumo::ConverterSettings>();
    ASSERT_TRUE(lumo::loadConverterSettings(*converter, lumo::kCurrentUser | lumo::kLocalMachine,
                                            registry.path(), lumo::kCurrentSession, L""));
    EXPECT_EQ(std::memcmp(converter.get(), drivercore::defaultConverterSettings().get(), sizeof(*converter)),
              0);
}

// The backend reads the file once the job writer has ended: it is renamed into place only when the
// pre-processor has run and its note is in, and an older file of that name is replaced whole.
TEST_F(PrepareJob, ThePreprocessorRunsWithTheDocumentAndItsNoteIsInTheFile) {
    // The old file is longer than the new one, so any leftover tail would make the exact
    // comparison below fail.
    testing_support::writeFile(settingsFile, "an older file\nwith more lines than the new one will have\n");
    std::string staged;
    whileHookRuns = [&] {
        staged = testing_support::readFile(settingsFile + ".tmp");
        // While the hook runs, the old file still holds the name, so the new one takes it only
        // after the pre-processor.
        EXPECT_EQ(testing_support::readFile(settingsFile).rfind("an older file", 0), 0u);
    };
    // This note holds backslashes, so the final line also checks that notes are escaped.
    hookAnswer = {HookOutcome::Result::Failed, "the pre-processor C:\\Tools\\scan.exe cannot be started", ""};
    const PrepareReport report = run();
    ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_EQ(hookCalls[0].stage, HookStage::Preprocessor);
    EXPECT_EQ(hookCalls[0].rootKey, registry.key());
    EXPECT_EQ(hookCalls[0].path, platform::widen(document, CP_ACP));
    EXPECT_EQ(report.notes, std::vector<std::string>{hookAnswer.note});
    // The staged file was complete but for the note.
    const std::string text = testing_support::readFile(settingsFile);
    // The note is the only line added after the hook, with each backslash doubled.
    EXPECT_EQ(text, staged + "note=the pre-processor C:\\\\Tools\\\\scan.exe cannot be started\n");
    EXPECT_EQ(staged.rfind("tandora-settings 1\npdf.enabled=0\n", 0), 0u) << staged;
    // The staged file no longer exists once the rename has given the settings file its name.
    EXPECT_FALSE(testing_support::fileExists(settingsFile + ".tmp"));
}

TEST_F(PrepareJob, APreprocessorThatIsOffOrDeliveredAddsNoNote) {
    // hookCalls is not cleared between the two runs, hence 2 at the end.
    for (const auto result : {HookOutcome::Result::Off, HookOutcome::Result::Delivered}) {
        hookAnswer = {result, "", ""};
        const PrepareReport report = run();
        ASSERT_EQ(report.exitCode, drivercore::kSubmitted) << report.error;
        EXPECT_EQ(report.notes, std::vector<std::string>{});
        EXPECT_EQ(testing_support::readFile(settingsFile).find("note="), std::string::npos);
    }
    EXPECT_EQ(hookCalls.size(), 2u);
}

TEST_F(PrepareJob, ARefusedJobWritesNothingAndRunsNoPreprocessor) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
        int exitCode;
        std::string error;
        std::vector<std::string> workFolder; // what the work folder holds afterwards
    };
    // The work folder's contents before a run, without the settings file.
    const std::vector<std::string> inputs = {"job.manifest", "job.pdf", "page 1.emf", "page 2.bmp"};
    // The staging name, which one case blocks with a folder.
    const std::string blocked = settingsFile + ".tmp";
    const std::vector<Case> cases = {
        {"no document",
         [&] { ::DeleteFileA(document.c_str()); },
         drivercore::kBadInput,
         "the job's document " + document + " does not exist",
         {"job.manifest", "page 1.emf", "page 2.bmp"}},
        {"a folder as the document",
         [&] {
             ::DeleteFileA(document.c_str());
             ::CreateDirectoryA(document.c_str(), nullptr);
         },
         drivercore::kBadInput, "the job's document " + document + " is a folder", inputs},
        {"not installed",
         [&] { ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, registry.key().c_str(), "Installation Directory"); },
         drivercore::kNotInstalled,
         "Tandora is not installed: HKEY_LOCAL_MACHINE\\" + registry.key() +
             " has no \"Installation Directory\"",
         inputs},
        {"no spool folder", [&] { testing_support::removeTree(spool); }, drivercore::kNotInstalled,
         "the spool folder " + spool + " does not exist", inputs},
        {"the settings file's folder missing", [&] { settingsFile = work + "\\gone\\job.settings"; },
         drivercore::kNotWritten,
         "cannot write the settings file " + work + "\\gone\\job.settings.tmp: ", inputs},
        {"its staging name taken by a folder",
         [&] { ::CreateDirectoryA(blocked.c_str(), nullptr); },
         drivercore::kNotWritten,
         "cannot write the settings file " + blocked + ": ",
         {"job.manifest", "job.pdf", "job.settings.tmp", "page 1.emf", "page 2.bmp"}},
    };
    // The settings path is kept here because one case changes it.
    const std::string settings = settingsFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        const PrepareReport report = run();
        EXPECT_EQ(report.exitCode, c.exitCode);
        // Only the start is fixed; the system's reason follows it.
        EXPECT_EQ(report.error.substr(0, c.error.size()), c.error);
        // When the expected text ends in a space (": "), the error must be longer than it.
        // Otherwise the check only requires that some error is given.
        EXPECT_GT(report.error.size(), c.error.back() == ' ' ? c.error.size() : 0)
            << "the system's reason is missing";
        EXPECT_EQ(report.notes, std::vector<std::string>{});
        // In the first case the deleted document is the reason job.pdf is missing from the list.
        EXPECT_EQ(testing_support::folderEntries(work), c.workFolder);
        EXPECT_EQ(hookCalls.size(), 0u);
        // Put back for the next case.
        settingsFile = settings;
        ::RemoveDirectoryA(blocked.c_str());
        ::RemoveDirectoryA(document.c_str());
        // The document, spool folder and installation entry are restored, so each case starts from
        // the same inputs.
        testing_support::writeFile(document, "%PDF-1.4\n");
        testing_support::createFolders(spool);
        registry.setInstallationDirectory(installation);
        // Whatever was refused, nothing reaches the spool folder.
        if (testing_support::folderExists(spool)) {
            EXPECT_EQ(spoolFiles(), std::vector<std::string>{});
        }
    }
}

// The name itself unusable (a folder there): the staged file goes again and the job is held.
TEST_F(PrepareJob, ASettingsFileThatCannotTakeItsNameLeavesNoStagedFile) {
    // A folder at the settings file's own name makes the final rename fail after the hook has run.
    ASSERT_TRUE(::CreateDirectoryA(settingsFile.c_str(), nullptr));
    hookAnswer = {HookOutcome::Result::Failed, "the pre-processor timed out", ""};
    const PrepareReport report = run();
    EXPECT_EQ(report.exitCode, drivercore::kNotWritten);
    // It ran before the name was given: the user still learns what it said.
    EXPECT_EQ(report.notes, std::vector<std::string>{"the pre-processor timed out"});
    // The error names the final path, not the staged one, followed by the system's reason.
    const std::string error = "cannot give the settings file its name " + settingsFile + ": ";
    EXPECT_EQ(report.error.substr(0, error.size()), error);
    EXPECT_FALSE(testing_support::fileExists(settingsFile + ".tmp"));
    // The folder that took the name is left where it was.
    EXPECT_TRUE(testing_support::folderExists(settingsFile));
}

} // namespace
