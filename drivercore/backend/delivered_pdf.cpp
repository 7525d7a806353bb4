// Ghostscript and qpdf runs of the delivered PDF.
#include "drivercore/backend/delivered_pdf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drivercore/backend/pdf_objects.h"
#include "drivercore/backend/pdf_protection.h"
#include "drivercore/backend/pdf_update.h"

namespace backend {

namespace {

// Holds the work folder, page count and optional watch callback by reference; makeDeliveredPdf's
// parameters outlive it.
class Finisher {
public:
    Finisher(const std::string& work, int pages, const std::function<void(const Command&)>& watch)
        : work_(work), pages_(pages), watch_(watch) {}

    StepOutcome step(const Command& command, const std::string& what) {
        // The watch callback, when set, sees each command before it runs.
        if (watch_) {
            watch_(command);
        }
        return runStep(command, what);
    }

    // The pages in grey (Ghostscript never turns them: AutoRotatePages). Ghostscript ends well even
    // where it could not read the document, so its pages are counted.
    StepOutcome grey(const std::string& source, const std::string& output) {
        StepOutcome made = step(Command{{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                                         "-sColorConversionStrategy=Gray", "-dProcessColorModel=/DeviceGray",
                                         "-dAutoRotatePages=/None", "-sOutputFile=" + output, source},
                                        {},
                                        "/dev/null",
                                        work_ + "/grey.log",
                                        std::chrono::seconds(60 + 2 * pages_),
                                        {}},
                                "Ghostscript");
        if (!made.done()) {
            return made;
        }
        std::string counted;
        // With --warning-exit-0, qpdf warnings still end with status 0, so only a real failure or
        // a wrong count fails the step.
        const Command count{{"qpdf", "--warning-exit-0", "--show-npages", output},
                            {},
                            {},
                            "/dev/null",
                            std::chrono::seconds(60),
                            {}};
        // If the count cannot be captured, counted stays empty and reads as 0. A 10-page job where
        // qpdf prints 7 fails with "wrote 7 of the 10 pages".
        if (!capture(count, work_ + "/grey.count", counted) || std::atoi(counted.c_str()) != pages_) {
            made = StepOutcome{StepOutcome::Kind::Failed,
                               withWhatItSaid("Ghostscript failed: it wrote " +
                                                  std::to_string(std::atoi(counted.c_str())) + " of the " +
                                                  std::to_string(pages_) + " pages",
                                              work_ + "/grey.log")};
        }
        std::error_code ignored;
        std::filesystem::remove(work_ + "/grey.count", ignored);
        return made;
    }

    std::optional<PdfObjects> objects(const std::string& pdf, StepOutcome& outcome) {
        return readPdfObjects(pdf, work_, pages_, outcome);
    }

    // 60 s plus one second per four pages, rounded down: 100 pages give 85 s.
    [[nodiscard]] std::chrono::seconds qpdfLimit() const { return std::chrono::seconds(60 + pages_ / 4); }
    [[nodiscard]] const std::string& work() const { return work_; }

private:
    const std::string& work_;
    const int pages_;
    const std::function<void(const Command&)>& watch_;
};

StepOutcome failed(std::string error) {
    return StepOutcome{StepOutcome::Kind::Failed, std::move(error)};
}

// The lowest PDF version that has the page mode.
std::string minimumVersion(std::uint32_t pageMode) {
    // Page mode 5 needs 1.6, 4 needs 1.5, and any other value 1.3.
    return pageMode == 5 ? "1.6" : pageMode == 4 ? "1.5" : "1.3";
}

} // namespace

DeliveredPdf makeDeliveredPdf(const std::string& source, const std::string& work, int pages,
                              const PdfJobSettings& pdf, const std::string& output,
                              const std::function<void(const Command&)>& watch) {
    // With nothing to change and no security, the source is delivered as it is, with an empty
    // outcome.
    const bool update = changesDocument(pdf) || pdf.grayscale;
    if (!update && !pdf.security) {
        return DeliveredPdf{{}, source};
    }
    Finisher finisher(work, pages, watch);
    std::string current = source;
    const std::string grey = work + "/grey.pdf";
    // Grey conversion comes first, so the qpdf update and encryption apply to Ghostscript's
    // output.
    if (pdf.grayscale) {
        const StepOutcome made = finisher.grey(source, grey);
        if (!made.done()) {
            return DeliveredPdf{made, {}};
        }
        current = grey;
    }
    std::vector<std::string> arguments{"--warning-exit-0"};
    const std::string updateFile = work + "/update.json";
    if (update) {
        // Ghostscript writes its own document information: the application's is taken from the source.
        StepOutcome read;
        const auto target = finisher.objects(current, read);
        // Without grey conversion, target and original are the same read of the source. read holds
        // the failure of whichever read failed.
        const auto original = current == source ? target : finisher.objects(source, read);
        if (!target || !original) {
            return DeliveredPdf{read, {}};
        }
        std::ofstream file(updateFile, std::ios::binary);
        // The flush result is checked, so a short write is caught before qpdf reads the file.
        if (!(file << documentUpdate(*target, *original, current == source, pdf)).flush()) {
            return DeliveredPdf{failed("cannot write " + updateFile + " (is the disk full?)"), {}};
        }
        arguments.push_back("--update-from-json=" + updateFile);
        arguments.push_back("--min-version=" + minimumVersion(pdf.pageMode));
    }
    // qpdf gets the options first, then the input, the encryption arguments and the output.
    arguments.push_back(current);
    if (pdf.security) {
        const std::vector<std::string> encryption = encryptionArguments(pdf, randomPassword());
        arguments.insert(arguments.end(), encryption.begin(), encryption.end());
    }
    arguments.push_back(output);
    std::optional<ArgumentFile> argumentFile;
    std::vector<std::string> commandLine{"qpdf"};
    if (pdf.security) {
        // Passwords never reach a command line, which every user of the machine can read.
        std::string error;
        argumentFile = ArgumentFile::write(work + "/qpdf.args", arguments, error);
        if (!argumentFile) {
            return DeliveredPdf{failed(error), {}};
        }
        // qpdf reads its arguments from the file named after "@".
        commandLine.push_back("@" + argumentFile->path());
    } else {
        commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    }
    const StepOutcome written = finisher.step(
        Command{commandLine, {}, "/dev/null", work + "/qpdf.log", finisher.qpdfLimit(), {}}, "qpdf");
    // The argument file is released right after qpdf ends, before any return.
    argumentFile.reset();
    std::error_code ignored;
    std::filesystem::remove(updateFile, ignored);
    std::filesystem::remove(grey, ignored);
    // On failure both logs stay in the work folder; they are removed only after success.
    if (!written.done()) {
        return DeliveredPdf{written, {}};
    }
    std::filesystem::remove(work + "/qpdf.log", ignored);
    std::filesystem::remove(work + "/grey.log", ignored);
    return DeliveredPdf{written, output};
}

} // namespace backend
