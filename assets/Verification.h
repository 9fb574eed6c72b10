// An evening's record checked against the event as it is now: every line chained to the one
// before, every run drawn from the seed its opening states (and that seed from the fingerprint and
// the number from the room), and every winner the one the draw's rule gives at that point.
#pragma once

#include "assets/ResultsRecord.h"
#include "engine/DrawState.h"

#include <vector>

// A participant as the event folder holds them now, in the draw's order.
struct VerifiedParticipant {
    CString name; // as shown
    CString file; // the photo's file name, as the folder holds it; empty for a name card
    CString id {}; // from the organiser's list
    CString group {};
    // Whether a record's line names this person: by the ID it carries, else by the photo's file,
    // else (someone without a photo) by the name.
    bool Named(const ResultLine& line) const;
};

struct Verification {
    int winners = 0; // the record's wins that follow
    int runs = 0; // its runs' opening lines
    CString fingerprint; // the event's now, in hex
    CString room; // the number from the room its runs state; empty for none
    int badLine = 0; // the first line that does not follow, in the file; 0 when every line does
    CString what; // why it does not (UTF-8)
    bool Verified() const { return badLine == 0 && what.empty(); }
};

// `prizes` holds the prize table and the repeat switch as setting.txt gives them now.
Verification VerifyRecord(const ParsedRecord& record, const std::vector<VerifiedParticipant>& participants,
    const DrawState& prizes);
