// The strips' motion: the steps every strip takes, and where a slowing strip comes to stand.
#include "engine/StripMotion.h"

int MoveOn(int offset, double speed, int total)
{
    if (total <= 0)
        return offset;
    return static_cast<int>((static_cast<long long>(offset) + static_cast<int>(speed)) % total);
}

int StandingOffset(int offset, double speed, int total)
{
    while (!Standing(speed))
        SlowStep(offset, speed, total);
    return offset;
}

bool SlowToStop(int& offset, double& speed, int total, int& stillTicks)
{
    SlowStep(offset, speed, total);
    if (!Standing(speed))
        return false;
    if (stillTicks < StillTicks) {
        ++stillTicks;
        return false;
    }
    return true;
}

long long SlowingTravel(double speed)
{
    long long travel = 0;
    while (!Standing(speed)) {
        travel += static_cast<int>(speed);
        speed = Slowed(speed);
    }
    return travel;
}

int LandingOffset(int rank, int cellHeight, int windowHeight, double speed, int total)
{
    if (total <= 0)
        return 0;
    // Standing, the window's top is where the marker's row, half a window down, falls in the
    // middle of the cell.
    const long long standing = static_cast<long long>(rank) * cellHeight + cellHeight / 2 - windowHeight / 2;
    const long long at = (standing - SlowingTravel(speed)) % total;
    return static_cast<int>(at < 0 ? at + total : at);
}
