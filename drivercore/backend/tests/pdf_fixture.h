// Test documents made on the spot, and what poppler's tools show of a PDF: pages whose drawing tells
// which page they are and which way up, rendered pictures, and document information.
#pragma once

#include <string>
#include <vector>

#include "drivercore/backend/papers.h"

namespace backend::testing_support {

struct FixturePage {
    PageSize size;  // the MediaBox
    int rotate = 0; // the page's /Rotate
};

// A PDF of the pages: page k (from 1) has a white margin of 36 pt, a light grey field, a black square
// in its top-left corner, five stripes across its middle that spell k in binary (black for a one) and a
// red box in its bottom-right corner. `catalogExtra` is added to the catalog dictionary.
void writeFixturePdf(const std::string& path, const std::vector<FixturePage>& pages,
                     const std::string& catalogExtra = {});

// A grey-level or colour picture as pdftoppm writes it (P5 or P6).
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<unsigned char> pixels;
    [[nodiscard]] int at(int x, int y, int channel = 0) const {
        return pixels[static_cast<size_t>((y * width + x) * channels + channel)];
    }
};

// Page `page` of the PDF rendered at `dpi` (grey unless `colour`); empty when pdftoppm fails.
[[nodiscard]] Picture render(const std::string& pdf, int page, double dpi, bool colour = false,
                             const std::string& scratch = "/tmp");

// pdfinfo's value of the field ("Title"), in UTF-8; "(fails)" when pdfinfo cannot open the PDF.
[[nodiscard]] std::string pdfinfoField(const std::string& pdf, const std::string& field,
                                       const std::vector<std::string>& options = {});

// The output of a command, and whether it exited 0.
[[nodiscard]] bool commandOutput(const std::vector<std::string>& arguments, std::string& output);

} // namespace backend::testing_support
