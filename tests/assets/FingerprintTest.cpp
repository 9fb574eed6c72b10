// The event's fingerprint: its canonical text, and what changes it.
#include "assets/Fingerprint.h"

#include "assets/Settings.h"

#include <gtest/gtest.h>

// Pins the exact text an event is reduced to, the SHA-256 taken over it, and the draw seed derived
// from that digest and a room number. The first test fixes the text for one event, then changes
// one input at a time and expects another digest. The second rebuilds the seed by hand and checks
// which room numbers are accepted.
TEST(Fingerprint, TheCanonicalTextAndWhatChangesIt)
{
    DrawState table;
    SetPrizeTable(table, ParseSettings("奖项=特等奖:1;一等奖:3;\n每次抽取=一等奖:3;\n"));
    const std::vector<CString> people = { "丁宁", "王芳", "A\tB" };
    // A tab separates a prize's fields, so the one inside a name is written as backslash and t. A
    // prize's last number is its winners per draw: 3 for 一等奖 as set, 1 for 特等奖, which 每次抽取 leaves
    // out.
    EXPECT_EQ(FingerprintText(people, table),
        "vantor draw rule 1\nparticipants 3\n丁宁\n王芳\nA\\tB\nprizes 2\n特等奖\t1\t1\n一等奖\t3\t3\nrepeat "
        "0\n");
    const std::string base = CSha256::Hex(Fingerprint(people, table));
    EXPECT_EQ(base, CSha256::Hex(CSha256::Of(FingerprintText(people, table))));

    // Each of these is a different draw, so a different fingerprint.
    std::vector<CString> added = people;
    added.push_back("李四");
    // Same three people: list order alone counts.
    std::vector<CString> reordered = { "王芳", "丁宁", "A\tB" };
    DrawState renamed;
    SetPrizeTable(renamed, ParseSettings("奖项=特等奖:1;二等奖:3;\n每次抽取=二等奖:3;\n"));
    DrawState scoped;
    SetPrizeTable(
        scoped, ParseSettings("奖项=特等奖:1;一等奖:3;\n每次抽取=一等奖:3;\n抽奖范围=一等奖:销售部;\n"));
    std::vector<CString> listed = people;
    listed[0] = ParticipantEntry("丁宁", "007", "销售部");
    DrawState repeat;
    SetPrizeTable(repeat, ParseSettings("奖项=特等奖:1;一等奖:3;\n每次抽取=一等奖:3;\n允许重复中奖=是\n"));
    for (const std::string& other :
        { CSha256::Hex(Fingerprint(added, table)), CSha256::Hex(Fingerprint(reordered, table)),
            CSha256::Hex(Fingerprint(people, renamed)), CSha256::Hex(Fingerprint(people, repeat)),
            CSha256::Hex(Fingerprint(people, scoped)), CSha256::Hex(Fingerprint(listed, table)) })
        EXPECT_NE(other, base);
}

TEST(DrawSeed, FollowsFromTheFingerprintAndTheNumberAlone)
{
    const CSha256::Digest print = CSha256::Of("an event");
    EXPECT_EQ(DrawSeed(print, "123456"), DrawSeed(print, "123456"));
    EXPECT_NE(DrawSeed(print, "123456"), DrawSeed(print, "123457"));
    EXPECT_NE(DrawSeed(print, "123456"), DrawSeed(CSha256::Of("another event"), "123456"));
    // The digest goes in as raw bytes, not hex, between label and number; another order gives
    // other seeds.
    CSha256 by;
    by.Add("vantor seed");
    by.Add(print.data(), print.size());
    by.Add("123456");
    EXPECT_EQ(DrawSeed(print, "123456"), by.Finish());
    for (const char* number : { "123456", "0000001234567890" })
        EXPECT_TRUE(IsRoomNumber(number)) << number;
    // Five digits are too few, and a sign or space is refused even before six.
    for (const char* number : { "", "12345", "12345a", " 123456", "-123456" })
        EXPECT_FALSE(IsRoomNumber(number)) << number;
}
