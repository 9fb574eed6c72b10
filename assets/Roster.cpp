// The organiser's list: reading it as spreadsheets save it, and who takes part by it.
#include "assets/Roster.h"

#include "assets/SpreadsheetText.h"
#include "assets/Workbook.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/TextEncoding.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// Turns the organiser's list, or the photos alone, into the entrants of a draw. CastEvent looks
// for a list beside the photo folder and has ReadRoster pass its bytes to ParseRoster or
// ParseWorkbookRoster, which both hand their rows to AddPerson. CastRoster then joins the people
// to photos and LimitCast cuts the result to size; without a list CastPhotos takes every photo it
// is given. What stops the event comes back as an error text, while trouble with single rows is
// gathered as remarks. MatchEntrants stands apart and pairs one set of entrants with another.
enum Column { NameColumn, IdColumn, GroupColumn, PhotoColumn, PresentColumn, Columns };

// Changes A to Z only, so the bytes of Chinese characters in UTF-8, all above 0x7F, pass through
// untouched.
CString AsciiLower(CString text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Which column a header cell names; Columns for none of ours.
int ColumnNamed(const CString& cell)
{
    // Indexed by Column, so its rows must stay in the order of the enum. A cell has to equal one
    // of the two names in full once trimmed and lowered.
    static const std::array<std::array<const char*, 2>, Columns> names { {
        { "姓名", "name" },
        { "工号", "id" },
        { "部门", "group" },
        { "照片", "photo" },
        { "到场", "present" },
    } };
    const CString text = AsciiLower(Trimmed(cell));
    for (int c = 0; c < Columns; ++c)
        if (text == names[c][0] || text == names[c][1])
            return c;
    return Columns;
}

// An empty cell, or a list without this column, counts as present.
bool MarkedAbsent(const CString& cell)
{
    const CString text = AsciiLower(Trimmed(cell));
    return text == "否" || text == "no" || text == "0";
}

// Gives the position just after the line feed, or the text's size when there is none, so a loop
// stepping by it moves on and ends. For "ab\ncd" it gives 3 from 0 and 5 from 3.
size_t LineEnd(const CString& text, size_t pos)
{
    const size_t end = text.find('\n', pos);
    return end == CString::npos ? text.size() : end + 1;
}

bool IsBlank(const std::vector<CString>& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const CString& f) { return Trimmed(f).empty(); });
}

// Without a "/" or a "." the npos that rfind gives makes the whole name count. Only the last
// ending goes: "imgs/Li.Wei.jpg" gives "Li.Wei".
CString TitleOf(const CString& path)
{
    const CString name = FileNameToUtf8(path.substr(path.rfind('/') + 1));
    return name.substr(0, name.rfind('.'));
}

CString FileNameShown(const CString& path) { return FileNameToUtf8(path.substr(path.rfind('/') + 1)); }

// Where each of our columns stands in a row, SIZE_MAX for a column the list does not have.
using ColumnsAt = std::array<size_t, Columns>;
// Of two header cells naming the same column the first counts.
ColumnsAt HeaderColumns(const std::vector<CString>& header)
{
    ColumnsAt at;
    at.fill(SIZE_MAX);
    for (size_t k = 0; k < header.size(); ++k)
        if (const int c = ColumnNamed(header[k]); c < Columns && at[c] == SIZE_MAX)
            at[c] = k;
    return at;
}

// A row's cells in our columns, trimmed.
using Cells = std::array<CString, Columns>;

// The person a row makes, if any: none for a `blank` row; false once the list holds as many people
// as it may.
bool AddPerson(Roster& roster, int line, Cells cells, bool blank)
{
    // Tested before the name, so that empty rows pass without a remark.
    if (blank)
        return true;
    if (cells[NameColumn].empty()) {
        roster.remarks.push_back({ line, Tr("no name; the row does not take part") });
        return true;
    }
    // Counts people kept, not rows, so blank and nameless rows use up none of the limit. The false
    // ends the caller's reading, which is why this remark comes once.
    if (roster.people.size() == MostRosterRows) {
        roster.remarks.push_back({ line,
            Tr("the list has more than {0} rows; this one and those after it are not read",
                { std::to_string(MostRosterRows) }) });
        return false;
    }
    roster.people.push_back({ line, std::move(cells[NameColumn]), std::move(cells[IdColumn]),
        std::move(cells[GroupColumn]), std::move(cells[PhotoColumn]), !MarkedAbsent(cells[PresentColumn]) });
    return true;
}

} // namespace

