// The two PDF naming choices of the settings file, each kept as a pair of opposite switches.
#pragma once

#include <string>

namespace window {

// "SameName.PDF" and "yyyymmddmm.PDF": one "1" and one "0", the first key first.
void writeNamingPair(const std::string& settingsFile, bool sameName);

// "Overwrite" and "Seqnumber": likewise.
void writeCollisionPair(const std::string& settingsFile, bool overwrite);

} // namespace window
