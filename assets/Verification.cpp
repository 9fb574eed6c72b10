// The record checked line by line, by replaying the draw's rule from the seed.
#include "assets/Verification.h"

#include "assets/Fingerprint.h"
#include "engine/Replay.h"
#include "os/Messages.h"
#include "os/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <optional>
#include <unordered_map>

namespace {

// Checks a record by drawing again from its seed and comparing each line with what the replay
// gives. VerifyRecord follows the lines in order: the hash must continue from the line before, an
// opening line settles the list and the seed, a withdrawal changes the pool, and a winner must be
// the one drawn. When a run used another list, ParseKeptList rebuilds it from kept text and
// Carried moves the pool over to it. People are known to the replay by their position in the
// current list, so list and pool must change together. The first fault found ends the check.
std::vector<std::string> SplitTabs(const std::string& text)
{
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t tab = text.find('\t', at);
        // Empty fields are kept: "a", two tabs and "b" give three fields, and an empty text gives
        // one empty field.
        fields.push_back(text.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return fields;
        at = tab + 1;
    }
}

std::optional<int> Count(std::string_view text, int most)
{
    int n = 0;
    // The number must fill the whole text: "12x", " 5", "+5" and an empty text are refused, and
    // one too large for an int comes back as an error. "-1" parses and is refused by the range
    // test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 0 || n > most)
        return std::nullopt;
    return n;
}

// Who someone is from one list to the next: their ID, else their name as shown and their group.
CString Identity(const VerifiedParticipant& p)
{
    // The prefixes keep the two kinds apart, so a person named "7" is not taken for one whose ID
    // is "7".
    return p.id.empty() ? "n\t" + p.name + "\t" + p.group : "i\t" + p.id;
}

// The pool of the participants `after`, as the draw carries it over a change of its participants
// from `before`: whoever was out (drawn, withdrawn) stays out; whoever is new is in.
std::vector<char> Carried(const std::vector<VerifiedParticipant>& before, const std::vector<char>& inPool,
    const std::vector<VerifiedParticipant>& after)
{
    std::unordered_map<CString, size_t> was;
    // emplace keeps the first of several equal identities, so its state is the one that all of
    // them carry over.
    for (size_t k = 0; k < before.size(); ++k)
        was.emplace(Identity(before[k]), k);
    std::vector<char> pool;
    for (const VerifiedParticipant& p : after) {
        const auto it = was.find(Identity(p));
        // If A was out and B in, a new list of B, A and D gives 1, 0, 1: state follows the person,
        // not the position, and D is new. A position beyond the old pool also counts as in.
        pool.push_back(it == was.end() || it->second >= inPool.size() ? 1 : inPool[it->second]);
    }
    return pool;
}

// What differs between the record and the event now, as far as the record's own lines tell.
CString WhatDiffers(
    const ParsedRecord& record, const std::vector<VerifiedParticipant>& participants, const DrawState& prizes)
{
    std::vector<CString> differences;
    for (const ResultLine& line : record.lines) {
        if (line.opening)
            continue;
        const bool present = std::any_of(participants.begin(), participants.end(),
            [&](const VerifiedParticipant& p) { return p.Named(line); });
        if (!present)
            differences.push_back(
                Tr("{0} ({1}) won but takes part no more", { line.name, FileNameToUtf8(line.file) }));
        // Only the first prizeCount names are in use, so the search stops there. A line without a
        // prize has nothing to miss.
        const bool prized = line.prize.empty()
            || std::find(prizes.prizeNames.begin(), prizes.prizeNames.begin() + prizes.prizeCount, line.prize)
                != prizes.prizeNames.begin() + prizes.prizeCount;
        if (!prized)
            differences.push_back(Tr("the prize \"{0}\" is not in setting.txt now", { line.prize }));
    }
    // unique drops only neighbours that are equal, so the sort must come first; someone with
    // several lines is then named once.
    std::sort(differences.begin(), differences.end());
    differences.erase(std::unique(differences.begin(), differences.end()), differences.end());
    if (differences.empty())
        return Tr("participants were added or removed, or the prizes changed");
    CString text;
    for (const CString& difference : differences)
        text += (text.empty() ? "" : "; ") + difference;
    return text;
}

} // namespace

