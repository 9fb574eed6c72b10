// The draw's own generator: every number the draw takes (where a strip starts, where it comes to
// stand) follows from a 32-byte seed alone, so that anyone can replay an evening from its seed.
// Block i of the stream is SHA-256(seed || i as 8 bytes, most significant first); each block gives
// four numbers, its bytes 0-7, 8-15, 16-23 and 24-31 read most significant first.
#pragma once

#include "engine/Sha256.h"

class CDrawRandom {
public:
    explicit CDrawRandom(const CSha256::Digest& seed = {})
        : m_seed(seed)
    {
    }

    // The next number of the stream, 0 to 2^64 - 1.
    uint64_t Next();
    // Uniform over 0 to bound - 1 (bound > 0): the next number below the largest multiple of
    // `bound` that fits in 64 bits (the others are passed over), modulo `bound`.
    uint64_t Below(uint64_t bound);
    // How many numbers the stream has given: where a resumed evening goes on from.
    uint64_t Taken() const { return m_taken; }
    // The stream as it stands after `taken` numbers.
    void SkipTo(uint64_t taken);

private:
    CSha256::Digest m_seed;
    CSha256::Digest m_block {};
    uint64_t m_taken = 0;
};

// A seed from the operating system's entropy, for an evening without a number from the room.
CSha256::Digest EntropyDigest();
