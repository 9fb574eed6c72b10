// The organiser's list watched through the evening, without a window.
#include "app/ListWatch.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

bool WaitReady(const CListWatch& watch)
{
    for (int i = 0; i < 1000 && !watch.Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return watch.Ready();
}

} // namespace

TEST(ListWatch, AChangeIsReadOnceItHasStoodForASecondAndWhoLeftComesBackAsThemselves)
{
    CTestEvent event;
    event.AddPhoto("1.jpg", SolidJpeg(400, 300, RGB(0, 0, 150)));
    event.Dir().Write("roster.csv", "id,name\n1,Ann\n2,Bob\n3,Cy\n");
    const CString photoDir = event.Dir().Path() + "imgs/";
    CString error;
    Cast cast = CastEvent(photoDir, MaxPhotos, MaxParticipants, error);
    ASSERT_EQ(cast.entrants.size(), 3u);
    DrawState draw;
    for (const Entrant& e : cast.entrants)
        draw.AddThumbnail(SolidImage(40, 30, RGB(9, 9, 9)), e.photo, e.name, e.id, e.group);
    draw.stopPresses = 1; // a draw has been made: everyone keeps their place
    draw.photoStatus[1] = PhotoWon;
    const CNameCards cards { CImage() };
    CListWatch watch(draw);
    watch.Begin(cast.list, photoDir, cast.entrants, 160, cards);

    const auto t0 = CListWatch::Clock::now();
    watch.Poll(t0);
    event.Dir().Write("roster.csv", "id,name\n1,Ann\n4,Dee\n");
    watch.Poll(t0 + std::chrono::seconds(1)); // seen changed: it may still be being written
    watch.Poll(t0 + std::chrono::milliseconds(1500)); // not looked at again within the second
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(watch.Ready());
    watch.Poll(t0 + std::chrono::seconds(2)); // unchanged for a second: read
    ASSERT_TRUE(WaitReady(watch));
    CListWatch::Outcome outcome = watch.Take();
    ASSERT_TRUE(outcome.taken);
    EXPECT_EQ(outcome.joined, 1);
    EXPECT_EQ(outcome.left, 2);
    ASSERT_EQ(draw.thumbCount, 4);
    EXPECT_EQ(draw.photoStatus[1], PhotoWon); // Bob's win stands
    EXPECT_EQ(draw.photoStatus[2], PhotoOffList);
    EXPECT_EQ(draw.photoNames[3], "Dee");
    EXPECT_EQ(draw.photoStatus[3], PhotoInPool);

    // Back on the list, Cy is in the pool again and Bob stays a winner; neither is someone new.
    event.Dir().Write("roster.csv", "id,name\n1,Ann\n4,Dee\n2,Bob\n3,Cy\n");
    watch.Poll(t0 + std::chrono::seconds(3), true);
    ASSERT_TRUE(WaitReady(watch));
    outcome = watch.Take();
    EXPECT_EQ(outcome.joined, 2);
    EXPECT_EQ(draw.thumbCount, 4);
    EXPECT_EQ(draw.photoStatus[1], PhotoWon);
    EXPECT_EQ(draw.photoStatus[2], PhotoInPool);

    // The list gone is no list to draw from.
    RemoveFile(event.Dir().Path() + "roster.csv");
    watch.Poll(t0 + std::chrono::seconds(4), true);
    ASSERT_TRUE(WaitReady(watch));
    outcome = watch.Take();
    EXPECT_FALSE(outcome.taken);
    EXPECT_NE(outcome.error.find("no list"), CString::npos) << outcome.error;
    EXPECT_EQ(draw.photoStatus[2], PhotoInPool);
}

TEST(ListWatch, ACardIsDrawnAgainWhenTheNameItShowsChanges)
{
    // Ann's photo does not decode: she takes part as her card, which shows her name.
    CTestEvent event;
    event.AddPhoto("broken.jpg", std::vector<uint8_t>(100, 0x42));
    event.Dir().Write("roster.csv", "id,name,group,photo\n1,Ann,Sales,broken.jpg\n2,Bob,Sales,\n");
    const CString photoDir = event.Dir().Path() + "imgs/";
    CString error;
    const Cast cast = CastEvent(photoDir, MaxPhotos, MaxParticipants, error);
    ASSERT_EQ(cast.entrants.size(), 2u);
    DrawState draw;
    for (const Entrant& e : cast.entrants)
        draw.AddThumbnail(SolidImage(40, 30, RGB(9, 9, 9)), CString(), e.name, e.id, e.group);
    draw.stopPresses = 1;
    const uint64_t card = draw.thumbs[0]->Serial();
    const CNameCards cards { CImage() };
    CListWatch watch(draw);
    watch.Begin(cast.list, photoDir, cast.entrants, 160, cards);

    // Another Ann joins: the first is told apart by her group now, on a card drawn again.
    event.Dir().Write(
        "roster.csv", "id,name,group,photo\n1,Ann,Sales,broken.jpg\n2,Bob,Sales,\n3,Ann,Audit,\n");
    watch.Poll(CListWatch::Clock::now(), true);
    ASSERT_TRUE(WaitReady(watch));
    const CListWatch::Outcome outcome = watch.Take();
    ASSERT_TRUE(outcome.taken);
    EXPECT_EQ(outcome.renamed, 1);
    EXPECT_EQ(draw.photoNames[0], "Ann（Sales）");
    EXPECT_NE(draw.thumbs[0]->Serial(), card);
    EXPECT_EQ(draw.thumbPaths[0], "");
}
