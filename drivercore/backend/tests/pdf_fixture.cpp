// Writing the test documents and reading pdftoppm's and pdfinfo's output.
#include "drivercore/backend/tests/pdf_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "drivercore/backend/process.h"
#include "drivercore/backend/text_files.h"

namespace backend::testing_support {

namespace {

// Fixed two decimals, so 595.276 is written as "595.28".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

// A PDF content stream for one page, in PDF coordinates with the origin at the bottom-left.
std::string pageContent(const FixturePage& page, int numberFromOne) {
    const double w = page.size.width;
    const double h = page.size.height;
    const double margin = 36;
    // One fifth of the shorter side: 119.06 pt for an A4 page 595.28 wide.
    const double square = std::min(w, h) / 5;
    std::string content = "0.8 g " + number(margin) + " " + number(margin) + " " + number(w - 2 * margin) +
                          " " + number(h - 2 * margin) + " re f\n";
    // The square's lower edge is one margin plus its own size below the top, which puts it in the
    // top-left corner.
    content += "0 g " + number(margin) + " " + number(h - margin - square) + " " + number(square) + " " +
               number(square) + " re f\n";
    // Five stripes over the middle half of the page, the highest bit at the top.
    const double stripe = (h / 2) / 5;
    for (int bit = 0; bit < 5; ++bit) {
        // Bit 0 tests the highest of five bits. Page 5 (00101) fills stripes 2 and 4. Only five
        // bits are drawn, so page 33 looks like page 1.
        if ((numberFromOne >> (4 - bit)) & 1) {
            content += number(margin) + " " + number(h * 0.75 - (bit + 1) * stripe) + " " +
                       number(w - 2 * margin) + " " + number(stripe) + " re f\n";
        }
    }
    // The red box is half as tall as it is wide, which makes a page's upside down recognisable.
    content += "1 0 0 rg " + number(w - margin - square) + " " + number(margin) + " " + number(square) + " " +
               number(square / 2) + " re f\n";
    return content;
}

} // namespace

void writeFixturePdf(const std::string& path, const std::vector<FixturePage>& pages,
                     const std::string& catalogExtra) {
    std::vector<std::string> objects;
    std::string kids;
    // Objects are numbered from 1: the catalog, the page tree, then page i as 3 + 2i with its
    // content as 4 + 2i. The kids list must follow that numbering.
    for (size_t i = 0; i < pages.size(); ++i) {
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    }
    objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        const FixturePage& page = pages[i];
        const std::string content = pageContent(page, static_cast<int>(i) + 1);
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.size.width) + " " +
                          number(page.size.height) + "] /Rotate " + std::to_string(page.rotate) +
                          " /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
        // The length is the content's byte count, and the stream must match it.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                          "endstream");
    }
    // The info dictionary is the last object, so its number equals the object count, as the
    // trailer uses.
    objects.push_back("<< /Title (Fixture) /Producer (Tandora tests) >>");
    std::string text = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is taken before it is written, for the cross-reference table.
        offsets.push_back(text.size());
        text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = text.size();
    // Entry 0 is the free list's head, so the table holds one entry more than there are objects.
    text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        // Ten-digit offsets with the trailing space make every entry 20 bytes long, as the table
        // needs.
        std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        text += line;
    }
    text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info " +
            std::to_string(objects.size()) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // Binary mode keeps any newline translation from moving the recorded offsets.
    std::ofstream(path, std::ios::binary) << text;
}

bool commandOutput(const std::vector<std::string>& arguments, std::string& output) {
    // The process id keeps test programs running at once apart.
    const std::string scratch = "/tmp/tnd-fixture-" + std::to_string(::getpid()) + ".out";
    // Standard error is discarded and the run is bounded by 60 s; the true result means exit 0.
    const bool ran =
        capture(Command{arguments, {}, {}, "/dev/null", std::chrono::seconds(60), {}}, scratch, output);
    std::remove(scratch.c_str());
    return ran;
}

Picture render(const std::string& pdf, int page, double dpi, bool colour, const std::string& scratch) {
    // With -singlefile pdftoppm adds only ".ppm" or ".pgm" to this base.
    const std::string base = scratch + "/render-" + std::to_string(::getpid());
    std::string ignored;
    Picture picture;
    std::vector<std::string> arguments{"pdftoppm",           "-r", number(dpi),          "-f",
                                       std::to_string(page), "-l", std::to_string(page), "-singlefile"};
    if (!colour) {
        arguments.push_back("-gray");
    }
    arguments.insert(arguments.end(), {pdf, base});
    if (!commandOutput(arguments, ignored)) {
        return picture;
    }
    const std::string file = base + (colour ? ".ppm" : ".pgm");
    std::istringstream in(readFile(file));
    std::remove(file.c_str());
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    // P6 means three channels and anything else one. Each sample is read as one byte.
    picture.channels = magic == "P6" ? 3 : 1;
    picture.pixels.resize(static_cast<size_t>(picture.width * picture.height * picture.channels));
    in.read(reinterpret_cast<char*>(picture.pixels.data()),
            static_cast<std::streamsize>(picture.pixels.size()));
    // A short read gives an empty picture, the same as a failed render.
    if (!in) {
        return Picture{};
    }
    return picture;
}

std::string pdfinfoField(const std::string& pdf, const std::string& field,
                         const std::vector<std::string>& options) {
    // pdfinfo is asked for UTF-8, and the caller's options go before the file name.
    std::vector<std::string> arguments{"pdfinfo", "-enc", "UTF-8"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(pdf);
    std::string output;
    if (!commandOutput(arguments, output)) {
        return "(fails)";
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind at position 0 is a prefix test. Spaces after the colon are skipped. A missing
        // field or a field with only spaces gives empty, unlike "(fails)".
        if (line.rfind(field + ":", 0) == 0) {
            const size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

} // namespace backend::testing_support
