// What the window object asks of the desktop's sound: the draw's sounds played on a mixer of its
// own, which the frame tick never waits for.
#pragma once

#include "engine/Sound.h"
#include "gfx/Types.h"

#include <array>

class CSoundHost {
public:
    virtual ~CSoundHost() = default;
    // Opens the sound device and decodes the files (an empty path: that sound is not played) away
    // from the caller. Until that is done, and for a file that does not decode or without a device,
    // the draw runs silent; the reason goes to standard error once.
    virtual void Load(const std::array<CString, SoundRoles>& paths) = 0;
    // A sound from its start: the fanfare.
    virtual void Restart(SoundRole role) = 0;
    // Each sound at its gain, 0 to 1: above 0 a loop plays (the music going on where it paused),
    // at 0 it stops; the fanfare plays once.
    virtual void Apply(const SoundLevels& gains) = 0;
};

// What decoding a sound file as the draw would found: for the rehearsal.
struct SoundVerdict {
    CString failure; // why it does not play; empty when it plays
    bool silent = false; // it plays, but nothing in it can be heard
};

// A desktop without sound.
class CSilentSound : public CSoundHost {
public:
    void Load(const std::array<CString, SoundRoles>&) override { }
    void Restart(SoundRole) override { }
    void Apply(const SoundLevels&) override { }
};