bool VerifiedParticipant::Named(const ResultLine& line) const
{
    // An ID on the line decides alone, even if the name or the file differs.
    if (!line.id.empty())
        return id == line.id;
    // Kept lists hold no file names, so for their people the name has to do.
    if (!fileKnown)
        return name == line.name;
    if (!line.file.empty())
        return file == line.file || FileNameToUtf8(file) == FileNameToUtf8(line.file);
    // A line without a file fits only a participant without one; somebody of the same name who has
    // a photo is not meant.
    return file.empty() && name == line.name;
}

CString KeptListName(const CString& fingerprint) { return "fingerprint-" + fingerprint + ".txt"; }

std::optional<KeptList> ParseKeptList(const std::string& text)
{
    size_t at = 0;
    std::string line;
    // Takes only lines closed by '\n' and returns false for a rest without one, so a list cut off
    // in its last line is refused.
    const auto next = [&] {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;
        line = text.substr(at, end - at);
        at = end + 1;
        return true;
    };
    KeptList list;
    list.prizes = std::make_unique<DrawState>();
    // A list written under another version of the draw rule is refused, since this replay would
    // not draw from it in the same way.
    if (!next() || line != "vantor draw rule " + std::to_string(DrawRuleVersion) || !next()
        || !line.starts_with("participants "))
        return std::nullopt;
    // 13 is the length of "participants ". The view points into `line`, which the next call of
    // next() overwrites, so the number is taken out at once.
    const std::optional<int> people = Count(std::string_view(line).substr(13), MaxParticipants);
    if (!people)
        return std::nullopt;
    for (int k = 0; k < *people; ++k) {
        if (!next())
            return std::nullopt;
        // Escaping has two layers: the line is unescaped as a whole and split at its tabs, then
        // each field is unescaped again. A tab within a name has to be still escaped after the
        // first pass, or it would split the name.
        const std::string entry = UnescapedField(line);
        const std::vector<std::string> fields = SplitTabs(entry);
        VerifiedParticipant p;
        p.fileKnown = false;
        if (fields.size() == 3) {
            p.name = UnescapedField(fields[0]);
            p.id = UnescapedField(fields[1]);
            p.group = UnescapedField(fields[2]);
        } else {
            // Any count of fields other than three makes the whole entry the name, with no ID or
            // group.
            p.name = entry;
        }
        list.participants.push_back(std::move(p));
    }
    if (!next() || !line.starts_with("prizes "))
        return std::nullopt;
    const std::optional<int> prizes = Count(std::string_view(line).substr(7), MaxPrizes);
    if (!prizes)
        return std::nullopt;
    for (int i = 0; i < *prizes; ++i) {
        std::vector<std::string> fields;
        // With no line left the fields stay empty, and the test below refuses the list.
        if (next())
            fields = SplitTabs(line);
        const std::optional<int> slots = fields.size() >= 3 ? Count(fields[1], MaxPrizeSlots) : std::nullopt;
        const std::optional<int> perPress
            = fields.size() >= 3 ? Count(fields[2], MaxPrizeSlots) : std::nullopt;
        if (!slots || !perPress)
            return std::nullopt;
        // The prize has to be added before its other values are set, and it is taken to land at
        // position i because the table began empty.
        list.prizes->AddPrize(UnescapedField(fields[0]), *slots);
        list.prizes->prizePerPress[i] = *perPress;
        // Groups start at the fourth field: "Car", 2, 1, "A", "B" means two slots, one per press,
        // for groups A and B. Without groups the prize is not limited to any.
        for (size_t g = 3; g < fields.size(); ++g)
            list.prizes->prizeGroups[i].push_back(UnescapedField(fields[g]));
    }
    // The repeat line must be the last: text left after it makes the list invalid.
    if (!next() || (line != "repeat 0" && line != "repeat 1") || at != text.size())
        return std::nullopt;
    list.prizes->allowRepeat = line == "repeat 1";
    return list;
}

