// Thumbnail loading on a folder of photos: the CPU time of one photo by the program's fast path
// (decode at TurboJPEG's best scale, area scaling, compression) beside two references on the same
// files, a bare TurboJPEG decode at the best scale with the same area filter and vipsthumbnail (when
// installed); the loader's rate with one worker per core; a warm restart from the thumbnail cache;
// and the peak resident memory of the whole load and a full draw.
//   build/vantor_load_bench <folder> [screen width] [screen height]   measure
//   build/vantor_load_bench --make <folder> <count>                    write phone-like test photos
//   build/vantor_load_bench --make-detailed <folder> <count>           the same of fine detail
//   build/vantor_load_bench --cards <count> [screen width] [screen height]
//       an organiser's list of <count> people without photos: the load to the board, the bytes their
//       name cards hold, a full-speed tick's time through everyone, and the peak resident memory
#include "app/VantorDlg.h"
#include "assets/PhotoCatalogue.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"
#include "os/ExeDir.h"
#include "tests/support/Fixtures.h"
#include "tools/ImageFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ThreadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ChildrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Phone-like photos: 4000 x 3000 with smooth light, shapes and sensor grain, about 3 MB at quality
// 92; every fourth one stored on its side with EXIF orientation 6, as phones write portraits. Each
// file is its own bytes (a comment segment numbers it), so that the page cache is not flattered.
int MakePhotos(const std::string& dir, int count)
{
    std::filesystem::create_directories(dir);
    constexpr int looks = 12;
    std::vector<std::vector<uint8_t>> bases;
    for (int i = 0; i < looks; ++i) {
        CImage photo = PhotoLikeImage(4000, 3000, unsigned(i + 1));
        SeedRandom(static_cast<unsigned>(i + 1));
        for (int y = 0; y < 3000; ++y) { // grain a sensor adds, which JPEG cannot squeeze away
            uint8_t* p = photo.GetPixelAddress(0, y);
            for (int x = 0; x < 4000 * 4; ++x)
                p[x] = static_cast<uint8_t>(std::clamp(p[x] + NextRandom() % 17 - 8, 0, 255));
        }
        photo.MarkDirty();
        bases.push_back(EncodeJpeg(photo, 92, i % 4 == 3 ? 6 : 1));
    }
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t>& base = bases[size_t(i) % looks];
        const std::string note = "vantor test photo " + std::to_string(i);
        const uint16_t length = static_cast<uint16_t>(note.size() + 2);
        std::string file = { '\xFF', '\xD8', '\xFF', '\xFE', char(length >> 8), char(length & 0xFF) };
        file += note;
        file.append(reinterpret_cast<const char*>(base.data()) + 2, base.size() - 2);
        char name[32];
        std::snprintf(name, sizeof name, "/p%05d.jpg", i);
        if (!(std::ofstream(dir + name, std::ios::binary) << file))
            return 1;
        bytes += file.size();
    }
    std::printf("%d photos, %.1f MB each on average\n", count, double(bytes) / count / 1e6);
    return 0;
}

// Photos of fine detail at every scale, as group photos, foliage and noisy low-light shots have:
// twelve of ImageMagick's plasma fractals, each hard-linked under many names to make `count`.
int MakeDetailedPhotos(const std::string& dir, int count)
{
    std::filesystem::create_directories(dir);
    constexpr int looks = 12;
    for (int i = 0; i < std::min(count, looks); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/p%05d.jpg", i);
        const std::string command = "convert -seed " + std::to_string(i + 1)
            + " -size 4000x3000 plasma:fractal -quality 92 '" + dir + name + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "ImageMagick's convert did not make %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    for (int i = looks; i < count; ++i) {
        char base[32], name[32];
        std::snprintf(base, sizeof base, "/p%05d.jpg", i % looks);
        std::snprintf(name, sizeof name, "/p%05d.jpg", i);
        std::filesystem::create_hard_link(dir + base, dir + name);
    }
    std::printf("%d photos of %d looks\n", count, std::min(count, looks));
    return 0;
}

