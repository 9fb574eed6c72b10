// Thumbnail loading speed on a folder of photos: the fast path with one worker and with one per
// core, against the plain path (full-size decode, then area scaling), and the memory held.
//   build/vantor_load_bench <folder> [stripWidth]        measure
//   build/vantor_load_bench --make <folder> <count>      write <count> 12-megapixel test photos
#include "app/VantorDlg.h"
#include "assets/PhotoCatalogue.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"
#include "platform/ExeDir.h"
#include "tests/support/FakeHost.h"
#include "tools/ImageFiles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

long PeakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Photo-like content: smooth light with fine grain, so that decoding costs what a camera's does.
int MakePhotos(const std::string& dir, int count)
{
    std::filesystem::create_directories(dir);
    constexpr int unique = 8;
    for (int i = 0; i < std::min(count, unique); ++i) {
        CImage photo;
        photo.Create(4000, 3000, 24);
        SeedRandom(static_cast<unsigned>(i + 1));
        for (int y = 0; y < 3000; ++y) {
            uint8_t* p = photo.GetPixelAddress(0, y);
            for (int x = 0; x < 4000; ++x, p += 4) {
                const int grain = NextRandom() % 24;
                p[0] = static_cast<uint8_t>((x / 20 + i * 30 + grain) & 0xFF);
                p[1] = static_cast<uint8_t>((y / 14 + grain) & 0xFF);
                p[2] = static_cast<uint8_t>(((x + y) / 30 + grain) & 0xFF);
            }
        }
        photo.MarkDirty();
        SaveJpeg(photo, dir + "/p" + std::to_string(i) + ".jpg", 92);
    }
    // The rest are links to those: decoding, not the disk, is what is measured.
    for (int i = unique; i < count; ++i) {
        const std::string name = dir + "/p" + std::to_string(i) + ".jpg";
        std::filesystem::remove(name);
        std::filesystem::create_hard_link(dir + "/p" + std::to_string(i % unique) + ".jpg", name);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--make")
        return MakePhotos(argv[2], std::atoi(argv[3]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantor_load_bench <folder> [stripWidth] | --make <folder> <count>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const int width = argc > 2 ? std::atoi(argv[2]) : 380;
    const std::vector<FoundPhoto> photos = ListPhotos(dir, MaxPhotos);
    if (photos.empty()) {
        std::fprintf(stderr, "no photos in %s\n", dir.c_str());
        return 1;
    }
    const auto fit = [width](int w, int h) {
        return CSize { width, static_cast<int>(static_cast<long long>(width) * h / w) };
    };
    const size_t n = photos.size();
    std::printf("%zu photos, thumbnails %d wide, %u cores\n", n, width, std::thread::hardware_concurrency());

    // One worker, on a thread of its own as the loader's workers are (the main thread's allocator
    // hands memory back after every photo, and the page faults of taking it again cost more than
    // a small decode): the fast path, then the plain path on a smaller sample (it is slow).
    double fastOne = 0, plain = 0;
    std::thread([&] {
        const size_t fastCount = std::min<size_t>(n, 200);
        auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < fastCount; ++i)
            LoadPhoto(photos[i].path, fit, DecodePath::Fast);
        fastOne = static_cast<double>(fastCount) / Seconds(start);
        const size_t plainCount = std::min<size_t>(n, 40);
        start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < plainCount; ++i)
            LoadPhoto(photos[i].path, fit, DecodePath::Plain);
        plain = static_cast<double>(plainCount) / Seconds(start);
    }).join();

    // The program's own loader, one worker per core, on the whole folder.
    const long before = ResidentMiB();
    CFakeHost host(4 * (width + 100), 1080);
    auto dlg = std::make_unique<CVantorDlg>(host);
    dlg->stripWidth = width;
    for (const FoundPhoto& photo : photos)
        dlg->AddFoundPhoto(photo.path, photo.name);
    const auto start = std::chrono::steady_clock::now();
    dlg->LoadThumbnails();
    const double fastCores = static_cast<double>(n) / Seconds(start);
    const long held = ResidentMiB() - before;

    std::printf("plain path, 1 worker:      %8.1f photos/s\n", plain);
    std::printf("fast path, 1 worker:       %8.1f photos/s  (%.1f x plain)\n", fastOne, fastOne / plain);
    std::printf("fast path, 1 per core:     %8.1f photos/s  (%.1f x plain)\n", fastCores, fastCores / plain);
    std::printf("thumbnails held: %d, %ld MiB resident for them; peak resident %ld MiB\n", dlg->thumbCount,
        held, PeakMiB());
    return 0;
}
