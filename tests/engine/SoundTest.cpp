// What the draw asks to hear, tick by tick, and the operator's volume.
#include "engine/Random.h"
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr CSize Client = LoadedClient;
constexpr CSize Placeholder = LoadedPlaceholder;

CImage Enlarge(int) { return SolidImage(1173, 880, RGB(200, 0, 0)); }
CImage EnlargeTo(int, CSize box) { return SolidImage(box.cx, box.cy, RGB(200, 0, 0)); }

// Each tick's levels and whether it began the reveal, from the start press to the reveal's 20th tick.
struct Heard {
    std::vector<SoundLevels> levels;
    std::vector<int> stages; // the stage each tick left the draw in
    std::vector<int> revealBegan; // ticks that reported it
};

Heard WholeDraw(DrawState& state)
{
    Heard heard;
    for (int tick = 0; tick < 10; ++tick) // the music fades in on the board
        state.AdvanceFrame(Client, Enlarge);
    state.PressSpace(Client, Placeholder); // ready
    state.AdvanceFrame(Client, Enlarge);
    state.PressSpace(Client, Placeholder); // start
    for (int tick = 0, revealTicks = 0; tick < 2000 && revealTicks < 20; ++tick) {
        if (state.stage == StageFullSpeed && tick > 90)
            state.PressSpace(Client, Placeholder); // stop
        const TickReport report = state.AdvanceFrame(Client, Enlarge, EnlargeTo);
        if (report.revealBegan)
            heard.revealBegan.push_back(tick);
        heard.levels.push_back(state.sound.levels);
        heard.stages.push_back(state.stage);
        revealTicks += state.stage == StageReveal;
    }
    return heard;
}

} // namespace

TEST(SoundTargets, EachStageAsksForItsOwnSound)
{
    const struct {
        int stage;
        double speed;
        SoundLevels targets;
    } cases[] = {
        { StageScan, 0.5, { 0, 0, 0 } },
        { StageLoad, 0.5, { 0, 0, 0 } },
        { StageBoard, 0.5, { 0, 0, 1 } },
        { StageReady, 0.5, { 0, 0, 1 } },
        { StageAccelerate, 25, { 0.5, 0, 0 } },
        { StageFullSpeed, 100, { 1, 0, 0 } },
        { StageFullSpeed, 110, { 1, 0, 0 } },
        { StageDecelerate, 4, { 0.2, 0, 0 } },
        { StageDecelerate, 0.9, { 0, 0, 0 } }, // standing still before the stop
        { StageReveal, 0.9, { 0, 1, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", speed " << c.speed);
        auto state = LoadedEvent({ 1 }, 4);
        state->stage = c.stage;
        state->stripSpeed = c.speed;
        const SoundLevels targets = SoundTargets(*state);
        for (int role = 0; role < SoundRoles; ++role)
            EXPECT_NEAR(targets[role], c.targets[role], 1e-9) << "role " << role;
    }
}

TEST(SoundTargets, SeveralStripsRollWhileAnyRuns)
{
    auto state = LoadedEvent({ 4 }, 4);
    state->stage = StageDecelerate;
    state->reels.resize(3);
    for (Reel& reel : state->reels)
        reel.speed = 100;
    state->reels[0].stopped = true;
    state->reels[1].slowing = true;
    state->reels[1].speed = 25;
    EXPECT_NEAR(SoundTargets(*state)[SoundRoll], 1, 1e-9); // the third still runs at full speed
    state->reels[2].slowing = true;
    state->reels[2].speed = 4;
    EXPECT_NEAR(SoundTargets(*state)[SoundRoll], 0.5, 1e-9); // the fastest left is the second
    state->reels[1].stopped = state->reels[2].stopped = true;
    EXPECT_EQ(SoundTargets(*state)[SoundRoll], 0);
}

TEST(SoundOfADraw, TheRollRunsWithTheStripAndTheFanfareStartsWithTheReveal)
{
    for (const bool several : { false, true }) {
        SCOPED_TRACE(several ? "four winners a press" : "one winner a press");
        auto state = LoadedEvent({ 4 }, 4);
        if (several)
            state->prizePerPress[0] = 4;
        SeedRandom(5);
        const Heard heard = WholeDraw(*state);
        ASSERT_EQ(heard.revealBegan.size(), 1u);
        const size_t reveal = static_cast<size_t>(heard.revealBegan[0]);
        ASSERT_EQ(heard.stages[reveal], StageReveal);
        ASSERT_NE(heard.stages[reveal - 1], StageReveal);
        // The roll swells as the strip speeds up, holds at full speed, dies away before the stop;
        // the music fades out as the strip starts; the fanfare comes in at once with the reveal.
        EXPECT_LT(heard.levels[0][SoundRoll], 0.2);
        EXPECT_EQ(heard.levels[0][SoundMusic], 1 - SoundControl::FadeStep);
        EXPECT_EQ(heard.levels[9][SoundMusic], 0);
        double loudest = 0;
        for (size_t tick = 0; tick < reveal; ++tick) {
            loudest = std::max(loudest, heard.levels[tick][SoundRoll]);
            EXPECT_EQ(heard.levels[tick][SoundFanfare], 0) << tick;
            if (tick > 0) {
                EXPECT_LE(std::abs(heard.levels[tick][SoundRoll] - heard.levels[tick - 1][SoundRoll]),
                    SoundControl::FadeStep + 1e-9)
                    << tick;
            }
        }
        EXPECT_EQ(loudest, 1);
        EXPECT_EQ(heard.levels[reveal - 1][SoundRoll], 0);
        EXPECT_EQ(heard.levels[reveal][SoundFanfare], 1);
        EXPECT_EQ(heard.levels.back()[SoundFanfare], 1);
        EXPECT_EQ(heard.levels.back()[SoundRoll], 0);
        // Back on the board the fanfare fades and the music comes back.
        state->PressSpace(Client, Placeholder);
        for (int tick = 0; tick < 10; ++tick)
            state->AdvanceFrame(Client, Enlarge);
        EXPECT_EQ(state->sound.levels[SoundFanfare], 0);
        EXPECT_NEAR(state->sound.levels[SoundMusic], 1, 1e-9);
    }
}

TEST(SoundControl, VolumeKeysMuteAndTheEarsCurve)
{
    SoundControl sound;
    sound.levels = { 1, 0.5, 0 };
    EXPECT_NEAR(sound.Gain(), 0.64, 1e-9);
    EXPECT_NEAR(sound.Gains()[SoundFanfare], 0.32, 1e-9);
    sound.ToggleMute();
    EXPECT_EQ(sound.Gains(), (SoundLevels { 0, 0, 0 }));
    EXPECT_EQ(sound.shownTicks, SoundControl::ShownTicks);
    sound.ChangeVolume(1); // a volume key brings the sound back
    EXPECT_FALSE(sound.muted);
    EXPECT_EQ(sound.volume, 90);
    for (int i = 0; i < 5; ++i)
        sound.ChangeVolume(1);
    EXPECT_EQ(sound.volume, 100);
    EXPECT_EQ(sound.Gain(), 1);
    for (int i = 0; i < 12; ++i)
        sound.ChangeVolume(-1);
    EXPECT_EQ(sound.volume, 0);
    EXPECT_EQ(sound.Gain(), 0);
    // Shown for two seconds of ticks, then gone.
    for (int i = 0; i < SoundControl::ShownTicks; ++i)
        sound.Step(sound.levels);
    EXPECT_EQ(sound.shownTicks, 0);
}
