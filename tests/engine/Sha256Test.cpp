// SHA-256 against the test vectors FIPS 180-4's examples and NIST's byte-oriented tests give.
#include "engine/Sha256.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

// Hashes each message whole and in pieces, compares both with the expected hex digest, then parses
// that digest back in both letter cases. Malformed digests, which must be refused, come last.
TEST(Sha256, TheStandardsVectors)
{
    const struct {
        // The 56-byte message leaves no room in its block for the padding byte and 8-byte length
        // (56 + 9 = 65), so padding spills into a second block.
        std::string message;
        const char* digest;
    } cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmn"
          "opq"
          "rstnopqrstu",
            "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    for (const auto& c : cases) {
        // Cut to 20 characters, or a failure would print a million.
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(CSha256::Hex(CSha256::Of(c.message)), c.digest);
        // Added in pieces that straddle the 64-byte blocks, the same digest.
        CSha256 pieces;
        // The empty message skips this loop, so Finish must also work with nothing added.
        for (size_t at = 0; at < c.message.size(); at += 7)
            pieces.Add(std::string_view(c.message).substr(at, 7));
        EXPECT_EQ(CSha256::Hex(pieces.Finish()), c.digest);
        // Read back from its digits, in either case.
        EXPECT_EQ(CSha256::FromHex(c.digest), CSha256::Of(c.message));
        std::string upper = c.digest;
        std::transform(upper.begin(), upper.end(), upper.begin(),
            [](char ch) { return static_cast<char>(std::toupper(ch)); });
        EXPECT_EQ(CSha256::FromHex(upper), CSha256::Of(c.message));
    }
    // Wrong length either side of 64, then the right length with only its last character not a hex
    // digit.
    for (const std::string& bad : { std::string(63, 'a'), std::string(65, 'a'), std::string(63, 'a') + "g" })
        EXPECT_FALSE(CSha256::FromHex(bad)) << bad;
}
