// The settings of one job as the job writer's `--prepare` leaves them in the job's settings file: the
// PDF converter's and the converter's values of the user's driver settings, and the notes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// The values a job uses; a key missing from the file keeps the driver settings' own default.
struct PdfJobSettings {
    bool enabled = false;
    std::uint32_t multipage = 1;
    std::uint32_t pageLayout = 0; // 0 to 5; any other value leaves the document's own
    std::uint32_t pageMode = 0;   // 0 to 5; any other value leaves the document's own
    bool grayscale = false;
    bool blackAndWhite = false;
    bool security = false;
    std::uint32_t encryptionLevel = 0; // 4: AES-256; any other: AES-128
    bool userPasswordEnabled = false;
    std::string userPassword;
    bool ownerPasswordEnabled = false;
    std::string ownerPassword;
    bool allowPrinting = false;
    bool allowCopying = false;
    bool allowChanging = false;
    bool allowCommenting = false;
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
    std::string producer;
    std::string creator;
};

struct ConverterJobSettings {
    std::uint32_t pagesPerSheet = 1;
    bool drawBorders = false;
    std::uint32_t threads = 1;
    bool showProgress = true;
};

struct JobSettings {
    PdfJobSettings pdf;
    ConverterJobSettings converter;
    std::vector<std::string> notes; // what the user should know, in the order written
};

inline constexpr std::string_view kJobSettingsFirstLine = "tandora-settings 1";

// The settings file's text: the first line kJobSettingsFirstLine, then "key=value" lines (a value's
// backslash written "\\", line feed "\n", carriage return "\r"; numbers unsigned decimal). Unknown keys
// are passed over. Nothing, with the reason, when the first line is another, a line has no "=", a
// value has an unknown escape or a number is not an unsigned 32-bit decimal.
[[nodiscard]] std::optional<JobSettings> parseJobSettings(std::string_view text, std::string& error);

} // namespace backend