// The bare reference: TurboJPEG's smallest scale that still covers the thumbnail, then the same area
// filter; no orientation, no checks.
CImage BareDecode(const CString& path, CSize cell)
{
    thread_local std::unique_ptr<void, Deleter<tjDestroy>> tj(tjInitDecompress());
    std::vector<uint8_t> bytes;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (!ReadFileBytes(path, bytes)
        || tjDecompressHeader3(tj.get(), bytes.data(), bytes.size(), &w, &h, &subsampling, &colourspace) != 0)
        return {};
    const CSize fit = FitIntoCell(w, h, cell.cx, cell.cy);
    int sw = w, sh = h;
    for (int denominator : { 8, 4, 2 })
        if ((w + denominator - 1) / denominator >= fit.cx && (h + denominator - 1) / denominator >= fit.cy) {
            sw = (w + denominator - 1) / denominator;
            sh = (h + denominator - 1) / denominator;
            break;
        }
    CImage decoded;
    if (!decoded.Create(sw, sh, 24)
        || tjDecompress2(tj.get(), bytes.data(), bytes.size(), decoded.GetPixelAddress(0, 0), sw,
               decoded.GetPitch(), sh, TJPF_BGRX, 0)
            != 0)
        return {};
    decoded.MarkDirty();
    return ScaleImage(decoded, fit.cx, fit.cy);
}

// vipsthumbnail's CPU time for these files, or a negative number when it is not installed.
double VipsSecondsPerPhoto(const std::vector<FoundPhoto>& photos, CSize cell)
{
    if (std::system("command -v vipsthumbnail > /dev/null 2>&1") != 0)
        return -1;
    const std::filesystem::path out
        = std::filesystem::temp_directory_path() / ("vantor-vips-" + std::to_string(getpid()));
    std::filesystem::create_directories(out);
    std::string command = "vipsthumbnail -s " + std::to_string(cell.cx) + "x" + std::to_string(cell.cy)
        + " -o '" + out.string() + "/%s.jpg'";
    for (const FoundPhoto& photo : photos)
        command += " '" + photo.path + "'";
    const double before = ChildrenCpuSeconds();
    const int status = std::system(command.c_str());
    const double spent = ChildrenCpuSeconds() - before;
    std::filesystem::remove_all(out);
    return status == 0 ? spent / double(photos.size()) : -1;
}

// A board of 1000 won slots shown for 50 ticks.
void ShowAFullBoard(CVantorDlg& dlg)
{
    dlg.draw.prizeCount = 0;
    for (int i = 0; i < 10; ++i) {
        dlg.draw.AddPrize("第" + std::to_string(i + 1) + "等奖", 100);
        for (int j = 0; j < 100 && i * 100 + j < dlg.draw.thumbCount; ++j)
            dlg.draw.prizeWinners[i][j] = i * 100 + j;
    }
    dlg.LayoutBoard();
    dlg.draw.stage = StageBoard;
    for (int tick = 0; tick < 50; ++tick)
        dlg.OnTimer(TimerFrame);
}

// A whole evening on the loaded state: a board of 1000 won slots shown, then the strip at full
// speed through every photo.
void DrawAnEvening(CVantorDlg& dlg)
{
    ShowAFullBoard(dlg);
    dlg.draw.stage = StageFullSpeed;
    dlg.draw.stripSpeed = 103.98;
    const int ticks = std::min(20000, dlg.draw.stripTotal / 100 + 10);
    for (int tick = 0; tick < ticks; ++tick) {
        dlg.draw.stage = StageFullSpeed;
        dlg.OnTimer(TimerFrame);
    }
}

