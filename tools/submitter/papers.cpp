// The papers a job can be submitted on.
#include "tools/submitter/papers.h"

namespace submitter {

const std::vector<Paper>& knownPapers() {
    static const std::vector<Paper> papers = {
        {DMPAPER_A3, "A3", "A3", 2970, 4200},
        {DMPAPER_A4, "A4", "A4", 2100, 2970},
        {DMPAPER_A5, "A5", "A5", 1480, 2100},
        {DMPAPER_B4, "B4 (JIS)", "B4", 2570, 3640},
        {DMPAPER_B5, "B5 (JIS)", "B5", 1820, 2570},
        {DMPAPER_LETTER, "Letter", "Letter", 2159, 2794},
        {DMPAPER_LEGAL, "Legal", "Legal", 2159, 3556},
        {DMPAPER_JAPANESE_POSTCARD, "Japanese Postcard", "Postcard", 1000, 1480},
    };
    return papers;
}

std::optional<Paper> findPaper(std::string_view name) {
    const std::string wanted(name);
    for (const Paper& paper : knownPapers()) {
        if (::lstrcmpiA(paper.formName.c_str(), wanted.c_str()) == 0 ||
            ::lstrcmpiA(paper.shortName.c_str(), wanted.c_str()) == 0) {
            return paper;
        }
    }
    return std::nullopt;
}

std::string paperNames() {
    std::string names;
    for (const Paper& paper : knownPapers()) {
        names += (names.empty() ? "" : ", ") + paper.shortName;
    }
    return names;
}

} // namespace submitter
