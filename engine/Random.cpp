// Per-thread random generators: glibc's rand shares one state between threads.
#include "engine/Random.h"

#include <random>

namespace {
thread_local unsigned state = 1;
}

void SeedRandom(unsigned seed) { state = seed; }

int NextRandom()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

long long RandomBelow(long long bound)
{
    if (bound <= 1)
        return 0;
    // Whole 15-bit draws until they span the bound, then reject the top partial range.
    unsigned long long span = 1;
    int draws = 0;
    while (span < static_cast<unsigned long long>(bound)) {
        span <<= 15;
        ++draws;
    }
    const unsigned long long limit = span - span % static_cast<unsigned long long>(bound);
    for (;;) {
        unsigned long long r = 0;
        for (int i = 0; i < draws; ++i)
            r = (r << 15) | static_cast<unsigned long long>(NextRandom());
        if (r < limit)
            return static_cast<long long>(r % static_cast<unsigned long long>(bound));
    }
}

unsigned EntropySeed()
{
    std::random_device entropy;
    return entropy();
}
