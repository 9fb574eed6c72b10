// Frame composition per stage, headless, at 1920 x 1080 and 3840 x 2160 with a 4000 x 2250
// background: median and 99th percentile of one tick.
//   build/vantor_frame_bench [--benchmark_filter=...]
#include "engine/Random.h"
#include "platform/SdlSound.h"
#include "tests/support/Fixtures.h"
#include "tools/ImageFiles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// A loaded event on a screen of the given size, ready to be put into any stage: 200 participants
// in solid colours and ten prizes of six winners; or, at capacity, 10000 participants with the
// detail of photos, each a thumbnail of its own, and ten prizes of `slots` winners.
struct Scene {
    Scene(int W, int H, bool capacity = false, int slots = 6, CSoundHost* sound = nullptr)
        : event(Skins())
        , host(W, H)
        , dlg(std::make_unique<CVantorDlg>(host, Options(event, sound != nullptr)))
    {
        if (sound)
            dlg->SetSoundHost(*sound);
        dlg->OnInitDialog();
        const int w = dlg->draw.stripWidth;
        auto shape = [w](int k) { return CSize { k % 3 ? w : w * 3 / 4, k % 3 ? w * 3 / 4 : w }; };
        // At capacity, as the loader makes them: fitted into the strip's cell.
        auto fitted
            = [&](int k) { return FitIntoCell(shape(k).cx, shape(k).cy, w, dlg->draw.StripCellHeight()); };
        std::vector<CThumbnail> looks;
        for (int k = 0; capacity && k < 64; ++k)
            looks.push_back(CThumbnail::Compress(PhotoLikeImage(fitted(k).cx, fitted(k).cy, unsigned(k))));
        for (int k = 0; k < (capacity ? MaxPhotos : 200); ++k) {
            const CString name = "参与者" + std::to_string(k);
            if (capacity) { // the same bytes, but to the painter a thumbnail of its own
                const CThumbnail& look = looks[size_t(k) % looks.size()];
                dlg->draw.AddThumbnail(
                    CThumbnail::FromJpeg(look.Jpeg(), look.GetWidth(), look.GetHeight()), photo, name);
            } else {
                dlg->draw.AddThumbnail(
                    SolidImage(w, k % 3 ? w * 3 / 4 : w * 4 / 3, RGB(k, 90, 200)), photo, name);
            }
        }
        dlg->draw.stripTotal = dlg->draw.ComputeStripTotal();
        // Ten prizes, every slot won.
        dlg->draw.prizeCount = 0;
        for (int i = 0; i < 10; ++i) {
            dlg->draw.AddPrize("第" + std::to_string(i + 1) + "等奖", slots);
            for (int j = 0; j < slots; ++j)
                dlg->draw.prizeWinners[i][j] = i * slots + j;
        }
        dlg->LayoutBoard();
        dlg->draw.currentPrizeName = "特等奖";
    }

    // With sound: the default roll and fanfare, and the fanfare again as the event's music.
    static RunOptions Options(const CTestEvent& event, bool sound)
    {
        RunOptions options;
        options.eventDir = event.Dir().Path();
        if (sound) {
            options.soundsDir = CString(VANTOR_DEFAULT_SOUNDS) + "/";
            event.Dir().MakeDir("sounds");
            std::filesystem::copy_file(
                options.soundsDir + "fanfare.wav", options.eventDir + "sounds/music.wav");
        }
        return options;
    }

    static SkinSet Skins()
    {
        SkinSet skins;
        skins.back = { 4000, 2250 };
        return skins;
    }

    CTestEvent event;
    CString photo = event.Dir().Path() + "photo.jpg";
    CFakeHost host;
    std::unique_ptr<CVantorDlg> dlg;
};

void Report(benchmark::State& state, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

template <typename Prepare>
void RunStage(benchmark::State& state, int stage, Prepare prepare, bool capacity = false, int slots = 6,
    CSoundHost* sound = nullptr)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), capacity, slots, sound);
    CVantorDlg& dlg = *scene.dlg;
    std::vector<double> ms;
    int tick = 0;
    for (auto _ : state) {
        dlg.draw.stage = stage;
        prepare(dlg, tick++);
        const auto start = std::chrono::steady_clock::now();
        dlg.OnTimer(TimerFrame);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}