// Returns every list there is rather than the first, because CastEvent refuses to choose between
// two. `eventDir` must end in "/" or be empty, as the names are put straight after it.
std::vector<CString> FindRosters(const CString& eventDir)
{
    std::vector<CString> found;
    for (const char* name : RosterNames)
        if (IsFile(eventDir + name))
            found.push_back(eventDir + name);
    return found;
}

std::optional<Roster> ParseRoster(const std::string& bytes, bool plainText, CString& error)
{
    bool utf8 = true;
    CString text = SpreadsheetText(bytes, utf8);
    // Lines ended by a carriage return alone, as some spreadsheets save them.
    if (text.find('\n') == CString::npos)
        std::replace(text.begin(), text.end(), '\r', '\n');
    const char separator = Separator(text);

    // Bounded by the first line, so a stray quote in the header cannot take in the rows below it.
    const CsvRecord header = ReadCsvRecord(text, 0, LineEnd(text, 0), separator);
    const ColumnsAt at = HeaderColumns(header.fields);
    Roster roster;
    // In plain text a first line that names no column is itself a person, so the reading below
    // starts again from position 0. In any other list it is an error.
    if (at[NameColumn] == SIZE_MAX) {
        if (!plainText) {
            error = Tr("its first row names no column 姓名 (or name)");
            return std::nullopt;
        }
        // One name a line.
        int line = 0;
        // Blank lines are counted too, so that remarks give the line an editor shows.
        for (size_t pos = 0; pos < text.size(); pos = LineEnd(text, pos)) {
            ++line;
            CString name = text.substr(pos, LineEnd(text, pos) - pos);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            name = Trimmed(name);
            // The one value lands in the name because NameColumn is the first of the enum; the
            // other cells stay empty, and an empty presence cell means present.
            if (!AddPerson(roster, line, { name }, name.empty()))
                break;
        }
        return roster;
    }

    // The number of the line after the header, counted by the line ends taken: 2 for an ordinary
    // one-line header.
    int line = 1 + header.innerLines + (header.ended ? 1 : 0);
    for (size_t pos = header.end; pos < text.size();) {
        // Bounded by the whole text, unlike the header, so that a quoted field may run over
        // several lines.
        CsvRecord r = ReadCsvRecord(text, pos, text.size(), separator);
        const int first = line;
        // A field may hold a line end inside its quotes; a stray quote would make the rest of the
        // list look like one. A row over several lines counts only when it closes and has as many
        // fields as the header, as a spreadsheet writes every row; otherwise its first line is read
        // on its own.
        if (r.innerLines > 0 && (!r.ended || r.fields.size() != header.fields.size())) {
            r = ReadCsvRecord(text, pos, LineEnd(text, pos), separator);
            roster.remarks.push_back({ first, Tr("a quote (\") without its pair; read as the line stands") });
            // Set by hand so that the count below moves on by exactly the one line read.
            r.innerLines = 0;
            r.ended = true;
        }
        line += r.innerLines + (r.ended ? 1 : 0);
        pos = r.end;
        Cells cells;
        // The one comparison covers both a column the list lacks, SIZE_MAX, and a row shorter than
        // the header; either leaves the cell empty.
        for (int c = 0; c < Columns; ++c)
            if (at[c] < r.fields.size())
                cells[c] = Trimmed(r.fields[at[c]]);
        // Blank is judged over all the row's fields, so a row filled only in columns not ours
        // still gets the remark about its missing name.
        if (!AddPerson(roster, first, cells, IsBlank(r.fields)))
            break;
    }
    return roster;
}

