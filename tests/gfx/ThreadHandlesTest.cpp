// Handles made once per thread and released by the thread's CThreadHandles, not at thread exit.
#include "gfx/ThreadHandles.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::atomic<int> made { 0 }, freed { 0 };

void FreeCounter(int* handle)
{
    delete handle;
    ++freed;
}

thread_local ThreadHandle<int, FreeCounter> first, second;

int* Use(ThreadHandle<int, FreeCounter>& handle)
{
    if (!handle) {
        handle.reset(new int(0));
        ++made;
    }
    return handle.get();
}

} // namespace

TEST(ThreadHandles, EachThreadReleasesItsOwnAsItsHolderEnds)
{
    made = 0;
    freed = 0;
    for (int round = 0; round < 3; ++round) {
        std::thread([] {
            const CThreadHandles handles;
            EXPECT_EQ(Use(first), Use(first)); // made once in the thread
            Use(second);
        }).join();
    }
    EXPECT_EQ(made.load(), 6);
    EXPECT_EQ(freed.load(), 6);

    // Released early, a handle is made again on its next use, and released once more at the end.
    std::thread([] {
        const CThreadHandles handles;
        Use(first);
        ReleaseThreadHandles();
        EXPECT_FALSE(first);
        Use(first);
    }).join();
    EXPECT_EQ(made.load(), 8);
    EXPECT_EQ(freed.load(), 8);
}
