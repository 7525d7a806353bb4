// The two PDF naming choices of the settings file, each kept as a pair of opposite switches.
#include "window/pdf_naming.h"

#include "settings/profile.h"
#include "settings/settings_keys.h"

namespace window {

namespace {

// A failed write goes unnoticed: the next change of the choice writes the pair again.
void writePair(const std::string& settingsFile, const char* first, const char* second, bool firstOn) {
    using namespace settings;
    (void)writeString(settingsFile, section::kPdfFile, first, firstOn ? kOn : kOff);
    (void)writeString(settingsFile, section::kPdfFile, second, firstOn ? kOff : kOn);
}

} // namespace

void writeNamingPair(const std::string& settingsFile, bool sameName) {
    writePair(settingsFile, settings::key::kSameName, settings::key::kDateTimeName, sameName);
}

void writeCollisionPair(const std::string& settingsFile, bool overwrite) {
    writePair(settingsFile, settings::key::kOverwrite, settings::key::kSeqnumber, overwrite);
}

} // namespace window
