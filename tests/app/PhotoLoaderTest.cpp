// The photo loader: the scan, the thumbnails made on their own thread or from the cache, the stop.
#include "app/PhotoLoader.h"

#include "assets/ThumbnailStore.h"
#include "tests/support/Fixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(ScanPhotos, NoPhotoShowsItsMessageAndEndsTheDialog)
{
    CTestEvent event; // no imgs folder at all
    CFakeHost host;
    CVantorDlg dlg(host);
    dlg.OnInitDialog();
    dlg.OnTimer(TimerStartup);
    ASSERT_EQ(host.boxes.size(), 1u);
    // The message names the folder it looked in; the run ends as one that never drew.
    EXPECT_EQ(host.boxes[0].first, "没有找到图片\n" + event.Dir().Path() + "imgs/");
    EXPECT_EQ(host.boxes[0].second, "错误");
    EXPECT_EQ(host.endResult, IDOK);
    EXPECT_FALSE(dlg.Ran());
    EXPECT_EQ(host.timers.count(TimerStartup), 0u);
    EXPECT_EQ(dlg.draw.stage.load(), StageScan);
}

TEST(LoadThumbnails, AnUndecodableFileIsSkippedAndTheRestMoveUp)
{
    CTestEvent event;
    event.AddPhoto("1.jpg", SolidJpeg(4000, 3000, RGB(255, 0, 0)));
    event.AddPhoto("2.jpg", std::vector<uint8_t>(100, 0x42));
    event.AddPhoto("3.jpg", SolidJpeg(3000, 4000, RGB(0, 0, 255)));
    // The loader alone, on a draw with the strip of a 1920 x 1080 screen.
    DrawState draw;
    draw.stripWidth = StripWidthFor({ 1920, 1080 });
    draw.photoPattern = event.Dir().Path() + "imgs/*.jpg";
    CPhotoLoader loader(draw, "");
    EXPECT_EQ(loader.Scan(), event.Dir().Path() + "imgs/");
    EXPECT_EQ(draw.photoCount, 3);
    testing::internal::CaptureStderr();
    loader.LoadThumbnails();
    const std::string told = testing::internal::GetCapturedStderr();
    // The screen stays silent; standard error names the file, why, and the count.
    EXPECT_NE(
        told.find("skipped " + event.Dir().Path() + "imgs/2.jpg: not a JPEG or PNG\n"), std::string::npos)
        << told;
    EXPECT_NE(told.find("2 of 3 photos loaded, 1 skipped"), std::string::npos) << told;
    EXPECT_EQ(draw.stage.load(), StageBoard);
    EXPECT_EQ(draw.loadIndex.load(), 3);
    ASSERT_EQ(draw.thumbCount, 2);
    // Made at the size their strip cell of 380 x 285 shows them.
    EXPECT_EQ(draw.thumbs[0]->GetWidth(), 380);
    EXPECT_EQ(draw.thumbs[0]->GetHeight(), 285);
    EXPECT_EQ(draw.thumbs[1]->GetWidth(), 213);
    EXPECT_EQ(draw.thumbs[1]->GetHeight(), 285);
    EXPECT_GT(GetBValue(draw.thumbs[1]->Decode().GetPixel(100, 100)), 200);
    EXPECT_EQ(draw.thumbPaths[1], event.Dir().Path() + "imgs/3.jpg");
    EXPECT_EQ(draw.photoNames[1], "3");
    EXPECT_EQ(draw.thumbs[2], nullptr);
    EXPECT_EQ(draw.photoStatus[1], 1);
    EXPECT_EQ(draw.photoStatus[2], 0);
    EXPECT_EQ(draw.stripTotal, 2 * 285);
    EXPECT_GE(draw.stripOffset, 0);
    EXPECT_LE(draw.stripOffset, 99 * draw.stripTotal / 100);
}

TEST(LoadThumbnails, ASecondStartTakesUnchangedPhotosFromTheCache)
{
    CTestEvent event;
    CTempDir cache;
    event.AddPhoto("a.jpg", SolidJpeg(800, 600, RGB(0, 0, 250)));
    event.AddPhoto("b.jpg", SolidJpeg(800, 600, RGB(0, 250, 0)));
    RunOptions options;
    options.cacheDir = cache.Path();
    auto load = [&](const RunOptions& with) {
        testing::internal::CaptureStderr();
        auto loaded = std::make_unique<CLoadedDlg>(event, 1920, 1080, with);
        return std::make_pair(std::move(loaded), testing::internal::GetCapturedStderr());
    };
    {
        const auto [first, told] = load(options);
        EXPECT_EQ(first->dlg->draw.thumbCount, 2);
        EXPECT_EQ(told.find("from the thumbnail cache"), std::string::npos) << told;
    } // the cache is written while the board shows, and done when the window goes

    // b.jpg is replaced: it is decoded again, a.jpg comes from the cache.
    event.AddPhoto("b.jpg", SolidJpeg(600, 800, RGB(250, 0, 0)));
    {
        const auto [second, told] = load(options);
        CVantorDlg& dlg = *second->dlg;
        EXPECT_NE(told.find("2 of 2 photos loaded, 0 skipped, 1 from the thumbnail cache"), std::string::npos)
            << told;
        ASSERT_EQ(dlg.draw.thumbCount, 2);
        EXPECT_EQ(dlg.draw.loadIndex.load(), 2); // the progress went over the cached photo too
        EXPECT_GT(GetBValue(dlg.draw.thumbs[0]->Decode().GetPixel(100, 100)), 240);
        EXPECT_EQ(dlg.draw.thumbs[1]->GetWidth(), 213); // the new b.jpg, portrait
        EXPECT_GT(GetRValue(dlg.draw.thumbs[1]->Decode().GetPixel(100, 100)), 240);
    }
    // a.jpg's bytes change behind the cache's back, its size and time kept (cp -p): the cache
    // does not show the old face; the file is read again and is what it is now.
    const CString a = event.Dir().Path() + "imgs/a.jpg";
    const FileStamp before = StampOf(a);
    std::vector<uint8_t> garbage(before.size, 0x42);
    event.AddPhoto("a.jpg", garbage);
    SetModifiedTime(a, before.modifiedNs);
    const auto [third, told] = load(options);
    EXPECT_NE(told.find("1 of 2 photos loaded, 1 skipped, 1 from the thumbnail cache"), std::string::npos)
        << told;
    EXPECT_EQ(third->dlg->draw.thumbCount, 1);
}

TEST(LoadThumbnails, StopsPromptlyWhenTheWindowGoes)
{
    CTestEvent event;
    const std::vector<uint8_t> big = SolidJpeg(2000, 1500, RGB(9, 9, 9));
    for (int i = 0; i < 400; ++i)
        event.AddPhoto(std::to_string(i) + ".jpg", big);
    auto started = std::chrono::steady_clock::now();
    {
        CFakeHost host;
        CVantorDlg dlg(host);
        dlg.OnInitDialog();
        dlg.OnTimer(TimerStartup);
        dlg.OnTimer(TimerStartup); // starts the loader thread
        while (dlg.draw.loadIndex.load() < 2)
            std::this_thread::yield();
        started = std::chrono::steady_clock::now();
        dlg.OnCancel();
        EXPECT_EQ(host.endResult, IDCANCEL);
    } // the window object joins its loader here
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT(waited, std::chrono::seconds(2));
}
