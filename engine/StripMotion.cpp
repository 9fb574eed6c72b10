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
