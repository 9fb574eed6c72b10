// What the room hears: a roll while the strips run, a fanfare as the winners are revealed, music
// on the board; and the operator's volume. The window plays the sounds; these rules only say which
// should sound, and how loud, in each tick.
#pragma once

#include <array>

struct DrawState;

enum SoundRole : int {
    SoundRoll = 0, // looped while a strip runs, as loud as it is fast
    SoundFanfare = 1, // once, from its start, as the reveal begins
    SoundMusic = 2, // looped on the board between draws
    SoundRoles = 3,
};

// Each sound's level in a tick, 0 (silent) to 1, before the operator's volume.
using SoundLevels = std::array<double, SoundRoles>;

// The levels the draw asks for as it stands: the roll follows the fastest strip, falling silent as
// the strips come to a stand; the fanfare belongs to the reveal; the music to the board and the
// strip waiting for its start.
SoundLevels SoundTargets(const DrawState& s);

// The operator's volume, changed from the keyboard, and the levels the sounds play at, moving
// toward their targets a little every tick so that nothing starts or stops with a click.
struct SoundControl {
    static constexpr int VolumeStep = 10; // percent a key press
    static constexpr int ShownTicks = 60; // the state stays on screen for two seconds
    static constexpr double FadeStep = 0.1; // a level's largest change in a tick

    int volume = 80; // percent, 0 to 100
    bool muted = false;
    int shownTicks = 0; // ticks the volume stays on screen; 0 when it is not shown
    SoundLevels levels {}; // where each sound's level stands

    void ToggleMute();
    // Louder or quieter by `steps` of VolumeStep, within 0 to 100; a change of volume unmutes.
    void ChangeVolume(int steps);
    // One tick: the levels a step nearer their targets, the shown state a tick older.
    void Step(const SoundLevels& targets);
    // The factor on the sound's samples: none when muted; the volume's square, which the ear hears
    // as even steps.
    double Gain() const;
    // Each sound's level with the volume applied: what the mixer is to play.
    SoundLevels Gains() const;
};
