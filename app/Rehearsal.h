// The rehearsal: what a draw in an event folder will use and what looks wrong, without a window.
#pragma once

#include "app/RunOptions.h"
#include "app/SoundHost.h"
#include "app/WindowHost.h"
#include "assets/PhotoCatalogue.h"
#include "assets/Roster.h"
#include "assets/Verification.h"

#include <cstdio>
#include <functional>
#include <vector>

// Decodes a sound file as the draw would.
using SoundChecker = std::function<SoundVerdict(const CString& path, SoundRole role)>;

// The screen the rehearsal judges the captions for: the display the draw would go on, or an
// assumed one when there is no desktop.
struct RehearsalScreen {
    CSize size { 1920, 1080 };
    bool measured = false;
    std::vector<DisplayInfo> displays {}; // the desktop's, the primary first
    int chosen {}; // of displays
    int asked {}; // the display asked for or kept, counted from 1; 0 for none
};

// Which of `photos` decode as the loader decodes them for cells of `cell`, one worker per core; why
// each of the others does not.
std::vector<char> PhotosThatDecode(
    const std::vector<FoundPhoto>& photos, CSize cell, std::vector<CString>& why);

// Who takes part as the loader takes them: each of `cast`'s entrants whose photo decodes, and, by
// a list, the others as their name card (their file then empty); for each entrant, why their photo
// does not decode.
std::vector<VerifiedParticipant> DecodedCast(const Cast& cast, CSize cell, std::vector<CString>& why);

// Prints the report on `out`. 0 when the event will run, 1 when it cannot (no photo that decodes,
// a skin that does not load). Without `checkSound` the sounds are listed but not decoded.
int RunRehearsal(
    const RunOptions& options, RehearsalScreen screen, std::FILE* out, const SoundChecker& checkSound = {});
