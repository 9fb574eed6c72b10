// The draw's sounds through the window object: when each sounds, the volume keys, the volume shown
// and kept for the event.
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

    for (const unsigned key : { VK_SUBTRACT, VK_SUBTRACT, VK_OEM_MINUS, VK_ADD })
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
