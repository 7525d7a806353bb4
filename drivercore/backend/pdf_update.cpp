// Writing the qpdf JSON update of the delivered PDF.
#include "drivercore/backend/pdf_update.h"

#include <array>
#include <regex>

namespace backend {

using nlohmann::json;

namespace {

constexpr std::array<const char*, 6> kPageLayouts{"/SinglePage",     "/OneColumn",   "/TwoColumnLeft",
                                                  "/TwoColumnRight", "/TwoPageLeft", "/TwoPageRight"};
constexpr std::array<const char*, 6> kPageModes{"/UseNone",    "/UseOutlines", "/UseThumbs",
                                                "/FullScreen", "/UseOC",       "/UseAttachments"};

// qpdf's JSON writes an indirect reference as "12 0 R".
bool isReference(const json& value) {
    static const std::regex reference("[0-9]+ [0-9]+ R");
    return value.is_string() && std::regex_match(value.get<std::string>(), reference);
}

// A catalog entry: the setting's name when it is one of the six, else the source's own.
void setName(json& catalog, const char* key, std::uint32_t setting, const std::array<const char*, 6>& names,
             const json& sourceCatalog, bool sameFile) {
    if (setting < names.size()) {
        catalog[key] = names[setting];
        return;
    }
    if (!sameFile && sourceCatalog.is_object() && sourceCatalog.contains(key) &&
        !isReference(sourceCatalog[key])) {
        catalog[key] = sourceCatalog[key];
    }
}

} // namespace

bool changesDocument(const PdfJobSettings& pdf) {
    return pdf.pageLayout < kPageLayouts.size() || pdf.pageMode < kPageModes.size() || !pdf.title.empty() ||
           !pdf.author.empty() || !pdf.subject.empty() || !pdf.keywords.empty() || !pdf.producer.empty() ||
           !pdf.creator.empty();
}

std::string documentUpdate(const PdfObjects& target, const PdfObjects& source, bool sameFile,
                           const PdfJobSettings& pdf) {
    json information = json::object();
    if (source.information.is_object()) {
        for (const auto& [key, value] : source.information.items()) {
            if (sameFile || !isReference(value)) {
                information[key] = value;
            }
        }
    }
    // "u:" marks a text string: qpdf writes it in PDFDocEncoding or UTF-16 as its characters need.
    const std::pair<const char*, const std::string*> texts[] = {
        {"/Title", &pdf.title},       {"/Author", &pdf.author},     {"/Subject", &pdf.subject},
        {"/Keywords", &pdf.keywords}, {"/Producer", &pdf.producer}, {"/Creator", &pdf.creator},
    };
    for (const auto& [key, text] : texts) {
        if (!text->empty()) {
            information[key] = "u:" + *text;
        }
    }
    json catalog = target.catalog;
    setName(catalog, "/PageLayout", pdf.pageLayout, kPageLayouts, source.catalog, sameFile);
    setName(catalog, "/PageMode", pdf.pageMode, kPageModes, source.catalog, sameFile);

    json trailer = target.trailer;
    json objects = json::object();
    objects["obj:" + target.catalogId] = {{"value", catalog}};
    if (information.empty()) {
        trailer.erase("/Info");
    } else {
        // A new object: the file's old one, no longer referred to, is not written.
        const std::string informationId = std::to_string(target.maxObjectId + 1) + " 0 R";
        objects["obj:" + informationId] = {{"value", information}};
        trailer["/Info"] = informationId;
    }
    objects["trailer"] = {{"value", trailer}};
    const json header = {{"jsonversion", 2},
                         {"pushedinheritedpageresources", false},
                         {"calledgetallpages", false},
                         {"maxobjectid", target.maxObjectId}};
    const json update = {{"qpdf", json::array({header, objects})}};
    // Text that is not UTF-8 (the settings are) would only be replaced, never thrown over.
    return update.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace backend
