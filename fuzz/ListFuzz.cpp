// Fuzzes the readers of what spreadsheets save: the organiser's list and the results record. Any
// bytes give people with names, one entry per ID, and a record whose lines each stand alone,
// without a fault. A workbook's shared strings and first sheet come from the bytes too, packed in
// a zip as a spreadsheet program would, so the fuzzing reaches past the zip's checksums.
#include "assets/ResultsRecord.h"
#include "assets/Roster.h"
#include "tests/support/Zip.h"

#include <algorithm>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the reader: a CSV list, a text list, a record, or a workbook (its
    // shared strings, a zero byte, and its sheet).
    const int reader = data[0] % 4;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (reader == 2) {
        const ParsedRecord record = ParseResults(bytes);
        if (record.lines.size() != record.lineNumbers.size())
            std::abort();
        return 0;
    }
    CString error;
    std::optional<Roster> roster;
    if (reader == 3) {
        const size_t split = std::min(bytes.find('\0'), bytes.size());
        const char* rels
            = R"(<Relationships><Relationship Id="s" Type="x/worksheet" Target="sheet.xml"/>)"
              R"(<Relationship Id="t" Type="x/sharedStrings" Target="strings.xml"/></Relationships>)";
        roster = ParseWorkbookRoster(
            Zip({ { "xl/workbook.xml", R"(<workbook><sheets><sheet r:id="s"/></sheets></workbook>)" },
                { "xl/_rels/workbook.xml.rels", rels }, { "xl/strings.xml", bytes.substr(0, split) },
                { "xl/sheet.xml", bytes.substr(std::min(split + 1, bytes.size())) } }),
            error);
    } else {
        roster = ParseRoster(bytes, reader == 1, error);
    }
    if (!roster)
        return 0;
    for (const RosterPerson& person : roster->people)
        if (person.name.empty())
            std::abort();
    const std::vector<FoundPhoto> photos = { { "imgs/1.jpg", "1" }, { "imgs/王芳.jpg", "王芳" } };
    const Cast cast = CastRoster(*roster, photos);
    std::set<CString> ids;
    for (const Entrant& entrant : cast.entrants)
        if (entrant.name.empty() || (!entrant.id.empty() && !ids.insert(entrant.id).second))
            std::abort();
    // The list read again unchanged finds everyone as themselves.
    const std::vector<int> match = MatchEntrants(cast.entrants, cast.entrants);
    for (size_t n = 0; n < match.size(); ++n)
        if (match[n] != static_cast<int>(n))
            std::abort();
    return 0;
}
