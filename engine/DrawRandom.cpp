// The draw's generator: SHA-256 over the seed and a block counter.
#include "engine/DrawRandom.h"

#include <random>

// m_block outlives the call: one hash serves four numbers and is made only at word 0, so m_taken
// may be moved from elsewhere only to a multiple of 4. With m_taken at 5, block is 1 and word 1:
// bytes 8-15 of the hash already held.
uint64_t CDrawRandom::Next()
{
    const uint64_t block = m_taken / 4;
    const size_t word = static_cast<size_t>(m_taken % 4);
    if (word == 0) {
        CSha256 hash;
        hash.Add(m_seed.data(), m_seed.size());
        uint8_t counter[8];
        for (int i = 0; i < 8; ++i)
            counter[i] = static_cast<uint8_t>(block >> (56 - 8 * i));
        hash.Add(counter, sizeof counter);
        m_block = hash.Finish();
    }
    ++m_taken;
    uint64_t number = 0;
    for (size_t i = 0; i < 8; ++i)
        number = number << 8 | m_block[8 * word + i];
    return number;
}

uint64_t CDrawRandom::Below(uint64_t bound)
{
    // 2^64 mod bound numbers at the top would make the low remainders likelier.
    const uint64_t passedOver = (0 - bound) % bound;
    // For bound 10, passedOver is 6, so the top six numbers are drawn again. Each one passed over
    // still counts in m_taken.
    for (;;) {
        const uint64_t number = Next();
        if (number <= UINT64_MAX - passedOver)
            return number % bound;
    }
}

void CDrawRandom::SkipTo(uint64_t taken)
{
    // Back to the block's start, because only word 0 fills m_block: for 6, m_taken becomes 4 and
    // two numbers are drawn and dropped.
    m_taken = taken - taken % 4;
    while (m_taken < taken)
        Next();
}

CSha256::Digest EntropyDigest()
{
    std::random_device entropy;
    CSha256::Digest seed;
    for (size_t i = 0; i < seed.size(); i += 4) {
        const uint32_t word = entropy();
        for (size_t b = 0; b < 4; ++b)
            seed[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    return seed;
}
