// The papers a job can be submitted on.
#include "tools/submitter/papers.h"

namespace submitter {

const std::vector<Paper>& knownPapers() {
    // The table is built on the first call and the same vector is returned after that; sizes are
    // in tenths of a millimetre, as page_layout.h measures.
    static const std::vector<Paper> papers = {
        {{DMPAPER_A3, "A3", 2970, 4200}, "A3"},
        {{DMPAPER_A4, "A4", 2100, 2970}, "A4"},
        {{DMPAPER_A5, "A5", 1480, 2100}, "A5"},
        {{DMPAPER_B4, "B4 (JIS)", 2570, 3640}, "B4"},
        {{DMPAPER_B5, "B5 (JIS)", 1820, 2570}, "B5"},
        {{DMPAPER_LETTER, "Letter", 2159, 2794}, "Letter"},
        {{DMPAPER_LEGAL, "Legal", 2159, 3556}, "Legal"},
        {{DMPAPER_JAPANESE_POSTCARD, "Japanese Postcard", 1000, 1480}, "Postcard"},
    };
    return papers;
}

std::optional<Paper> findPaper(std::string_view name) {
    // The name is copied because lstrcmpiA needs a NUL-terminated string, which a string_view does
    // not promise.
    const std::string wanted(name);
    for (const Paper& paper : knownPapers()) {
        // Both names are compared without regard to case, so "letter" finds Letter, and the first
        // match in table order wins.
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
        // Short names are joined in table order with ", " between them and no separator before the
        // first.
        names += (names.empty() ? "" : ", ") + paper.shortName;
    }
    return names;
}

} // namespace submitter
