// Reading a PDF's trailer, catalog and document information from qpdf's JSON.
#include "drivercore/backend/pdf_objects.h"

#include <filesystem>

#include "drivercore/backend/text_files.h"

namespace backend {

using nlohmann::json;

namespace {

// The JSON of the named objects, or nothing with the step's error.
std::optional<json> qpdfJson(const std::string& pdf, const std::string& work, int pages,
                             const std::vector<std::string>& objects, StepOutcome& step) {
    // --warning-exit-0 makes qpdf exit with 0 when it has only warned. --json-key=qpdf limits the
    // output to the objects section, and one --json-object is added for each requested object.
    std::vector<std::string> arguments{"qpdf", "--warning-exit-0", "--json", "--json-key=qpdf"};
    for (const std::string& object : objects) {
        arguments.push_back("--json-object=" + object);
    }
    arguments.push_back(pdf);
    const std::string output = work + "/objects.json";
    // The duration grows with the page count: 60 seconds plus one second per ten pages, so 160
    // seconds for 1000 pages.
    const Command read{arguments, {}, output, work + "/objects.log", std::chrono::seconds(60 + pages / 10),
                       {}};
    step = runStep(read, "qpdf");
    const std::string text = readFile(output);
    std::error_code ignored;
    // The JSON file is removed whether or not the step succeeded; the log is removed only after
    // success, so a failure leaves it behind.
    std::filesystem::remove(output, ignored);
    if (!step.done()) {
        return std::nullopt;
    }
    std::filesystem::remove(work + "/objects.log", ignored);
    // With no callback and exceptions off, malformed JSON yields a discarded value. That value is
    // not an object, so it becomes the Failed step below.
    json parsed = json::parse(text, nullptr, false);
    // {"qpdf": [{"maxobjectid": N, ...}, {"trailer": {"value": {...}}, "obj:1 0 R": {"value": ...}}]}
    if (!parsed.is_object() || !parsed["qpdf"].is_array() || parsed["qpdf"].size() != 2 ||
        !parsed["qpdf"][0].is_object() || !parsed["qpdf"][1].is_object()) {
        step = StepOutcome{StepOutcome::Kind::Failed, "qpdf's JSON of " + pdf + " is not as expected"};
        return std::nullopt;
    }
    return parsed;
}

json valueOf(const json& objects, const std::string& key) {
    const auto found = objects.find(key);
    // A missing key, an entry that is not an object, or one without "value" all give JSON null, so
    // callers only need to test the type.
    if (found == objects.end() || !found->is_object() || !found->contains("value")) {
        return nullptr;
    }
    return (*found)["value"];
}

} // namespace

std::optional<PdfObjects> readPdfObjects(const std::string& pdf, const std::string& work, int pages,
                                         StepOutcome& step) {
    // The first run reads only the trailer, because the ids of the catalog and the information are
    // known only from it.
    const auto trailerJson = qpdfJson(pdf, work, pages, {"trailer"}, step);
    if (!trailerJson) {
        return std::nullopt;
    }
    PdfObjects objects;
    objects.maxObjectId = (*trailerJson)["qpdf"][0].value("maxobjectid", 0L);
    objects.trailer = valueOf((*trailerJson)["qpdf"][1], "trailer");
    // The catalog must be an indirect reference such as "1 0 R"; a missing trailer or /Root fails
    // the read.
    const json root = objects.trailer.is_object() ? objects.trailer.value("/Root", json()) : json();
    if (!root.is_string()) {
        step = StepOutcome{StepOutcome::Kind::Failed, "the PDF " + pdf + " has no document catalog"};
        return std::nullopt;
    }
    objects.catalogId = root.get<std::string>();
    // The catalog is always first in wanted and the information id, when there is one, second; the
    // check after the second run relies on that order.
    std::vector<std::string> wanted{objects.catalogId};
    // The information dictionary is an indirect object, or (seldom) written into the trailer itself.
    const json information = objects.trailer.value("/Info", json());
    if (information.is_string()) {
        wanted.push_back(information.get<std::string>());
    } else if (information.is_object()) {
        objects.information = information;
    }
    // This second run replaces the step outcome of the first.
    const auto objectsJson = qpdfJson(pdf, work, pages, wanted, step);
    if (!objectsJson) {
        return std::nullopt;
    }
    const json& found = (*objectsJson)["qpdf"][1];
    objects.catalog = valueOf(found, "obj:" + objects.catalogId);
    if (!objects.catalog.is_object()) {
        step = StepOutcome{StepOutcome::Kind::Failed, "the PDF " + pdf + " has no document catalog"};
        return std::nullopt;
    }
    if (wanted.size() > 1) {
        objects.information = valueOf(found, "obj:" + wanted[1]);
        // An information entry that is not a dictionary is dropped to null, the same as having
        // none.
        if (!objects.information.is_object()) {
            objects.information = nullptr;
        }
    }
    return objects;
}

} // namespace backend
