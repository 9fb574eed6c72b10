// The stop as the window makes it: the winner's photo decoded again from its file, enlarged, or
// the thumbnail enlarged when the file is gone; the winner out of the pool either way.
#include "app/WinnerPhotos.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// The window of a 1920 x 1080 screen with the test skins, its strip standing ready.
struct Strip {
    Strip()
    {
        dlg.OnInitDialog();
        dlg.draw.stage = StageReady;
    }
    // A slowing tick, with the window's own decode of the winner's photo.
    void Decelerate() { dlg.draw.DecelerateStep({ 1920, 1080 }, dlg.Enlarger({ 1920, 1080 })); }

    CTestEvent event;
    CFakeHost host;
    CVantorDlg dlg { host };
};

} // namespace

TEST(TheStop, EnlargesTheWinnerAndTakesItOutOfThePool)
{
    const struct {
        const char* name;
        CSize photo;
        bool allowRepeat, broken;
        CRect reveal;
        int status;
    } cases[] = {
        { "wide photo", { 4000, 1000 }, false, false, { 100, 325, 1820, 755 }, 2 },
        { "3:2 photo", { 3000, 2000 }, false, false, { 300, 100, 1620, 980 }, 2 },
        { "repeats allowed", { 3000, 2000 }, true, false, { 300, 100, 1620, 980 }, 1 },
        // Gone since loading: the 380 x 200 thumbnail enlarged, and out of the pool all the same.
        { "file gone", { 3000, 2000 }, false, true, { 124, 100, 1796, 980 }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Strip s;
        SetThumbnails(s.dlg.draw, { { 380, 300 }, { 380, 200 } });
        s.dlg.draw.allowRepeat = c.allowRepeat;
        s.event.AddPhoto("w.jpg", SolidJpeg(c.photo.cx, c.photo.cy, RGB(250, 10, 10)));
        s.dlg.draw.thumbPaths[1] = s.event.Dir().Path() + (c.broken ? "imgs/gone.jpg" : "imgs/w.jpg");
        s.dlg.draw.stage = StageDecelerate;
        s.dlg.draw.stripSpeed = 0.9;
        s.dlg.draw.stopTicks = 17;
        s.dlg.draw.selectedPhoto = 1;
        s.Decelerate(); // the 18th still tick
        EXPECT_EQ(s.dlg.draw.stage.load(), StageDecelerate);
        s.Decelerate(); // the stop
        EXPECT_EQ(s.dlg.draw.stage.load(), StageReveal);
        EXPECT_EQ(s.dlg.draw.revealTicks, 0);
        EXPECT_EQ(s.dlg.draw.revealRect, c.reveal);
        ASSERT_NE(s.dlg.draw.zoomImage, nullptr);
        EXPECT_EQ(s.dlg.draw.zoomImage->GetWidth(), c.reveal.Width());
        EXPECT_EQ(s.dlg.draw.zoomImage->GetHeight(), c.reveal.Height());
        const COLORREF shown = s.dlg.draw.zoomImage->GetPixel(50, 50);
        EXPECT_NEAR(GetRValue(shown), c.broken ? 20 : 250, 8); // the thumbnail's colour, or the file's
        EXPECT_EQ(s.dlg.draw.photoStatus[1], c.status);
        EXPECT_EQ(s.dlg.draw.stripTotal, c.status == 2 ? 285 : 570);
    }
}

TEST(TheStop, ThePoolEmptiesWhenItsLastPhotoWins)
{
    Strip s;
    SetThumbnails(s.dlg.draw, { { 380, 300 } });
    s.event.AddPhoto("w.jpg", SolidJpeg(400, 300, RGB(0, 0, 0)));
    s.dlg.draw.thumbPaths[0] = s.event.Dir().Path() + "imgs/w.jpg";
    s.dlg.draw.stage = StageDecelerate;
    s.dlg.draw.stripSpeed = 0.5;
    s.dlg.draw.stopTicks = 18;
    s.dlg.draw.selectedPhoto = 0;
    s.Decelerate();
    EXPECT_EQ(s.dlg.draw.stripTotal, 0);
    s.dlg.draw.stage = StageBoard;
    s.dlg.OnKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(s.dlg.draw.stage.load(), StageBoard);
}

TEST(WinnerPhotos, PrefetchedOrNotTheSameFitAndTheThumbnailWhenTheFileIsGone)
{
    // The winner's photo for the one strip's reveal (the whole screen) and for a place of a press
    // of several, prefetched on the side or decoded when taken; a file that went since loading is
    // shown from its 380 x 200 thumbnail, enlarged to the same fit.
    const struct {
        const char* name;
        RevealFit fit;
        bool prefetch, gone;
        CSize shown;
    } cases[] = {
        { "whole screen", { { 1920, 1080 }, true }, false, false, { 1320, 880 } },
        { "whole screen, prefetched", { { 1920, 1080 }, true }, true, false, { 1320, 880 } },
        { "whole screen, file gone", { { 1920, 1080 }, true }, true, true, { 1672, 880 } },
        { "reveal place", { { 500, 400 }, false }, false, false, { 500, 333 } },
        { "reveal place, prefetched", { { 500, 400 }, false }, true, false, { 500, 333 } },
        { "reveal place, file gone", { { 500, 400 }, false }, false, true, { 500, 263 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        dir.Write("w.jpg", SolidJpeg(3000, 2000, RGB(250, 10, 10)));
        DrawState draw;
        SetThumbnails(draw, { { 380, 300 }, { 380, 200 } });
        draw.thumbPaths[1] = dir.Path() + (c.gone ? "gone.jpg" : "w.jpg");
        CWinnerPhotos photos(draw);
        if (c.prefetch)
            photos.Prefetch({ { 1, c.fit } });
        const CImage image = photos.Take(1, c.fit);
        EXPECT_EQ(CSize(image.GetWidth(), image.GetHeight()), c.shown);
        EXPECT_NEAR(GetRValue(image.GetPixel(20, 20)), c.gone ? 20 : 250, 8);
    }
}

TEST(ToggleBoardZoom, APhotoGoneFromItsFileOpensFromItsThumbnail)
{
    // The organiser took an absent winner's photo out of imgs/: the view still opens, so the
    // winner can be withdrawn.
    CTestEvent event;
    event.WriteSettings("奖项=P0:1;P1:3;P2:5;\n");
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        event.AddPhoto(name, SolidJpeg(4000, 3000, RGB(200, 30, 30)));
    CLoadedDlg loaded(event);
    CVantorDlg& dlg = *loaded.dlg;
    dlg.draw.prizeWinners[2][1] = 1;
    dlg.LayoutBoard();
    dlg.draw.thumbPaths[1] = event.Dir().Path() + "imgs/gone.jpg";
    const CRect& slot = dlg.draw.prizeSlotRects[2][1];
    dlg.OnLButtonUp(0, { (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2 });
    EXPECT_EQ(dlg.draw.boardZoomActive, 1);
    ASSERT_NE(dlg.draw.zoomImage, nullptr);
    EXPECT_EQ(dlg.draw.boardZoomRect, (CRect { 374, 100, 1547, 980 }));
    dlg.OnKeyDown(VK_DELETE, 1, 0);
    dlg.OnKeyDown(VK_DELETE, 1, 0);
    EXPECT_EQ(dlg.draw.prizeWinners[2][1], -1);
}

TEST(WinnerPhotos, EachWinnerIsAskedForAsItsStripBeginsToSlow)
{
    // The one strip's winner from the stop press, on the whole screen; of three strips, each as it
    // begins to slow, in its place of the reveal. Nothing before the press.
    for (const int perPress : { 1, 3 }) {
        SCOPED_TRACE(perPress);
        auto draw = LoadedEvent({ 5 }, 7);
        draw->prizePerPress[0] = perPress;
        draw->PressSpace(LoadedClient, LoadedPlaceholder);
        draw->PressSpace(LoadedClient, LoadedPlaceholder);
        while (draw->stage != StageFullSpeed)
            draw->AdvanceFrame(LoadedClient, {});
        EXPECT_TRUE(WinnersKnown(*draw, LoadedClient).empty());
        draw->PressSpace(LoadedClient, LoadedPlaceholder);
        std::vector<WantedPhoto> wanted = WinnersKnown(*draw, LoadedClient);
        ASSERT_EQ(wanted.size(), static_cast<size_t>(perPress));
        EXPECT_EQ(wanted[0].photo, draw->Strips()[0].winner);
        EXPECT_GE(wanted[0].photo, 0);
        EXPECT_EQ(wanted[0].fit.wholeScreen, perPress == 1);
        if (perPress == 1)
            continue;
        EXPECT_EQ(wanted[2].photo, -1); // not yet slowing
        while (!draw->Strips()[2].slowing)
            draw->AdvanceFrame(LoadedClient, {});
        wanted = WinnersKnown(*draw, LoadedClient);
        EXPECT_EQ(wanted[2].photo, draw->Strips()[2].winner);
        EXPECT_GE(wanted[2].photo, 0);
        const CRect box = RevealPhotoBox(RevealPlaces(LoadedClient, 3)[2]);
        EXPECT_EQ(wanted[2].fit.box, CSize(box.Width(), box.Height()));
    }
}