// Takes the rows as ReadFirstSheet hands them over: the first sets `at`, and each later one is
// read through it.
std::optional<Roster> ParseWorkbookRoster(const std::string& bytes, CString& error)
{
    Roster roster;
    std::optional<ColumnsAt> at;
    CString why;
    const bool read = ReadFirstSheet(
        bytes,
        [&](SheetRow&& row) {
            if (!at) {
                // Cells carry their column's number and may leave gaps, so the header is laid out
                // by number: cells in columns 0 and 3 give four entries, the middle two empty.
                // This relies on the row having a cell and on the last one standing furthest
                // right.
                std::vector<CString> header(static_cast<size_t>(row.cells.back().column) + 1);
                for (SheetCell& cell : row.cells)
                    header[static_cast<size_t>(cell.column)] = std::move(cell.text);
                at = HeaderColumns(header);
                return (*at)[NameColumn] != SIZE_MAX;
            }
            Cells cells;
            for (int c = 0; c < Columns; ++c)
                if ((*at)[c] != SIZE_MAX)
                    cells[c] = Trimmed(CellText(row, static_cast<int>((*at)[c])));
            const bool blank = std::all_of(row.cells.begin(), row.cells.end(),
                [](const SheetCell& cell) { return Trimmed(cell.text).empty(); });
            return AddPerson(roster, row.number, cells, blank);
        },
        why);
    if (!read) {
        error = why;
        return std::nullopt;
    }
    // Covers a sheet that gave no row at all, where `at` was never set, as well as a header
    // without a name.
    if (!at || (*at)[NameColumn] == SIZE_MAX) {
        error = Tr("its first row names no column 姓名 (or name)");
        return std::nullopt;
    }
    return roster;
}

std::optional<Roster> ReadRoster(const CString& path, CString& error)
{
    std::string bytes;
    if (!ReadRegularFile(path, LargestRoster, bytes)) {
        error = Tr("it cannot be read");
        return std::nullopt;
    }
    // A workbook by what it holds, whatever its name says: a zip's first bytes.
    if (bytes.compare(0, 4, "PK\x03\x04") == 0)
        return ParseWorkbookRoster(bytes, error);
    // A path of four characters or fewer is taken whole, since the subtraction would wrap around.
    // Only this ending lets ParseRoster accept a list without a header.
    const bool plainText = AsciiLower(path.substr(path.size() > 4 ? path.size() - 4 : 0)) == ".txt";
    return ParseRoster(bytes, plainText, error);
}

