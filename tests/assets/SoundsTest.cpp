// The event's sounds on disk: which files play, the volume and the display kept for the event, and
// what stands in a file's place.
#include "assets/Sounds.h"

#include "assets/KeptChoices.h"
#include "assets/ResultsRecord.h"
#include "assets/Settings.h"
#include "tests/support/Fixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

TEST(FindSounds, TheEventsOwnFilesElseTheDefaults)
{
    const struct {
        std::vector<CString> own; // files in the event's sounds/
        std::array<CString, SoundRoles> played; // by name; "default:" for the default set's
        size_t unused;
    } cases[] = {
        { {}, { "default:roll.wav", "default:fanfare.wav", "" }, 0 },
        { { "ROLL.Ogg", "music.flac" }, { "ROLL.Ogg", "default:fanfare.wav", "music.flac" }, 0 },
        { { "fanfare.mp3", "fanfare.wav", "notes.txt", "roll.m4a", "trommel.ogg" },
            { "default:roll.wav", "fanfare.mp3", "" }, 4 },
        { { "huge/roll.ogg" }, { "default:roll.wav", "default:fanfare.wav", "" }, 1 }, // a folder is no file
        { { "roll.ogg/x" }, { "default:roll.wav", "default:fanfare.wav", "" },
            1 }, // nor one named like a sound
    };
    for (const auto& c : cases) {
        const CTempDir event, defaults;
        defaults.Write("roll.wav", "RIFF");
        defaults.Write("fanfare.wav", "RIFF");
        event.MakeDir("sounds");
        for (const CString& name : c.own) {
            if (name.find('/') != CString::npos)
                event.MakeDir("sounds/" + name.substr(0, name.find('/')));
            event.Write("sounds/" + name, "x");
        }
        const SoundSet set = FindSounds(event.Path(), defaults.Path());
        for (int role = 0; role < SoundRoles; ++role) {
            const CString& want = c.played[static_cast<size_t>(role)];
            const SoundFile& file = set.files[static_cast<size_t>(role)];
            const bool fallback = want.rfind("default:", 0) == 0;
            EXPECT_EQ(file.path,
                want.empty()   ? CString()
                    : fallback ? defaults.Path() + want.substr(8)
                               : event.Path() + "sounds/" + want);
            EXPECT_EQ(file.own, !want.empty() && !fallback);
        }
        EXPECT_EQ(set.unused.size(), c.unused);
    }
}

TEST(FindSounds, ARollOrFanfareTooLargeToHoldIsLeftOut)
{
    const CTempDir event;
    event.MakeDir("sounds");
    event.Write("sounds/roll.wav", "x");
    ResizeFile(event.Path() + "sounds/roll.wav", MaxShortSoundBytes + 1);
    event.Write("sounds/music.wav", "x");
    ResizeFile(event.Path() + "sounds/music.wav", MaxShortSoundBytes + 1); // music streams
    const SoundSet set = FindSounds(event.Path(), "");
    EXPECT_EQ(set.files[SoundRoll].path, BuiltInSoundPath(SoundRoll));
    EXPECT_EQ(set.files[SoundMusic].path, event.Path() + "sounds/music.wav");
    ASSERT_EQ(set.unused.size(), 1u);
    EXPECT_NE(set.unused[0].find("roll.wav"), CString::npos);
}

TEST(FindSounds, AProgramWithoutItsFolderOfSoundsPlaysItsOwnCopy)
{
    // A program copied into an event folder alone: no sounds/ beside it, none installed.
    const CTempDir event, empty;
    for (const CString& defaults : { CString(), empty.Path(), empty.Path() + "missing/" }) {
        const SoundSet set = FindSounds(event.Path(), defaults);
        EXPECT_EQ(set.files[SoundRoll].path, "built-in:roll.wav");
        EXPECT_EQ(set.files[SoundFanfare].path, "built-in:fanfare.wav");
        EXPECT_FALSE(set.files[SoundRoll].own);
        EXPECT_EQ(set.files[SoundMusic].path, "");
        EXPECT_TRUE(IsBuiltInSound(set.files[SoundFanfare].path));
    }
}