// Everyone on a list of `count` without a photo, as name cards: from the list read to the first
// frame of the board.
int NameCards(int count, CSize screen)
{
    CTempDir event;
    event.MakeDir("imgs");
    std::string list = "工号,姓名,部门\n";
    for (int k = 0; k < count; ++k)
        list += std::to_string(100000 + k) + ",参与者" + std::to_string(k) + ",销售部\n";
    event.Write("名单.csv", list);
    RunOptions options;
    options.eventDir = event.Path();
    options.skinsDir = GetExeDir() + "demo/skins/";
    CFakeHost host(screen.cx, screen.cy);
    CVantorDlg dlg(host, options);
    if (!dlg.OnInitDialog() || dlg.m_memDC.Width() == 0)
        std::fprintf(stderr, "the window did not start: is the build's demo/skins/ there?\n");
    auto start = std::chrono::steady_clock::now();
    dlg.OnTimer(TimerStartup); // the list read and cast
    if (dlg.draw.stage == StageLoad)
        dlg.Loader().LoadThumbnails();
    dlg.OnTimer(TimerFrame); // the board's first frame
    const double load = Seconds(start);
    size_t held = 0;
    for (int k = 0; k < dlg.draw.thumbCount; ++k)
        held += dlg.draw.thumbs[k]->ByteSize();
    const long peakAfterLoad = PeakMiB();
    // A board of a thousand winners, then the strip at full speed through everyone: one strip, then
    // as many as fit. Every tick draws the cards coming into view.
    ShowAFullBoard(dlg);
    const auto fullSpeed = [&dlg] {
        std::vector<double> ms;
        for (int tick = 0; tick < 600; ++tick) {
            dlg.draw.stage = StageFullSpeed;
            for (Reel& strip : dlg.draw.Strips())
                strip.speed = 103.98;
            const auto at = std::chrono::steady_clock::now();
            dlg.OnTimer(TimerFrame);
            ms.push_back(Seconds(at) * 1e3);
        }
        std::sort(ms.begin(), ms.end());
        return std::pair(ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
    };
    const auto [one50, one99] = fullSpeed();
    const CSize client { dlg.m_memDC.Width(), dlg.m_memDC.Height() };
    dlg.draw.SetOutReels(client, ReelsThatFit(client));
    const auto [all50, all99] = fullSpeed();
    std::printf("%d name cards, a %d x %d screen: %.2f s from the list to the board, %.1f MB held by their "
                "thumbnails; at full speed, ms a tick at the median and the 99th percentile: one strip "
                "%.2f / %.2f, %zu strips %.2f / %.2f; peak resident %ld MiB after the load, %ld MiB "
                "after the draw\n",
        dlg.draw.thumbCount, screen.cx, screen.cy, load, double(held) / 1e6, one50, one99,
        dlg.draw.reels.size(), all50, all99, peakAfterLoad, PeakMiB());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--make")
        return MakePhotos(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "--make-detailed")
        return MakeDetailedPhotos(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::string(argv[1]) == "--cards")
        return NameCards(std::atoi(argv[2]),
            { argc > 4 ? std::atoi(argv[3]) : 1920, argc > 4 ? std::atoi(argv[4]) : 1080 });
    if (argc < 2) {
        std::fprintf(stderr,
            "usage: vantor_load_bench <folder> [width height] | --make <folder> <count> | --make-detailed "
            "<folder> <count> | --cards <count> [width height]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const CSize screen { argc > 3 ? std::atoi(argv[2]) : 1920, argc > 3 ? std::atoi(argv[3]) : 1080 };
    const std::vector<FoundPhoto> photos = ListPhotos(dir, MaxPhotos);
    if (photos.empty()) {
        std::fprintf(stderr, "no photos in %s\n", dir.c_str());
        return 1;
    }
    const int width = StripWidthFor(screen);
    const CSize cell { width, width * 3 / 4 };
    const auto fit = [cell](int w, int h) { return FitIntoCell(w, h, cell.cx, cell.cy); };
    const size_t n = photos.size();
    std::printf("%zu photos, a %d x %d screen: thumbnails in cells of %d x %d, %u cores\n", n, screen.cx,
        screen.cy, cell.cx, cell.cy, std::thread::hardware_concurrency());

    // One photo's CPU time on one thread, each path on the same sample of files, in turns.
    const size_t sample = std::min<size_t>(n, 80);
    const std::vector<FoundPhoto> sampled(photos.begin(), photos.begin() + static_cast<long>(sample));
    double fast = 0, bare = 0;
    std::thread([&] {
        const CThreadHandles handles;
        for (int round = 0; round < 3; ++round) {
            double start = ThreadCpuSeconds();
            for (const FoundPhoto& photo : sampled)
                CThumbnail::Compress(LoadPhoto(photo.path, fit, DecodePath::Fast));
            fast += ThreadCpuSeconds() - start;
            start = ThreadCpuSeconds();
            for (const FoundPhoto& photo : sampled)
                BareDecode(photo.path, cell);
            bare += ThreadCpuSeconds() - start;
        }
    }).join();
    fast /= 3.0 * double(sample);
    bare /= 3.0 * double(sample);
    const double vips = VipsSecondsPerPhoto(sampled, cell);

    // The program's own loader, one worker per core, on the whole folder, writing the cache; then a
    // second start taking every thumbnail from it.
    const std::filesystem::path cache
        = std::filesystem::temp_directory_path() / ("vantor-cache-" + std::to_string(getpid()));
    RunOptions options;
    options.cacheDir = cache.string() + "/";
    options.skinsDir = GetExeDir() + "demo/skins/"; // the default skins, as the build draws them
    auto load = [&](double& seconds, const std::vector<FoundPhoto>& these) {
        auto host = std::make_unique<CFakeHost>(screen.cx, screen.cy);
        auto dlg = std::make_unique<CVantorDlg>(*host, options);
        if (!dlg->OnInitDialog() || dlg->m_memDC.Width() == 0)
            std::fprintf(stderr, "the window did not start: is the build's demo/skins/ there?\n");
        dlg->draw.photoPattern = dir + "*.jpg";
        for (const FoundPhoto& photo : these)
            dlg->draw.AddFoundPhoto(photo.path, photo.name);
        const auto start = std::chrono::steady_clock::now();
        dlg->Loader().LoadThumbnails();
        seconds = Seconds(start);
        return std::make_pair(std::move(host), std::move(dlg));
    };
    // Both cores on photos the page cache already holds, as the single thread had them: the
    // loader's own scaling, apart from the disk.
    const std::vector<FoundPhoto> cachedFew(
        photos.begin(), photos.begin() + static_cast<long>(std::min<size_t>(n, 400)));
    for (const FoundPhoto& photo : cachedFew) {
        std::vector<uint8_t> bytes;
        ReadFileBytes(photo.path, bytes);
    }
    double few = 0;
    options.cacheDir.clear();
    load(few, cachedFew);
    options.cacheDir = cache.string() + "/";
    const double fewPerPhoto = few / double(cachedFew.size());

    double cold = 0, warm = 0;
    size_t compressed = 0;
    {
        auto loaded = load(cold, photos);
        for (int k = 0; k < loaded.second->draw.thumbCount; ++k)
            compressed += loaded.second->draw.thumbs[k]->ByteSize();
    }
    const long peakAfterLoad = PeakMiB();
    auto [host, dlg] = load(warm, photos);
    DrawAnEvening(*dlg);
    std::filesystem::remove_all(cache);

    const double coldPerPhoto = cold / double(n);
    std::printf(
        "one photo, one thread, CPU ms:  fast path %.1f (decode, scale, compress)   bare TurboJPEG %.1f",
        fast * 1e3, bare * 1e3);
    if (vips > 0)
        std::printf("   vipsthumbnail %.1f\n", vips * 1e3);
    else
        std::printf("   vipsthumbnail not installed\n");
    std::printf("  fast path / bare TurboJPEG: %.2f x the time", fast / bare);
    if (vips > 0)
        std::printf("; fast path rate / vipsthumbnail rate: %.2f x", vips / fast);
    std::printf("\nloader, one worker per core, %zu photos in the page cache: %.1f photos/s, %.2f x one "
                "thread's rate\n",
        cachedFew.size(), 1.0 / fewPerPhoto, fast / fewPerPhoto);
    std::printf(
        "loader, one worker per core, all %zu photos from the disk: %.1f photos/s\n", n, 1.0 / coldPerPhoto);
    std::printf("thumbnails held: %d, %.1f MB compressed (%.1f KB each)\n", dlg->draw.thumbCount,
        double(compressed) / 1e6, double(compressed) / 1e3 / dlg->draw.thumbCount);
    std::printf("warm restart from the cache: %.2f s to the board (cold: %.1f s)\n", warm, cold);
    std::printf(
        "peak resident: %ld MiB after the cold load; %ld MiB with the warm restart and a draw of a 1000-slot "
        "board and the strip through every photo; pictures cached for drawing now %.1f MB\n",
        peakAfterLoad, PeakMiB(), double(dlg->m_painter.CachedBytes()) / 1e6);
    return 0;
}