Cast CastRoster(const Roster& roster, const std::vector<FoundPhoto>& photos)
{
    Cast cast;
    cast.remarks = roster.remarks;
    // The photos by their file name and by their title, letter case aside as Windows does.
    std::map<CString, int> byFile, byTitle;
    // emplace keeps the first photo of a key. With Li.jpg before Li.png the title "li" means
    // Li.jpg, and the other is found by its full file name only.
    for (size_t p = 0; p < photos.size(); ++p) {
        byFile.emplace(AsciiLower(FileNameShown(photos[p].path)), static_cast<int>(p));
        byTitle.emplace(AsciiLower(TitleOf(photos[p].path)), static_cast<int>(p));
    }
    // Counts every row, absent people included, so that a photo titled with a shared name is not
    // given to one of them by guess.
    std::map<CString, int> namesListed;
    for (const RosterPerson& person : roster.people)
        ++namesListed[person.name];

    std::vector<char> claimed(photos.size(), 0);
    std::map<CString, int> idLine;
    std::vector<const RosterPerson*> taking;
    for (const RosterPerson& person : roster.people) {
        if (!person.id.empty()) {
            // The first row with an ID keeps it even if that person is absent, as this comes
            // before the presence test.
            const auto [it, added] = idLine.emplace(person.id, person.line);
            if (!added) {
                cast.remarks.push_back({ person.line,
                    Tr("the ID {0} is line {1}'s already: two rows for one person; this one does not take "
                       "part",
                        { person.id, std::to_string(it->second) }),
                    true });
                continue;
            }
        }
        // A photo the row names is looked up by file name, then by title, and when it is missing
        // nothing else is tried. Only a row naming none goes on to its ID and then to its name,
        // the latter if no other row has it.
        int photo = -1;
        const auto find = [&](const std::map<CString, int>& in, const CString& key) {
            const auto it = in.find(AsciiLower(key));
            return it == in.end() ? -1 : it->second;
        };
        if (!person.photo.empty()) {
            photo = find(byFile, person.photo);
            if (photo < 0)
                photo = find(byTitle, person.photo);
            if (photo < 0)
                cast.remarks.push_back({ person.line,
                    Tr("the photo {0} of {1} is not in imgs/; they take part with their name",
                        { person.photo, person.name }) });
        }
        if (photo < 0 && person.photo.empty() && !person.id.empty())
            photo = find(byTitle, person.id);
        if (photo < 0 && person.photo.empty() && namesListed[person.name] == 1)
            photo = find(byTitle, person.name);
        // Done before the presence test, so an absent person's photo is not listed as unclaimed.
        if (photo >= 0)
            claimed[static_cast<size_t>(photo)] = 1;
        if (!person.present) {
            ++cast.absent;
            continue;
        }
        // Grows in step with `entrants`, so taking[e] is the row behind entrants[e] and gives its
        // line number below.
        taking.push_back(&person);
        // The name goes in twice: the first may get an addition in brackets below, the last stays
        // as listed and is what MatchEntrants compares.
        cast.entrants.push_back({ person.name, person.id, person.group,
            photo >= 0 ? photos[photo].path : CString(), person.name });
        ++(photo >= 0 ? cast.withPhoto : cast.withoutPhoto);
    }
    for (size_t p = 0; p < photos.size(); ++p)
        if (!claimed[p])
            cast.unclaimed.push_back(FileNameShown(photos[p].path));

    // Two people of one name are told apart: by their group when no one else of that name shares
    // it, else by their ID, else by their row.
    std::map<CString, std::vector<size_t>> byName;
    for (size_t e = 0; e < cast.entrants.size(); ++e)
        byName[cast.entrants[e].name].push_back(e);
    for (const auto& [name, same] : byName) {
        if (same.size() < 2)
            continue;
        // Of three people of one name in groups A, A and B, the third is told by "B" and the other
        // two by ID or row.
        std::map<CString, int> groups;
        for (size_t e : same)
            ++groups[cast.entrants[e].group];
        for (size_t e : same) {
            Entrant& entrant = cast.entrants[e];
            const CString& tell = !entrant.group.empty() && groups[entrant.group] == 1 ? entrant.group
                : !entrant.id.empty()                                                  ? entrant.id
                                      : Tr("line {0}", { std::to_string(taking[e]->line) });
            entrant.name = name + "（" + tell + "）";
        }
    }
    return cast;
}

Cast CastPhotos(const std::vector<FoundPhoto>& photos)
{
    Cast cast;
    for (const FoundPhoto& photo : photos)
        cast.entrants.push_back({ photo.name, {}, {}, photo.path, photo.name });
    cast.withPhoto = static_cast<int>(photos.size());
    return cast;
}

// People are cut first, then photos, both in list order. Five entrants with photos under limits of
// 4 people and 3 photos leave three with a photo and one with a name card.
void LimitCast(Cast& cast, size_t photos, size_t people)
{
    if (cast.entrants.size() > people) {
        cast.remarks.push_back({ 0,
            Tr("the list names {0} people; the first {1} take part",
                { std::to_string(cast.entrants.size()), std::to_string(people) }) });
        cast.entrants.resize(people);
    }
    size_t shown = 0;
    size_t carded = 0;
    for (Entrant& entrant : cast.entrants) {
        if (entrant.photo.empty())
            continue;
        if (shown < photos) {
            ++shown;
            continue;
        }
        // Only the photo goes; the person stays in the draw.
        entrant.photo.clear();
        ++carded;
    }
    if (carded > 0)
        cast.remarks.push_back({ 0,
            Tr("the list gives {0} people a photo; the first {1} take part by their photo, the others by "
               "their name card",
                { std::to_string(shown + carded), std::to_string(shown) }) });
    // Counted anew, since the figures from CastRoster are from before the cuts.
    cast.withPhoto = static_cast<int>(shown);
    cast.withoutPhoto = static_cast<int>(cast.entrants.size() - shown);
}

