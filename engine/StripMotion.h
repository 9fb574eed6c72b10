// The strips' motion, one for the one strip and for each of a press of several: from its start
// speed a strip speeds up tick by tick to its top speed, runs, then slows tick by tick until it
// moves no more, and stands still a while before it stops. Speeds are rows a tick.
#pragma once

constexpr double StartSpeed = 0.5;
constexpr double Acceleration = 1.1; // the speed's factor each tick while it speeds up
constexpr double TopSpeed = 100;
constexpr double Slowing = 1.03; // the speed's divisor each tick while it slows
constexpr int StillTicks = 18; // ticks a strip stands still before it stops

// `offset` moved on by the whole rows of `speed`, round a column `total` rows high; as it is in an
// empty column.
int MoveOn(int offset, double speed, int total);
constexpr double SpedUp(double speed) { return speed * Acceleration; }
constexpr double Slowed(double speed) { return speed / Slowing; }
constexpr bool AtTopSpeed(double speed) { return speed >= TopSpeed; }
// Below a row a tick a strip moves no more.
constexpr bool Standing(double speed) { return speed < 1; }
// One tick of slowing: the strip moves by the whole rows of its speed as it stood, then slows.
inline void SlowStep(int& offset, double& speed, int total)
{
    offset = MoveOn(offset, speed, total);
    speed = Slowed(speed);
}
// One tick of a strip on its way to its stop: it slows, and once it stands it counts its ticks
// standing still in `stillTicks`; true on the tick it stops.
bool SlowToStop(int& offset, double& speed, int total, int& stillTicks);
// The rows a strip slowing from `speed` moves before it stands, wherever it is.
long long SlowingTravel(double speed);
// Where a strip at `speed` is to be put so that, slowing from there, it stands with the cell of
// `rank` (counted from the column's top, cells `cellHeight` high, `total` the column's height)
// centred on the marker of a window `windowHeight` high.
int LandingOffset(int rank, int cellHeight, int windowHeight, double speed, int total);
// Where a strip slowing from `speed` at `offset` comes to stand: its slowing ticks, taken.
int StandingOffset(int offset, double speed, int total);