TEST(SoundSetting, ReadBackAsWrittenAndDefaultsForAnythingElse)
{
    const struct {
        const char* file; // nullptr: none
        SoundSetting read;
    } cases[] = {
        { nullptr, { 80, false } },
        { "音量=35\n静音=是\n", { 35, true } },
        { "音量=35\r\n静音=否\r\n", { 35, false } },
        { "音量=250\n", { 100, false } },
        { "音量=-5\n静音=yes\n", { 80, false } },
        { "音量=9999999999999\n", { 80, false } },
        { "\xff\xfe garbage", { 80, false } },
    };
    for (const auto& c : cases) {
        const CTempDir event;
        if (c.file)
            event.Write("sound.txt", c.file);
        EXPECT_EQ(ReadSoundSetting(event.Path()), c.read) << (c.file ? c.file : "none");
    }
    const CTempDir event;
    ASSERT_TRUE(WriteSoundSetting(event.Path(), { 30, true }));
    ASSERT_TRUE(WriteSoundSetting(event.Path(), { 40, false }));
    EXPECT_EQ(ReadSoundSetting(event.Path()), (SoundSetting { 40, false }));
    EXPECT_FALSE(PathExists(event.Path() + "sound.txt.part"));
    EXPECT_FALSE(WriteSoundSetting(event.Path() + "missing/", { 40, false }));
}

TEST(ScreenChoice, KeptForTheEventAndNoneForAnythingElse)
{
    const struct {
        const char* file; // nullptr: none
        int read;
    } cases[] = {
        { nullptr, 0 },
        { "屏幕=2\n", 2 },
        { "屏幕=2\r\n", 2 },
        { "屏幕=two\n", 0 },
        { "屏幕=-1\n", 0 },
        { "屏幕=99999999999\n", 0 },
    };
    for (const auto& c : cases) {
        const CTempDir event;
        if (c.file)
            event.Write("screen.txt", c.file);
        EXPECT_EQ(ReadScreenChoice(event.Path()), c.read) << (c.file ? c.file : "none");
    }
    const CTempDir event;
    ASSERT_TRUE(WriteScreenChoice(event.Path(), 2));
    EXPECT_EQ(ReadScreenChoice(event.Path()), 2);
    EXPECT_FALSE(PathExists(event.Path() + "screen.txt.part"));
}

#ifndef _WIN32
// What an event folder holds in a file's place is read only when it is a file: a pipe or a device
// would otherwise hold the start before any window, or grow memory without bound. Nothing is
// written through a link left where the temporary file goes, and no temporary file stays.
TEST(EventFiles, APipeOrADeviceInAFilesPlaceIsReadAsNoFile)
{
    const CTempDir event, outside;
    ASSERT_EQ(mkfifo((event.Path() + "sound.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((event.Path() + "setting.txt").c_str(), 0600), 0);
    EXPECT_EQ(ReadSoundSetting(event.Path()), (SoundSetting { 80, false }));
    EXPECT_EQ(ReadSettingsFile(event.Path() + "setting.txt").prizes.size(), 0u);
    ASSERT_EQ(symlink("/dev/zero", (event.Path() + "results.csv").c_str()), 0);
    EXPECT_NE(NotARecord(event.Path() + "results.csv"), "");

    // In sounds/, each named, none opened.
    event.MakeDir("sounds");
    ASSERT_EQ(mkfifo((event.Path() + "sounds/roll.ogg").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (event.Path() + "sounds/fanfare.wav").c_str()), 0);
    const SoundSet sounds = FindSounds(event.Path(), "");
    EXPECT_EQ(sounds.files[SoundRoll].path, BuiltInSoundPath(SoundRoll));
    EXPECT_EQ(sounds.files[SoundFanfare].path, BuiltInSoundPath(SoundFanfare));
    ASSERT_EQ(sounds.unused.size(), 2u);
    EXPECT_NE(sounds.unused[0].find("fanfare.wav: a link to a device"), CString::npos) << sounds.unused[0];
    EXPECT_NE(sounds.unused[1].find("roll.ogg: a named pipe"), CString::npos) << sounds.unused[1];

    outside.Write("target", "kept");
    ASSERT_EQ(symlink((outside.Path() + "target").c_str(), (event.Path() + "sound.txt.part").c_str()), 0);
    RemoveFile(event.Path() + "sound.txt");
    ASSERT_TRUE(WriteSoundSetting(event.Path(), { 60, false }));
    EXPECT_EQ(ReadSoundSetting(event.Path()), (SoundSetting { 60, false }));
    std::ifstream target(outside.Path() + "target");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "kept");
    EXPECT_FALSE(PathExists(event.Path() + "sound.txt.part"));
    // A rename that fails (a folder in the setting's place) leaves no temporary file.
    RemoveFile(event.Path() + "sound.txt");
    event.MakeDir("sound.txt");
    event.Write("sound.txt/x", "x");
    EXPECT_FALSE(WriteSoundSetting(event.Path(), { 70, false }));
    EXPECT_FALSE(PathExists(event.Path() + "sound.txt.part"));
}
#endif
