// SHA-256 (FIPS 180-4): what the event's fingerprint, the draw's seed and the record's chain of
// hashes are made with, the same on every system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CSha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    CSha256();
    void Add(const void* bytes, size_t size);
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
    // The digest of everything added; the object is spent afterwards.
    Digest Finish();

    static Digest Of(std::string_view bytes);
    // Lowercase hexadecimal, two digits a byte.
    static std::string Hex(const Digest& digest);
    // The digest of 64 hexadecimal digits, in either case; none for anything else.
    static std::optional<Digest> FromHex(std::string_view hex);

private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> m_state;
    std::array<uint8_t, 64> m_buffer {};
    size_t m_buffered = 0;
    uint64_t m_length = 0; // bytes added
};
