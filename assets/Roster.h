// The organiser's list of who takes part: an Excel, CSV or text file beside the photos, one row a person,
// with their ID, group and photo when the list has them. Without a list, the photos are the list.
#pragma once

#include "assets/PhotoCatalogue.h"
#include "gfx/Types.h"

#include <optional>
#include <string>
#include <vector>

// One row of the list.
struct RosterPerson {
    int line = 0; // in the file, the header being line 1
    CString name; // UTF-8, as the list writes it
    CString id; // the employee number, kept as text ("00123")
    CString group; // the department
    CString photo; // a file in imgs/, as the list names it; empty for none
    bool present = true; // false when marked absent (否, no, 0)
};

// A row the list holds that does not make a person, or makes one with something amiss.
struct RosterRemark {
    int line = 0; // 0 for the list as a whole
    CString what; // UTF-8
    bool error = false; // the list has to be mended before the evening (two rows for one person)
};

struct Roster {
    std::vector<RosterPerson> people; // in the list's order, absent ones included
    std::vector<RosterRemark> remarks;
};

// The names a list may have, in the order they are looked for.
constexpr const char* RosterNames[]
    = { "名单.xlsx", "名单.csv", "名单.txt", "roster.xlsx", "roster.csv", "roster.txt" };
// A list too large to be one: no event has that many people.
constexpr size_t LargestRoster = 256ull * 1024 * 1024;
// Rows past this many are not read: ten times the largest events there are.
constexpr size_t MostRosterRows = 1'000'000;

// The lists in the event folder `eventDir` (with its trailing "/"): none, one, or several, which is
// an error the organiser has to settle.
std::vector<CString> FindRosters(const CString& eventDir);

// A list from its bytes: UTF-8 (with or without its mark), GBK, or UTF-16 with its mark; fields
// separated by commas, semicolons or tabs, quoted or not; the first row names the columns (姓名,
// 工号, 部门, 照片, 到场, or name, id, group, photo, present). A text file (`plainText`) whose first
// row names no name column is one name a line. Nothing when the header names no name column.
std::optional<Roster> ParseRoster(const std::string& bytes, bool plainText, CString& error);
// A list from an Excel workbook's bytes: its first sheet, the first row naming the columns as
// above, each row's number the list's line. Nothing, with the reason, when the workbook is damaged
// or names no name column.
std::optional<Roster> ParseWorkbookRoster(const std::string& bytes, CString& error);
// The list at `path`: a workbook when its bytes are one (whatever its name), else read as
// ParseRoster does; nothing, with the reason, when it cannot be read.
std::optional<Roster> ReadRoster(const CString& path, CString& error);

// Someone who takes part, as the draw knows them.
struct Entrant {
    CString name; // as shown: two people of one name are told apart by their group, else their ID
    CString id; // empty when the list gives none, and for a photo without a list
    CString group;
    CString photo; // the photo's path, the bytes the file system gave; empty for a name card
    CString listed {}; // the name as the list writes it (a photo's title without a list)
};

// Who takes part: each present person of the list, with the photo their row names, else the one
// whose title is their ID, else the one whose title is their name when that name is theirs alone;
// the others as name cards. A second row of an ID already listed does not take part.
struct Cast {
    CString list; // the list's path; empty when the photos are the list
    std::vector<Entrant> entrants; // in the list's order
    std::vector<RosterRemark> remarks; // the list's, and the rows whose photo is missing
    std::vector<CString> unclaimed; // photos in imgs/ no row claims, as shown: they do not take part
    int absent = 0; // rows marked absent
    int withPhoto = 0;
    int withoutPhoto = 0;
};
Cast CastRoster(const Roster& roster, const std::vector<FoundPhoto>& photos);
// Without a list: every photo, its title its name.
Cast CastPhotos(const std::vector<FoundPhoto>& photos);

// At most `people` of a list take part, and at most `photos` of them by their photo: the people past
// the first are left out, and those past the first photos take part by their name card (their photo
// stays in imgs/). The remarks tell each.
void LimitCast(Cast& cast, size_t photos, size_t people);

// Who takes part in the event whose photo folder is `photoDir` (its imgs/, with the trailing "/"):
// by the list beside it when there is one, limited as LimitCast does; else the first `photos`
// photos by file name. With two lists, or one that does not read, nobody: `error` says why.
Cast CastEvent(const CString& photoDir, size_t photos, size_t people, CString& error);

// The list read again during the evening: for each of `now`, who of `known` they are, or -1 for
// someone new. The same ID is the same person; without IDs, the same photo, else the same name and
// group, which also finds someone whose photo was added or changed. Each of `known` is matched once.
std::vector<int> MatchEntrants(const std::vector<Entrant>& known, const std::vector<Entrant>& now);
