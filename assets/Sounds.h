// The sounds a draw plays, and the operator's volume: the event's own sounds in its sounds/ folder
// (roll, fanfare and music, as OGG, MP3, WAV or FLAC), otherwise the default set; the volume kept
// in the event folder, so that the next start of the same event sounds the same.
#pragma once

#include "engine/Sound.h"
#include "os/Files.h"

#include <array>
#include <vector>

// The files of roll and fanfare are decoded whole before they play; a longer piece is music.
constexpr uint64_t MaxShortSoundBytes = 50ull * 1024 * 1024;

// A sound's file name without its extension: "roll", "fanfare", "music".
const char* SoundFileStem(SoundRole role);

struct SoundFile {
    CString path; // empty when this sound is not played; a BuiltInSoundPath for the program's own
    bool own = false; // from the event's sounds/, not the default set
};

// The name the program's own copy of a default sound goes by where a file's path would stand: no
// path of a file can begin so.
constexpr const char* BuiltInSoundMark = "built-in:";
CString BuiltInSoundPath(SoundRole role);
bool IsBuiltInSound(const CString& path);

struct SoundSet {
    std::array<SoundFile, SoundRoles> files;
    // Files in the event's sounds/ that will not play, each with the reason.
    std::vector<CString> unused;
};

// For each sound, the event's sounds/<stem>.<ext> (the extension in any case; of several, the first
// by name), else the default set's in `defaultDir`, else the copy built into the program. Music has
// no default: the board is quiet unless the event brings its own.
SoundSet FindSounds(const CString& eventDir, const CString& defaultDir);

// The default set's folder, with its trailing "/": beside the executable, else where the program is
// installed; empty when neither is there.
CString ChooseSoundsDir(const CString& exeDir, const CString& installedSoundsDir);

// The operator's last choice for this event, from its sound.txt; the defaults when there is none or
// it cannot be read.
struct SoundSetting {
    int volume = 80;
    bool muted = false;
    friend bool operator==(const SoundSetting&, const SoundSetting&) = default;
};
SoundSetting ReadSoundSetting(const CString& eventDir);
// Written whole through a file beside it, so that a cut-off write leaves the last setting.
bool WriteSoundSetting(const CString& eventDir, const SoundSetting& setting);
