// An evening's record checked against the event as it is now: every line chained to the one
// before, every run drawn from the seed its opening states (and that seed from the fingerprint and
// the number from the room), and every winner the one the draw's rule gives at that point.
#pragma once

#include "assets/ResultsRecord.h"
#include "engine/DrawState.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A participant as the event folder holds them now, in the draw's order.
struct VerifiedParticipant {
    CString name; // as shown
    CString file; // the photo's file name, as the folder holds it; empty for a name card
    CString id {}; // from the organiser's list
    CString group {};
    bool fileKnown = true; // false for a participant of a kept list, which holds no file names
    // Whether a record's line names this person: by the ID it carries, else by the photo's file,
    // else (someone without a photo, or anyone of a kept list) by the name as shown.
    bool Named(const ResultLine& line) const;
};

// The participants and prize table a run drew from, as its fingerprint was taken over them: the
// program keeps that text beside the record (KeptListName), so that a run whose list changed
// since can still be checked. None when the text is not one.
struct KeptList {
    std::vector<VerifiedParticipant> participants;
    std::unique_ptr<DrawState> prizes;
};
std::optional<KeptList> ParseKeptList(const std::string& text);
// The kept text of a fingerprint (in hex), in the record's folder.
CString KeptListName(const CString& fingerprint);
// The kept text of a fingerprint, or none; whoever gives it need not be trusted: its hash is checked.
using FindKeptList = std::function<std::optional<std::string>(const CString& fingerprint)>;

struct Verification {
    int winners = 0; // the record's wins that follow
    int runs = 0; // its runs' opening lines
    int keptRuns = 0; // of them, those checked against the list kept beside the record
    CString fingerprint; // the evening's first run's, in hex: the one the room was told
    CString fingerprintNow; // the event's as its folder stands now
    CString room; // the number from the room its runs state; empty for none
    int badLine = 0; // the first line that does not follow, in the file; 0 when every line does
    CString what; // why it does not (UTF-8)
    bool Verified() const { return badLine == 0 && what.empty(); }
};

// `prizes` holds the prize table and the repeat switch as setting.txt gives them now.
// A run whose fingerprint is not the event's now is checked against the list kept for it, when
// `kept` finds one whose hash is that fingerprint.
Verification VerifyRecord(const ParsedRecord& record, const std::vector<VerifiedParticipant>& participants,
    const DrawState& prizes, const FindKeptList& kept = {});
