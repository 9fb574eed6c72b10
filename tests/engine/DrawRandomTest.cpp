// The draw's generator: the same seed gives the same numbers, a resumed stream goes on where it
// stood, and every number below a bound is equally likely.
#include "engine/DrawRandom.h"

#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>
#include <vector>

TEST(DrawRandom, FollowsFromItsSeedAloneAndGoesOnWhereItStood)
{
    const CSha256::Digest seed = CSha256::Of("an evening");
    CDrawRandom first(seed), again(seed), other(CSha256::Of("another evening"));
    std::vector<uint64_t> numbers;
    for (int i = 0; i < 10; ++i)
        numbers.push_back(first.Next());
    for (uint64_t number : numbers)
        EXPECT_EQ(again.Next(), number);
    EXPECT_NE(other.Next(), numbers[0]);
    // The first number is bytes 0 to 7 of SHA-256(seed || eight zero bytes).
    CSha256 block;
    block.Add(seed.data(), seed.size());
    block.Add(std::string(8, '\0'));
    const CSha256::Digest digest = block.Finish();
    uint64_t expected = 0;
    for (int i = 0; i < 8; ++i)
        expected = expected << 8 | digest[static_cast<size_t>(i)];
    EXPECT_EQ(numbers[0], expected);
    for (const uint64_t at : { 0u, 3u, 4u, 7u }) {
        SCOPED_TRACE(at);
        CDrawRandom resumed(seed);
        resumed.SkipTo(at);
        EXPECT_EQ(resumed.Taken(), at);
        EXPECT_EQ(resumed.Next(), numbers[at]);
    }
}

TEST(DrawRandom, EveryNumberBelowABoundIsEquallyLikely)
{
    CDrawRandom random(CSha256::Of("fair"));
    for (const uint64_t bound : { 2u, 7u, 37u }) {
        SCOPED_TRACE(bound);
        std::vector<int> counts(bound, 0);
        for (int i = 0; i < 20000; ++i)
            ++counts[random.Below(bound)];
        EXPECT_LT(ChiSquare(counts), ChiSquareCritical(static_cast<int>(bound) - 1));
    }
}