Cast CastEvent(const CString& photoDir, size_t photos, size_t people, CString& error)
{
    // The event's folder is the one holding the photo folder: "/e/imgs/" becomes "/e/imgs" and
    // then "/e/". A bare "imgs" gives an empty text, so the lists are looked for in the working
    // directory.
    const CString trimmed = photoDir.substr(0, photoDir.find_last_not_of('/') + 1);
    const CString eventDir = trimmed.substr(0, trimmed.rfind('/') + 1);
    const std::vector<CString> lists = FindRosters(eventDir);
    if (lists.size() > 1) {
        error = Tr("two lists of who takes part, {0} and {1}: keep one", { lists[0], lists[1] });
        return {};
    }
    // Excel's older format, meant as the list: drawing from the photos instead would leave out
    // whoever it adds and let in whoever it leaves out.
    for (const char* name : { "名单.xls", "roster.xls" })
        if (lists.empty() && IsFile(eventDir + name)) {
            error = Tr("{0} is in Excel's older format (.xls), which is not read: save it from the "
                       "spreadsheet as an Excel workbook (.xlsx) or as CSV",
                { eventDir + name });
            return {};
        }
    if (lists.empty())
        return CastPhotos(ListPhotos(photoDir, photos));
    CString why;
    const std::optional<Roster> roster = ReadRoster(lists[0], why);
    // A list that is there but cannot be used ends in an error, not in a draw from the photos.
    if (!roster) {
        error = Tr("the list {0} cannot be used: {1}", { lists[0], why });
        return {};
    }
    // All photos are asked for here, as the limit applies after matching; otherwise a listed
    // person's photo beyond it would be reported as not in the folder.
    Cast cast = CastRoster(*roster, ListPhotos(photoDir, SIZE_MAX));
    cast.list = lists[0];
    LimitCast(cast, photos, people);
    return cast;
}

// Gives, for each of `now`, an index into `known` or -1, using no index twice. Keys by ID and
// photo are settled for everyone before names, so a match by name cannot take someone whom a later
// entrant has by photo.
std::vector<int> MatchEntrants(const std::vector<Entrant>& known, const std::vector<Entrant>& now)
{
    // Each key's people of `known`, in order; a match takes the first not yet taken.
    std::map<CString, std::vector<size_t>> byId, byPhoto, byName;
    // The tab keeps name and group apart, so that "ab" with "c" differs from "a" with "bc".
    const auto nameKey = [](const Entrant& e) { return e.listed + '\t' + e.group; };
    for (size_t k = 0; k < known.size(); ++k) {
        const Entrant& e = known[k];
        // Someone known by an ID is filed under it alone and so is never matched by photo or name.
        if (!e.id.empty()) {
            byId[e.id].push_back(k);
            continue;
        }
        if (!e.photo.empty())
            byPhoto[e.photo].push_back(k);
        byName[nameKey(e)].push_back(k);
    }
    std::vector<char> taken(known.size(), 0);
    // With one key at 2 and 5 in `known`, the first call gives 2, the second 5 and a third -1.
    const auto take = [&](std::map<CString, std::vector<size_t>>& index, const CString& key) {
        const auto it = index.find(key);
        if (it == index.end())
            return -1;
        for (size_t k : it->second)
            if (!taken[k]) {
                taken[k] = 1;
                return static_cast<int>(k);
            }
        return -1;
    };
    std::vector<int> match(now.size(), -1);
    for (size_t n = 0; n < now.size(); ++n)
        if (!now[n].id.empty())
            match[n] = take(byId, now[n].id);
        else if (!now[n].photo.empty())
            match[n] = take(byPhoto, now[n].photo);
    // Without an ID, a name card, or someone whose photo was added, changed or taken away, is who
    // has their name and group.
    for (size_t n = 0; n < now.size(); ++n)
        if (match[n] < 0 && now[n].id.empty())
            match[n] = take(byName, nameKey(now[n]));
    return match;
}
