// PDF delivery: the job's PDF moved into the user's PDF folder under the naming rule, or discarded.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace engine {

// The PDF options of the settings file ("PDF File").
struct PdfSettings {
    bool keep = false;
    std::string folder;
    bool sameName = false;
    bool replace = false;
};
[[nodiscard]] PdfSettings readPdfSettings(const std::string& settingsFile);

void DeliverPdf(EngineContext& context, const std::string& documentName, int pageCount,
                const std::string& jobFile, const std::string& settingsFile);

// The same with the PDF options as the job read them with its other settings; the settings file is
// read only for the interactive mode.
void DeliverPdf(EngineContext& context, const std::string& documentName, int pageCount,
                const std::string& jobFile, const PdfSettings& pdf, const std::string& settingsFile);

} // namespace engine