void Load(benchmark::State& state)
{
    RunStage(state, StageLoad, [](CVantorDlg& dlg, int tick) {
        dlg.draw.photoCount = 1000;
        dlg.draw.loadIndex = tick % 1000;
    });
}

void Board(benchmark::State& state)
{
    RunStage(state, StageBoard, [](CVantorDlg& dlg, int tick) {
        // A winner flying in now and then, as after each reveal.
        if (tick % 40 == 0) {
            dlg.draw.zoomImage = std::make_unique<CImage>(SolidImage(1173, 880, RGB(0, 120, 0)));
            dlg.draw.zoomImage->PrepareHalvings();
            dlg.draw.animRect = { 374, 100, 1547, 980 };
            dlg.draw.slotTargetRect = dlg.draw.prizeSlotRects[9][5];
            dlg.draw.selectedPhoto = 59;
        }
    });
}

void Ready(benchmark::State& state)
{
    RunStage(state, StageReady, [](CVantorDlg&, int) {});
}

void FullSpeed(benchmark::State& state)
{
    RunStage(state, StageFullSpeed, [](CVantorDlg& dlg, int) { dlg.draw.stripSpeed = 103.98; });
}

// The same frames with the sound playing: SDL's mixer, on its own thread, mixing the roll at full
// speed (or the music on the board) into SDL's disk driver, which takes it at the pace of a sound
// card. Compared with FullSpeed and Board of the same run: the tick does not wait for it.
template <typename Run> void WithSound(Run run)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    CSdlSound sound;
    run(sound);
}

void FullSpeedWithSound(benchmark::State& state)
{
    WithSound([&](CSdlSound& sound) {
        RunStage(
            state, StageFullSpeed,
            [&sound](CVantorDlg& dlg, int tick) {
                if (tick == 0)
                    sound.WaitUntilLoaded();
                dlg.draw.stripSpeed = 103.98;
            },
            false, 6, &sound);
    });
}

void BoardWithSound(benchmark::State& state)
{
    WithSound([&](CSdlSound& sound) {
        RunStage(
            state, StageBoard,
            [&sound](CVantorDlg&, int tick) {
                if (tick == 0)
                    sound.WaitUntilLoaded();
            },
            false, 6, &sound);
    });
}

// Full speed over 10000 participants held compressed: photos come into view decoded as they come.
void FullSpeedAtCapacity(benchmark::State& state)
{
    RunStage(
        state, StageFullSpeed, [](CVantorDlg& dlg, int) { dlg.draw.stripSpeed = 103.98; }, true);
}

// A board of 1000 won slots, each its own photo, names and all.
void BoardOf1000(benchmark::State& state)
{
    RunStage(
        state, StageBoard, [](CVantorDlg&, int) {}, true, 100);
}

// The strips of a press of several at full speed, as many as fit the screen (ten at 3840 x 2160),
// over 10000 participants: each strip's photos are shrunk to its narrower cells as they come.
void StripsAtCapacity(benchmark::State& state)
{
    RunStage(
        state, StageFullSpeed,
        [](CVantorDlg& dlg, int tick) {
            const CSize client { dlg.m_memDC.Width(), dlg.m_memDC.Height() };
            if (tick == 0)
                dlg.draw.SetOutReels(client, ReelsThatFit(client));
            for (Reel& reel : dlg.draw.reels)
                reel.speed = 103.98;
        },
        true);
}

void Accelerate(benchmark::State& state)
{
    RunStage(state, StageAccelerate,
        [](CVantorDlg& dlg, int tick) { dlg.draw.stripSpeed = 0.5 * std::pow(1.1, tick % 55); });
}

void Decelerate(benchmark::State& state)
{
    RunStage(state, StageDecelerate, [](CVantorDlg& dlg, int tick) {
        dlg.draw.stripSpeed = 103.98 / std::pow(1.03, tick % 150);
        dlg.draw.stopTicks = 0;
    });
}

