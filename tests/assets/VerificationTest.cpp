// A record checked by the rule alone: written on one system, verified on another, with repeats.
#include "assets/Verification.h"

#include "assets/Fingerprint.h"
#include "engine/Replay.h"
#include "os/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

// An evening's record as the draw writes it: its opening line, then `wins` winners drawn one a press
// by the rule, the second of them withdrawn after the fourth press; each line chained.
ParsedRecord Evening(const std::vector<VerifiedParticipant>& people, const DrawState& prizes, int wins,
    const std::string& room)
{
    std::vector<CString> names;
    for (const VerifiedParticipant& p : people)
        names.push_back(p.name);
    const CSha256::Digest fingerprint = Fingerprint(names, prizes);
    const CSha256::Digest seed = DrawSeed(fingerprint, room);
    ParsedRecord record;
    CString previous;
    const auto add = [&](ResultLine line, uint64_t press, uint64_t drawn) {
        line.chain = ResultLine::Chain { press, drawn, {} };
        line.chain->hash = LineHash(previous, line);
        previous = line.chain->hash;
        record.lines.push_back(line);
        record.lineNumbers.push_back(static_cast<int>(record.lines.size()) + 1);
    };
    ResultLine opening;
    opening.time = "2026-12-31 19:30:00";
    opening.opening = ResultLine::Opening { CSha256::Hex(fingerprint), room, CSha256::Hex(seed), "vantor 1" };
    add(opening, 0, 0);
    CDrawReplay replay(static_cast<int>(people.size()), prizes.allowRepeat, seed);
    int withdrawn = -1;
    for (int press = 1; press <= wins; ++press) {
        const int k = replay.Draw(static_cast<uint64_t>(press));
        add({ "2026-12-31 19:31:00", "A", press, people[k].name, people[k].file }, press, replay.Drawn());
        if (press == 2)
            withdrawn = k;
        if (press == 4) {
            replay.Withdraw(withdrawn);
            ResultLine line { "2026-12-31 19:35:00", "A", 2, people[withdrawn].name, people[withdrawn].file,
                true };
            add(line, press, replay.Drawn());
        }
    }
    return record;
}

} // namespace

TEST(VerifyRecord, ARecordFromAnotherSystemVerifiesWithRepeatsAndAWithdrawal)
{
    // Written on Linux with names copied from an old Windows (file names in GBK), checked on
    // Windows, where the same files are named in Unicode; then the other way round.
    const std::vector<const char*> shown = { "丁宁", "王芳", "张伟", "李娜", "Jo", "陈静", "林涛" };
    std::vector<VerifiedParticipant> onLinux, onWindows;
    for (const char* name : shown) {
        onLinux.push_back({ name, Utf8ToGbk(name) + ".jpg" });
        onWindows.push_back({ name, CString(name) + ".jpg" });
    }
    for (const bool repeat : { false, true }) {
        SCOPED_TRACE(repeat);
        DrawState prizes;
        prizes.AddPrize("A", 7);
        prizes.allowRepeat = repeat;
        const ParsedRecord record = Evening(onLinux, prizes, 6, "20261231");
        const Verification there = VerifyRecord(record, onWindows, prizes);
        EXPECT_TRUE(there.Verified()) << there.badLine << ": " << there.what;
        EXPECT_EQ(there.winners, 6);
        EXPECT_EQ(there.runs, 1);
        EXPECT_EQ(there.room, "20261231");
        EXPECT_TRUE(VerifyRecord(Evening(onWindows, prizes, 6, "20261231"), onLinux, prizes).Verified());
        // A winner not drawn by the rule, with every hash made to fit, is still caught.
        ParsedRecord forged = record;
        forged.lines[3].name = shown[0] == record.lines[3].name ? shown[1] : shown[0];
        forged.lines[3].file = onWindows[shown[0] == record.lines[3].name ? 1 : 0].file;
        CString previous;
        for (ResultLine& line : forged.lines) {
            line.chain->hash = LineHash(previous, line);
            previous = line.chain->hash;
        }
        const Verification caught = VerifyRecord(forged, onWindows, prizes);
        EXPECT_EQ(caught.badLine, 5);
        EXPECT_NE(caught.what.find("but the draw gives"), CString::npos) << caught.what;
    }
}

TEST(KeptList, ReadsBackTheTextItsFingerprintIsTakenOverAndNothingElse)
{
    DrawState prizes;
    prizes.AddPrize("一等\t奖", 2);
    prizes.prizePerPress[0] = 2;
    prizes.prizeGroups[0] = { "销售部", "市场\\部" };
    prizes.AddPrize("Second", 3);
    prizes.allowRepeat = true;
    const std::vector<CString> entries = { "王小明", ParticipantEntry("张\t伟", "00\\7", "销售部\n"), "a\\b",
        ParticipantEntry("李娜", "", "市场部") };
    const std::string text = FingerprintText(entries, prizes);

    const std::optional<KeptList> list = ParseKeptList(text);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->participants.size(), 4U);
    const struct {
        const char *name, *id, *group;
    } people[] = { { "王小明", "", "" }, { "张\t伟", "00\\7", "销售部\n" }, { "a\\b", "", "" },
        { "李娜", "", "市场部" } };
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(list->participants[k].name, people[k].name);
        EXPECT_EQ(list->participants[k].id, people[k].id);
        EXPECT_EQ(list->participants[k].group, people[k].group);
        EXPECT_FALSE(list->participants[k].fileKnown);
    }
    ASSERT_EQ(list->prizes->prizeCount, 2);
    EXPECT_EQ(list->prizes->prizeNames[0], "一等\t奖");
    EXPECT_EQ(list->prizes->prizeSlots[0], 2);
    EXPECT_EQ(list->prizes->prizePerPress[0], 2);
    EXPECT_EQ(list->prizes->prizeGroups[0], (std::vector<CString> { "销售部", "市场\\部" }));
    EXPECT_TRUE(list->prizes->prizeGroups[1].empty());
    EXPECT_TRUE(list->prizes->allowRepeat);
    // Read back, it is the same text: the same fingerprint.
    std::vector<CString> again;
    for (const VerifiedParticipant& p : list->participants)
        again.push_back(ParticipantEntry(p.name, p.id, p.group));
    EXPECT_EQ(FingerprintText(again, *list->prizes), text);

    // As many people as a list may bring; none more.
    std::vector<CString> everyone(MaxParticipants, "x");
    EXPECT_TRUE(ParseKeptList(FingerprintText(everyone, prizes)));
    everyone.emplace_back("x");
    EXPECT_FALSE(ParseKeptList(FingerprintText(everyone, prizes)));

    for (const std::string& broken : { text.substr(0, text.size() - 1), text + "x\n",
             "vantor draw rule 999" + text.substr(text.find('\n')), text.substr(0, text.find("prizes")) })
        EXPECT_FALSE(ParseKeptList(broken)) << broken;
}
