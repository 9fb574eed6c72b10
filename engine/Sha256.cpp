// SHA-256 as FIPS 180-4 gives it.
#include "engine/Sha256.h"

#include <cstring>

namespace {

// Computes SHA-256 over bytes that arrive in pieces of any size. Add gathers them in a 64-byte
// buffer and has Block mix each full buffer into the eight state words; Finish pads the message
// through Add, appends its length and writes the state out. Since that padding changes the state,
// one object serves one message. Hex and FromHex turn a digest into text and back.
constexpr uint32_t K[64]
    = { 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
          0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
          0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
          0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
          0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
          0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
          0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
          0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };

// Needs n from 1 to 31: at 0 the left shift would be by 32, which is undefined for a 32-bit value.
constexpr uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

} // namespace

CSha256::CSha256()
    : m_state { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab,
        0x5be0cd19 }
{
}

void CSha256::Block(const uint8_t* block)
{
    uint32_t w[64];
    // Sixteen big-endian words, put together byte by byte so that the machine's own byte order
    // makes no difference.
    for (int t = 0; t < 16; ++t)
        w[t] = static_cast<uint32_t>(block[4 * t]) << 24 | static_cast<uint32_t>(block[4 * t + 1]) << 16
            | static_cast<uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
    for (int t = 16; t < 64; ++t) {
        const uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        // Unsigned sums wrap modulo 2^32, which the algorithm relies on here and in the rounds.
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4], f = m_state[5],
             g = m_state[6], h = m_state[7];
    for (int t = 0; t < 64; ++t) {
        const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[t] + w[t];
        const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // Each variable takes its neighbour's old value, so the order from h down to a matters; t1
        // and t2 were worked out before any of them moved.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the state rather than replacing it, so each block's result depends on all the
    // blocks before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

void CSha256::Add(const void* bytes, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    m_length += size;
    while (size > 0) {
        // With 60 bytes buffered and 10 to add, 4 complete the block and 6 begin the next. The
        // buffer is emptied as soon as it fills, so there is room for at least one byte on every
        // pass.
        const size_t take = std::min(size, m_buffer.size() - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, p, take);
        m_buffered += take;
        p += take;
        size -= take;
        if (m_buffered == m_buffer.size()) {
            Block(m_buffer.data());
            m_buffered = 0;
        }
    }
}

CSha256::Digest CSha256::Finish()
{
    // Taken before the padding, because Add counts the padding bytes in m_length too.
    const uint64_t bits = m_length * 8;
    const uint8_t one = 0x80, zero = 0;
    Add(&one, 1);
    // Leaves exactly 8 bytes of the block for the length. A 3-byte message gets 52 zeros after the
    // 0x80; a 56-byte one has no room left, so 7 zeros finish its block and 56 more go into
    // another.
    while (m_buffered != 56)
        Add(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    // These 8 bytes fill the buffer, so Add runs the last Block before the state is read.
    Add(length, 8);
    Digest digest;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[static_cast<size_t>(4 * i + j)]
                = static_cast<uint8_t>(m_state[static_cast<size_t>(i)] >> (24 - 8 * j));
    return digest;
}

CSha256::Digest CSha256::Of(std::string_view bytes)
{
    CSha256 hash;
    hash.Add(bytes);
    return hash.Finish();
}

std::string CSha256::Hex(const Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::optional<CSha256::Digest> CSha256::FromHex(std::string_view hex)
{
    const auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'  ? c - 'a' + 10
            : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                    : -1;
    };
    // Checked first, so that the index 2 * i + 1 below stays within the text.
    if (hex.size() != 64)
        return std::nullopt;
    Digest digest;
    for (size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return digest;
}
