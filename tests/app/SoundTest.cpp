// The draw's sounds through the window object: which files it plays, when each sounds, the volume
// keys, the volume shown and kept for the event.
#include "assets/ResultsRecord.h"
#include "assets/Settings.h"
#include "assets/Sounds.h"
#include "engine/Random.h"
#include "tests/support/Fixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A mixer that remembers what it was told.
struct CFakeSound : CSoundHost {
    void Load(const std::array<CString, SoundRoles>& paths) override { loaded = paths; }
    void Restart(SoundRole role) override { restarts.push_back({ role, applied.size() }); }
    void Apply(const SoundLevels& gains) override { applied.push_back(gains); }

    std::array<CString, SoundRoles> loaded;
    std::vector<std::pair<SoundRole, size_t>> restarts; // and how many levels came before
    std::vector<SoundLevels> applied;
};

// An event of three photos and one prize, loaded with the fake mixer.
struct Event {
    Event()
    {
        event.WriteSettings("奖项=P0:2;\n");
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
            event.AddPhoto(name, SolidJpeg(400, 300, RGB(200, 30, 30)));
    }
    std::unique_ptr<CVantorDlg> Start()
    {
        RunOptions options;
        options.eventDir = event.Dir().Path();
        options.soundsDir = defaults.Path();
        auto dlg = std::make_unique<CVantorDlg>(host, options);
        dlg->SetSoundHost(sound);
        dlg->OnInitDialog();
        dlg->OnTimer(TimerStartup);
        if (dlg->draw.stage == StageLoad)
            dlg->Loader().LoadThumbnails();
        return dlg;
    }
    CTestEvent event;
    CTempDir defaults;
    CFakeHost host;
    CFakeSound sound;
};

void Ticks(CVantorDlg& dlg, int n)
{
    for (int i = 0; i < n; ++i)
        dlg.OnTimer(TimerFrame);
}

// Pixels of the bottom right corner, where the volume shows.
std::vector<COLORREF> Corner(const CCanvas& dc)
{
    std::vector<COLORREF> pixels;
    for (int y = 970; y < 1070; y += 2)
        for (int x = 1600; x < 1920; x += 2)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

} // namespace

TEST(DrawSound, TheRollWithTheStripTheFanfareWithTheRevealNothingWhenMuted)
{
    Event e;
    e.defaults.Write("roll.wav", "RIFF");
    e.defaults.Write("fanfare.wav", "RIFF");
    e.event.Dir().MakeDir("sounds");
    e.event.Dir().Write("sounds/Fanfare.MP3", "ID3");
    auto dlg = e.Start();
    EXPECT_EQ(e.sound.loaded[SoundRoll], e.defaults.Path() + "roll.wav");
    EXPECT_EQ(e.sound.loaded[SoundFanfare], e.event.Dir().Path() + "sounds/Fanfare.MP3");
    EXPECT_EQ(e.sound.loaded[SoundMusic], "");

    SeedRandom(2);
    const auto draw = [&] {
        e.sound.applied.clear();
        e.sound.restarts.clear();
        Ticks(*dlg, 2);
        dlg->OnKeyDown(VK_SPACE, 1, 0);
        Ticks(*dlg, 2);
        dlg->OnKeyDown(VK_SPACE, 1, 0);
        Ticks(*dlg, 100);
        dlg->OnKeyDown(VK_SPACE, 1, 0);
        for (int i = 0; i < 400 && dlg->draw.stage != StageReveal; ++i)
            Ticks(*dlg, 1);
        Ticks(*dlg, 10);
        ASSERT_EQ(dlg->draw.stage.load(), StageReveal);
    };
    draw();
    double roll = 0;
    for (const SoundLevels& gains : e.sound.applied)
        roll = std::max(roll, gains[SoundRoll]);
    EXPECT_NEAR(roll, 0.64, 1e-9); // at full speed, at the default volume of 80 %
    ASSERT_EQ(e.sound.restarts.size(), 1u);
    EXPECT_EQ(e.sound.restarts[0].first, SoundFanfare);
    // Started the tick the reveal began, and heard at once at the volume.
    const size_t at = e.sound.restarts[0].second;
    EXPECT_NEAR(e.sound.applied.at(at)[SoundFanfare], 0.64, 1e-9);
    EXPECT_EQ(e.sound.applied.at(at - 1)[SoundFanfare], 0);

    dlg->OnKeyDown(VK_SPACE, 1, 0); // back to the board
    dlg->OnKeyDown('M', 1, 0);
    draw();
    for (const SoundLevels& gains : e.sound.applied)
        EXPECT_EQ(gains, (SoundLevels { 0, 0, 0 }));
}

TEST(DrawSound, VolumeKeysAreShownAndKeptForTheEvent)
{
    Event e;
    auto dlg = e.Start();
    Ticks(*dlg, 100); // the board settles
    const std::vector<COLORREF> quiet = Corner(dlg->m_memDC);

    for (const unsigned key : { VK_DOWN, VK_SUBTRACT, VK_OEM_MINUS, VK_UP })
        dlg->OnKeyDown(key, 1, 0);
    EXPECT_EQ(dlg->draw.sound.volume, 60);
    EXPECT_NEAR(e.sound.applied.back()[SoundMusic], 0.36, 1e-9); // at once, not a tick later
    Ticks(*dlg, 1);
    EXPECT_NE(Corner(dlg->m_memDC), quiet);
    Ticks(*dlg, SoundControl::ShownTicks);
    EXPECT_EQ(Corner(dlg->m_memDC), quiet);

    // A volume key between the two presses of Delete leaves the withdrawal asked.
    dlg->draw.withdrawArmed = true;
    dlg->OnKeyDown(VK_ADD, 1, 0);
    dlg->OnKeyDown(VK_OEM_PLUS, 1, 0);
    dlg->OnKeyDown('M', 1, 0);
    EXPECT_TRUE(dlg->draw.withdrawArmed);
    EXPECT_EQ(ReadSoundSetting(e.event.Dir().Path()), (SoundSetting { 80, true }));
    dlg.reset();

    auto again = e.Start();
    EXPECT_EQ(again->draw.sound.volume, 80);
    EXPECT_TRUE(again->draw.sound.muted);
}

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
