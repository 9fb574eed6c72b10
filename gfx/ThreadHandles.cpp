// Each thread's list of the handles it made.
#include "gfx/ThreadHandles.h"

#include <cstdlib>

namespace {

struct Held {
    void* slot;
    void (*release)(void*);
};

// Trivially destroyed, like the handles: there are only a few kinds of handle.
constexpr int MaxHeld = 16;
thread_local Held held[MaxHeld];
thread_local int heldCount = 0;

} // namespace

void HoldForThread(void* slot, void (*release)(void* slot))
{
    if (heldCount == MaxHeld)
        std::abort(); // a new kind of handle needs room here
    held[heldCount++] = { slot, release };
}

void ReleaseThreadHandles()
{
    while (heldCount > 0) {
        const Held last = held[--heldCount];
        last.release(last.slot);
    }
}