void Reveal(benchmark::State& state)
{
    RunStage(state, StageReveal, [](CVantorDlg& dlg, int tick) {
        if (tick % 250 == 0) {
            const CRect rc = dlg.m_memDC.Width() > 2000 ? CRect { 1059, 100, 2781, 2060 }
                                                        : CRect { 374, 100, 1547, 980 };
            dlg.draw.zoomImage
                = std::make_unique<CImage>(SolidImage(rc.Width(), rc.Height(), RGB(0, 120, 0)));
            dlg.draw.zoomImage->PrepareHalvings(); // as the stop's decode does
            dlg.draw.revealRect = rc;
            dlg.draw.animRect = { 290, 400, 670, 685 };
            dlg.draw.revealTicks = 0;
            dlg.draw.selectedPhoto = 3;
            SeedRandom(5);
            dlg.draw.LaunchFireworks({ dlg.m_memDC.Width(), dlg.m_memDC.Height() });
        }
    });
}

// The tick on which the strip stops: it takes the winner's 12-megapixel photo, decoded while the
// strip stood still for 18 ticks.
void StopTick(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CVantorDlg& dlg = *scene.dlg;
    CImage photo;
    photo.Create(4000, 3000, 24);
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 4000; ++x) {
            uint8_t* p = photo.GetPixelAddress(x, y);
            p[0] = static_cast<uint8_t>(x ^ y);
            p[1] = static_cast<uint8_t>((x * 7 + y * 3) >> 4);
            p[2] = static_cast<uint8_t>(NextRandom());
        }
    photo.MarkDirty();
    SaveJpeg(photo, scene.photo, 90);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        dlg.draw.stage = StageDecelerate;
        std::fill_n(dlg.draw.photoStatus.begin(), dlg.draw.thumbCount, PhotoInPool);
        dlg.draw.stripTotal = dlg.draw.ComputeStripTotal();
        dlg.draw.stripSpeed = 0.9;
        dlg.draw.stopTicks = 17;
        // Slowing since the stop press, which foresaw the winner standing under the marker now.
        dlg.draw.oneStrip.slowing = true;
        dlg.draw.oneStrip.stopped = false;
        dlg.draw.oneStrip.winner = dlg.draw.WalkReel(dlg.draw.oneStrip).marked;
        dlg.OnTimer(TimerFrame); // the decode starts
        std::this_thread::sleep_for(std::chrono::milliseconds(18 * FrameIntervalMs));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        dlg.OnTimer(TimerFrame);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (dlg.draw.stage != StageReveal)
            state.SkipWithError("the strip did not stop");
    }
    Report(state, ms);
}

void Screens(benchmark::internal::Benchmark* b)
{
    b->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond)->Iterations(300);
}

} // namespace

BENCHMARK(Load)->Apply(Screens);
BENCHMARK(Board)->Apply(Screens);
BENCHMARK(BoardWithSound)->Apply(Screens);
BENCHMARK(Ready)->Apply(Screens);
BENCHMARK(Accelerate)->Apply(Screens);
BENCHMARK(FullSpeed)->Apply(Screens);
BENCHMARK(FullSpeedWithSound)->Apply(Screens);
BENCHMARK(Decelerate)->Apply(Screens);
BENCHMARK(FullSpeedAtCapacity)->Apply(Screens);
BENCHMARK(StripsAtCapacity)->Apply(Screens);
BENCHMARK(BoardOf1000)->Apply(Screens);
BENCHMARK(Reveal)->Apply(Screens);
BENCHMARK(StopTick)
    ->Args({ 1920, 1080 })
    ->Args({ 3840, 2160 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK_MAIN();

namespace {
// A caption at a new height every tick, as the congratulation grows with the winner's photo.
void GrowingCaption(benchmark::State& state)
{
    Scene scene(1920, 1080);
    int tick = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.dlg->m_painter.DrawCaption(
            scene.dlg->m_memDC, 960, 800, "恭喜 参与者3 中“特等奖”", 0, 1536, 60 + tick++ % 120);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
} // namespace
BENCHMARK(GrowingCaption)->Unit(benchmark::kMillisecond)->Iterations(240);
