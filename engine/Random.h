// Each thread's own random generator, with the C run-time's contract: 0 to 32767.
#pragma once

constexpr int RandomMax = 32767;

void SeedRandom(unsigned seed);
// The next number of this thread's generator, 0 to RandomMax.
int NextRandom();
// Uniform over 0 to bound - 1 (bound > 0), from as many outputs as it takes, without modulo bias.
long long RandomBelow(long long bound);
// A seed from the operating system's entropy: the draw's numbers cannot be foretold from the time
// the program started.
unsigned EntropySeed();