Verification VerifyRecord(const ParsedRecord& record, const std::vector<VerifiedParticipant>& now,
    const DrawState& prizesNow, const FindKeptList& kept)
{
    Verification result;
    std::vector<CString> names;
    for (const VerifiedParticipant& p : now)
        names.push_back(ParticipantEntry(p.name, p.id, p.group));
    const CString fingerprint = CSha256::Hex(Fingerprint(names, prizesNow));
    result.fingerprint = result.fingerprintNow = fingerprint;
    // Whom and what the run being checked drew from: the event as it is now, or the list kept for
    // its fingerprint when the organiser's list has changed since.
    const std::vector<VerifiedParticipant>* participants = &now;
    const DrawState* prizes = &prizesNow;
    CString drawnFrom = fingerprint;
    // `participants` and `prizes` point into these lists. A deque leaves its elements in place
    // when it grows at the end, where a vector could move them and leave the pointers dangling.
    std::deque<KeptList> lists;
    // Returns a copy of the result, with the runs and winners counted up to the fault.
    const auto fail = [&result](int line, CString what) {
        result.badLine = line;
        result.what = std::move(what);
        return result;
    };
    // A line cut short as the program was killed is followed by the next run's opening line, which
    // goes on from the last whole line's hash; any other damaged line is no line the draw wrote.
    for (const RecordFault& fault : record.faults) {
        const auto next = std::find(record.lineNumbers.begin(), record.lineNumbers.end(), fault.line + 1);
        if (next == record.lineNumbers.end()
            || !record.lines[static_cast<size_t>(next - record.lineNumbers.begin())].opening)
            return fail(fault.line, Tr("damaged ({0})", { fault.why }));
    }
    const auto find = [&](const ResultLine& line) {
        for (size_t k = 0; k < participants->size(); ++k)
            if ((*participants)[k].Named(line))
                return static_cast<int>(k);
        return -1;
    };

    std::optional<CDrawReplay> replay;
    std::optional<CSha256::Digest> seed;
    CString previous;
    for (size_t n = 0; n < record.lines.size(); ++n) {
        const ResultLine& line = record.lines[n];
        const int at = record.lineNumbers[n];
        if (!line.chain)
            return fail(
                at, Tr("it has no hash: the draw did not write it, or wrote it before records were chained"));
        // The first line is hashed with an empty predecessor. `previous` moves on at every kind of
        // line, so the chain runs through openings and withdrawals as well, across all runs.
        if (line.chain->hash != LineHash(previous, line))
            return fail(at,
                Tr("its hash does not follow from its fields and the line before: it was edited, or a line "
                   "before it was added, removed or moved"));
        previous = line.chain->hash;
        if (const auto& opening = line.opening) {
            if (opening->fingerprint != drawnFrom) {
                // Two sources are tried: the event as it is now, for a run that returns to it, and
                // then the kept text. That text counts only if its own SHA-256 is the stated
                // fingerprint, so a changed list is not used. `people` stays null when neither
                // serves.
                const std::vector<VerifiedParticipant>* people = nullptr;
                const DrawState* table = nullptr;
                if (opening->fingerprint == fingerprint) {
                    people = &now;
                    table = &prizesNow;
                } else if (const std::optional<std::string> text
                           = kept ? kept(opening->fingerprint) : std::nullopt;
                           text && CSha256::Hex(CSha256::Of(*text)) == opening->fingerprint) {
                    if (std::optional<KeptList> list = ParseKeptList(*text)) {
                        lists.push_back(std::move(*list));
                        people = &lists.back().participants;
                        table = lists.back().prizes.get();
                    }
                }
                if (!people)
                    return fail(at,
                        Tr("this run's fingerprint was {0}; the event's is {1} now: {2}",
                            { opening->fingerprint, fingerprint, WhatDiffers(record, now, prizesNow) }));
                // The organiser's list changed between draws: the pool goes on as the draw carried it.
                if (replay)
                    replay->Recast(Carried(*participants, replay->InPool(), *people));
                // Changed only after Carried has run: the pool's positions belong to the old list
                // and mean nothing in the new one. In the first run there is no pool to carry yet.
                participants = people;
                prizes = table;
                drawnFrom = opening->fingerprint;
            }
            // Counts the runs drawn from a kept list, including those that go on with the same one
            // without looking it up again.
            if (participants != &now)
                ++result.keptRuns;
            const std::optional<CSha256::Digest> stated = CSha256::FromHex(opening->seed);
            if (!replay) {
                // The evening's seed follows from its first run's fingerprint and the number from the
                // room; every later run states the same seed.
                if (!opening->room.empty()
                    && (!stated || *stated != DrawSeed(*CSha256::FromHex(drawnFrom), opening->room)))
                    return fail(at,
                        Tr("the seed {0} does not follow from the fingerprint and the number from the room "
                           "{1}",
                            { opening->seed, opening->room }));
                // The replay starts with no numbers taken, so the first run has to state 0.
                if (line.chain->drawn != 0)
                    return fail(
                        at, Tr("the evening's first run does not begin with the draw's first number"));
                seed = stated;
                // From here this names the list the first run drew from, while fingerprintNow
                // stays that of the event as it is now.
                result.fingerprint = drawnFrom;
                replay.emplace(static_cast<int>(participants->size()), prizes->allowRepeat, *stated);
                result.room = opening->room;
            } else if (stated != seed || opening->room != result.room) {
                return fail(at, Tr("a resumed run draws from another seed than the evening's"));
            } else if (line.chain->drawn != replay->Drawn()) {
                // If the replay stands at 7 numbers, the resumed run must state 7; 5 or 9 would
                // put all later draws out of step.
                return fail(at,
                    Tr("a resumed run goes on after {0} of the draw's numbers, where the evening stood after "
                       "{1}",
                        { std::to_string(line.chain->drawn), std::to_string(replay->Drawn()) }));
            }
            ++result.runs;
            continue;
        }
        if (!replay)
            return fail(at, Tr("it comes before any run's opening line"));
        // -1 when nobody in the current list fits. For a winner that is not refused at once: the
        // comparison with the drawn position fails below, and its message can then tell whom the
        // draw gives.
        const int photo = find(line);
        if (line.withdrawn) {
            if (photo < 0)
                return fail(at, Tr("it withdraws {0}, who takes part no more", { line.name }));
            // Has to happen at this place among the lines, since it changes the pool that later
            // draws choose from.
            replay->Withdraw(photo);
            continue;
        }
        // A prize that only some groups may win was drawn from their people alone.
        std::vector<char> mayWin;
        const auto prize = std::find(
            prizes->prizeNames.begin(), prizes->prizeNames.begin() + prizes->prizeCount, line.prize);
        // For a prize limited to group A, people of groups A, B and A give 1, 0, 1, in the order
        // of the current list. The vector stays empty when the prize is unnamed, not in the table
        // or open to all groups.
        if (!line.prize.empty() && prize != prizes->prizeNames.begin() + prizes->prizeCount) {
            const std::vector<CString>& groups
                = prizes->prizeGroups[static_cast<size_t>(prize - prizes->prizeNames.begin())];
            if (!groups.empty())
                for (const VerifiedParticipant& p : *participants)
                    mayWin.push_back(std::find(groups.begin(), groups.end(), p.group) != groups.end());
        }
        // This moves the replay on, so it must run exactly once for each winner's line, whatever
        // the comparison then says.
        const int drawn = replay->Draw(line.chain->press, mayWin);
        if (drawn < 0)
            return fail(at, Tr("nobody was left to draw {0} from", { line.name }));
        if (drawn != photo)
            return fail(at,
                Tr("it names {0} ({1}), but the draw gives {2} ({3}) here",
                    { line.name, FileNameToUtf8(line.file), (*participants)[static_cast<size_t>(drawn)].name,
                        FileNameToUtf8((*participants)[static_cast<size_t>(drawn)].file) }));
        // Compared after the draw, because the line states the count with its own numbers
        // included.
        if (line.chain->drawn != replay->Drawn())
            return fail(at,
                Tr("it says the draw had taken {0} numbers, where the rule had taken {1}",
                    { std::to_string(line.chain->drawn), std::to_string(replay->Drawn()) }));
        ++result.winners;
    }
    if (result.runs == 0)
        return fail(0, Tr("no run's opening line: the record was written before records were chained"));
    return result;
}
