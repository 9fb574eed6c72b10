// The draw's rule replayed.
#include "engine/Replay.h"

#include <algorithm>

// Keeps a flag for each participant still in the pool and a list of those taken in the current
// press. Draw counts who is eligible, asks the generator for one number below that count and walks
// to that place. Each successful stop moves the generator on, so draws and withdrawals must be
// replayed in their first order.
CDrawReplay::CDrawReplay(int participants, bool allowRepeat, const CSha256::Digest& seed)
    : m_inPool(static_cast<size_t>(std::max(participants, 0)), 1)
    , m_allowRepeat(allowRepeat)
    , m_random(seed)
{
}

int CDrawReplay::Draw(uint64_t press, const std::vector<char>& mayWin)
{
    if (press != m_press) {
        m_press = press;
        m_takenThisPress.clear();
    }
    const auto inColumn = [this, &mayWin](size_t k) {
        return m_inPool[k] && (mayWin.empty() || (k < mayWin.size() && mayWin[k]))
            && std::find(m_takenThisPress.begin(), m_takenThisPress.end(), static_cast<int>(k))
            == m_takenThisPress.end();
    };
    uint64_t column = 0;
    for (size_t k = 0; k < m_inPool.size(); ++k)
        column += inColumn(k);
    // Returning before the generator is asked means an empty column uses up no number.
    if (column == 0)
        return -1;
    uint64_t rank = m_random.Below(column);
    for (size_t k = 0; k < m_inPool.size(); ++k) {
        // With places 1, 3 and 4 eligible and rank 2, places 1 and 3 count it down to 0 and 4 is
        // drawn.
        if (!inColumn(k) || rank-- > 0)
            continue;
        m_takenThisPress.push_back(static_cast<int>(k));
        if (!m_allowRepeat)
            m_inPool[k] = 0;
        return static_cast<int>(k);
    }
    return -1;
}

void CDrawReplay::Withdraw(int participant)
{
    if (participant >= 0 && static_cast<size_t>(participant) < m_inPool.size())
        m_inPool[static_cast<size_t>(participant)] = 0;
}
