// The event's sounds or the default set, and the volume kept with the event.
#include "assets/Sounds.h"

#include "assets/EventFolder.h"
#include "assets/KeptChoices.h"
#include "os/Messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Picks the file that plays for each sound role, and reads and writes the volume as a small text
// file in the event folder. FindSounds goes through the event's sounds folder in name order, has
// RoleOf match each name to a role and notes why a visible entry will not play; a roll or fanfare
// still without a file then falls back to the default folder or to a built-in name.
// ReadSoundSetting and WriteSoundSetting share one path and the same two keys, so a key has to
// change in both.
constexpr const char* Extensions[] = { "ogg", "mp3", "wav", "flac" };

CString Lower(CString text)
{
    // Only A to Z change, whatever the locale; the bytes of multi-byte UTF-8 characters lie above
    // that range and stay whole.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The role a file's name gives it, or -1; `playable` whether its extension is one the mixer reads.
int RoleOf(const CString& name, bool& playable)
{
    // The last dot decides: "Roll.OGG" gives "roll" and "ogg", but "roll.old.wav" gives the stem
    // "roll.old", which is no role. Without a dot the whole name is the stem and the empty
    // extension is not playable.
    const size_t dot = name.rfind('.');
    const CString stem = Lower(name.substr(0, dot)),
                  ext = dot == CString::npos ? CString() : Lower(name.substr(dot + 1));
    playable
        = std::any_of(std::begin(Extensions), std::end(Extensions), [&](const char* e) { return ext == e; });
    for (int role = 0; role < SoundRoles; ++role)
        if (stem == SoundFileStem(static_cast<SoundRole>(role)))
            return role;
    return -1;
}

CString SettingPath(const CString& eventDir) { return eventDir + "sound.txt"; }

// What an entry that is no file is, in words.
CString NotAFileKind(const PathInfo& info)
{
    switch (info.kind) {
    case PathKind::Folder:
        return Tr("a folder");
    case PathKind::Pipe:
        return Tr("a named pipe");
    case PathKind::Device:
        return info.link ? Tr("a link to a device") : Tr("a device");
    case PathKind::Socket:
        return Tr("a socket");
    case PathKind::BrokenLink:
        return Tr("a link to nothing");
    case PathKind::LinkLoop:
        return Tr("a link that leads round in a circle");
    default:
        return Tr("not a file");
    }
}

} // namespace

const char* SoundFileStem(SoundRole role)
{
    switch (role) {
    case SoundRoll:
        return "roll";
    case SoundFanfare:
        return "fanfare";
    case SoundMusic:
        return "music";
    default:
        return "";
    }
}

SoundSet FindSounds(const CString& eventDir, const CString& defaultDir)
{
    SoundSet set;
    const CString own = eventDir + "sounds/";
    std::vector<CString> names = FolderEntries(own);
    // The first file to fit a role keeps it, so the order of names decides: "roll.mp3" comes
    // before "roll.wav" and wins.
    std::sort(names.begin(), names.end());
    for (const CString& name : names) {
        const PathInfo info = InspectPath(own + name);
        // Hidden files are passed over without an entry in `unused`.
        if (name[0] == '.')
            continue;
        if (info.kind != PathKind::File) {
            // Never opened: a pipe or a device would hold the decoder for good.
            set.unused.push_back(Tr("sounds/{0}: {1}, not a sound file", { name, NotAFileKind(info) }));
            continue;
        }
        bool playable = false;
        const int role = RoleOf(name, playable);
        if (role < 0 || !playable) {
            set.unused.push_back(
                Tr("sounds/{0}: not a sound the draw plays (roll, fanfare or music, as .ogg, .mp3, "
                   ".wav or .flac)",
                    { name }));
            continue;
        }
        SoundFile& file = set.files[static_cast<size_t>(role)];
        // Set only by an earlier name in this loop. The message cuts the folder off the stored
        // path, which works because that path was built as own + name.
        if (file.own) {
            set.unused.push_back(
                Tr("sounds/{0}: sounds/{1} plays instead", { name, file.path.substr(own.size()) }));
            continue;
        }
        // A file refused here leaves the slot free: after an oversized "roll.mp3", a short
        // "roll.wav" still gets the role.
        if (role != SoundMusic && info.size > MaxShortSoundBytes) {
            set.unused.push_back(Tr(
                "sounds/{0}: over 50 MB, too long to hold whole (a long piece belongs in music)", { name }));
            continue;
        }
        file = { own + name, true };
    }
    // The default set: a roll and a fanfare, made with the program, from beside it or its own copy.
    for (const SoundRole role : { SoundRoll, SoundFanfare }) {
        SoundFile& file = set.files[role];
        if (file.own)
            continue;
        // The stem is appended directly, so `defaultDir` must end in "/". When it is empty no file
        // is looked for and the built-in name is taken.
        const CString beside = defaultDir.empty() ? CString() : defaultDir + SoundFileStem(role) + ".wav";
        file = { !beside.empty() && IsFile(beside) ? beside : BuiltInSoundPath(role), false };
    }
    return set;
}

CString BuiltInSoundPath(SoundRole role) { return CString(BuiltInSoundMark) + SoundFileStem(role) + ".wav"; }

// A search from the back limited to position 0 can match only at the very start, so this is a
// prefix test.
bool IsBuiltInSound(const CString& path) { return path.rfind(BuiltInSoundMark, 0) == 0; }

CString ChooseSoundsDir(const CString& exeDir, const CString& installedSoundsDir)
{
    for (const CString& dir : { exeDir.empty() ? CString() : exeDir + "sounds/",
             installedSoundsDir.empty() ? CString() : WithSlash(installedSoundsDir) })
        if (!dir.empty() && IsFolder(dir))
            return dir;
    return {};
}

SoundSetting ReadSoundSetting(const CString& eventDir)
{
    SoundSetting setting;
    const std::map<CString, CString> choices = ReadKeptChoices(SettingPath(eventDir));
    // Three digits at most keep atoi from overflowing: "999" becomes 100, while "-5" and "80%"
    // leave the default of 80. Empty text is refused first, because all_of accepts an empty range.
    if (const auto volume = choices.find("音量"); volume != choices.end() && !volume->second.empty()
        && volume->second.size() <= 3
        && std::all_of(
            volume->second.begin(), volume->second.end(), [](char c) { return c >= '0' && c <= '9'; }))
        setting.volume = std::min(100, std::atoi(volume->second.c_str()));
    if (const auto muted = choices.find("静音"); muted != choices.end())
        setting.muted = muted->second == "是";
    return setting;
}

bool WriteSoundSetting(const CString& eventDir, const SoundSetting& setting)
{
    // The volume is written as it stands, so it should already be 0 to 100: a 150 would come back
    // as 100, and a -1 as the default.
    return WriteKeptChoices(SettingPath(eventDir),
        { { "音量", std::to_string(setting.volume) }, { "静音", setting.muted ? "是" : "否" } });
}
