// The record checked line by line, by replaying the draw's rule from the seed.
#include "assets/Verification.h"

#include "assets/Fingerprint.h"
#include "engine/Replay.h"
#include "os/Messages.h"
#include "os/TextEncoding.h"

#include <algorithm>
#include <optional>

namespace {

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
        const bool prized = line.prize.empty()
            || std::find(prizes.prizeNames.begin(), prizes.prizeNames.begin() + prizes.prizeCount, line.prize)
                != prizes.prizeNames.begin() + prizes.prizeCount;
        if (!prized)
            differences.push_back(Tr("the prize \"{0}\" is not in setting.txt now", { line.prize }));
    }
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
    if (!line.id.empty())
        return id == line.id;
    if (!line.file.empty())
        return file == line.file || FileNameToUtf8(file) == FileNameToUtf8(line.file);
    return file.empty() && name == line.name;
}

Verification VerifyRecord(
    const ParsedRecord& record, const std::vector<VerifiedParticipant>& participants, const DrawState& prizes)
{
    Verification result;
    std::vector<CString> names;
    for (const VerifiedParticipant& p : participants)
        names.push_back(ParticipantEntry(p.name, p.id, p.group));
    const CString fingerprint = CSha256::Hex(Fingerprint(names, prizes));
    result.fingerprint = fingerprint;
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
        for (size_t k = 0; k < participants.size(); ++k)
            if (participants[k].Named(line))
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
        if (line.chain->hash != LineHash(previous, line))
            return fail(at,
                Tr("its hash does not follow from its fields and the line before: it was edited, or a line "
                   "before it was added, removed or moved"));
        previous = line.chain->hash;
        if (const auto& opening = line.opening) {
            if (opening->fingerprint != fingerprint)
                return fail(at,
                    Tr("this run's fingerprint was {0}; the event's is {1} now: {2}",
                        { opening->fingerprint, fingerprint, WhatDiffers(record, participants, prizes) }));
            const std::optional<CSha256::Digest> stated = CSha256::FromHex(opening->seed);
            if (!opening->room.empty()
                && (!stated || *stated != DrawSeed(*CSha256::FromHex(fingerprint), opening->room)))
                return fail(at,
                    Tr("the seed {0} does not follow from the fingerprint and the number from the room {1}",
                        { opening->seed, opening->room }));
            if (!replay) {
                if (line.chain->drawn != 0)
                    return fail(
                        at, Tr("the evening's first run does not begin with the draw's first number"));
                seed = stated;
                replay.emplace(static_cast<int>(participants.size()), prizes.allowRepeat, *stated);
                result.room = opening->room;
            } else if (stated != seed || opening->room != result.room) {
                return fail(at, Tr("a resumed run draws from another seed than the evening's"));
            } else if (line.chain->drawn != replay->Drawn()) {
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
        const int photo = find(line);
        if (line.withdrawn) {
            if (photo < 0)
                return fail(at, Tr("it withdraws {0}, who takes part no more", { line.name }));
            replay->Withdraw(photo);
            continue;
        }
        // A prize that only some groups may win was drawn from their people alone.
        std::vector<char> mayWin;
        const auto prize
            = std::find(prizes.prizeNames.begin(), prizes.prizeNames.begin() + prizes.prizeCount, line.prize);
        if (!line.prize.empty() && prize != prizes.prizeNames.begin() + prizes.prizeCount) {
            const std::vector<CString>& groups
                = prizes.prizeGroups[static_cast<size_t>(prize - prizes.prizeNames.begin())];
            if (!groups.empty())
                for (const VerifiedParticipant& p : participants)
                    mayWin.push_back(std::find(groups.begin(), groups.end(), p.group) != groups.end());
        }
        const int drawn = replay->Draw(line.chain->press, mayWin);
        if (drawn < 0)
            return fail(at, Tr("nobody was left to draw {0} from", { line.name }));
        if (drawn != photo)
            return fail(at,
                Tr("it names {0} ({1}), but the draw gives {2} ({3}) here",
                    { line.name, FileNameToUtf8(line.file), participants[static_cast<size_t>(drawn)].name,
                        FileNameToUtf8(participants[static_cast<size_t>(drawn)].file) }));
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
