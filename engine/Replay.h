// The draw's rule without a strip: who each stop draws, from the seed and the evening's events
// alone. A stop takes the next number below the size of its column (everyone in the pool, in the
// draw's order, less the winners already drawn in the same press) from the draw's generator, and
// draws the participant at that place: exactly where the strip comes to stand. Anyone can replay an
// evening with it.
#pragma once

#include "engine/DrawRandom.h"

#include <vector>

class CDrawReplay {
public:
    CDrawReplay(int participants, bool allowRepeat, const CSha256::Digest& seed);

    // The participant the next stop of `press` draws (presses counted over the evening), of those
    // `mayWin` allows (everyone when it is empty: a prize open to all); -1 when its column is empty.
    int Draw(uint64_t press, const std::vector<char>& mayWin = {});
    // Out of the pool for the evening: withdrawn, not in the room.
    void Withdraw(int participant);
    // The numbers the generator has given; a resumed run goes on after `drawn` of them.
    uint64_t Drawn() const { return m_random.Taken(); }
    void SkipTo(uint64_t drawn) { m_random.SkipTo(drawn); }
    // The participants changed between presses (the organiser's list): who is in the pool now, each
    // of the new participants in their order.
    const std::vector<char>& InPool() const { return m_inPool; }
    void Recast(std::vector<char> inPool)
    {
        m_inPool = std::move(inPool);
        m_takenThisPress.clear();
    }

private:
    std::vector<char> m_inPool;
    bool m_allowRepeat;
    CDrawRandom m_random;
    uint64_t m_press = 0;
    std::vector<int> m_takenThisPress;
};
