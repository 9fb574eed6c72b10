// The real window's frame period on the display it is given: starts Vantor on an event folder,
// measures the idle board's CPU use and the 56 ticks of acceleration (of as many strips as the
// event's first press runs), and prints both.
//   DISPLAY=:1 build/vantor_frame_period build/demo [--sound]
// With --sound the draw plays its sounds (the event's, else none) on SDL's sound device.
// (tools/frame-period.sh runs it under Xvfb at 1920 x 1080 and 3840 x 2160 side by side.)
#include "app/VantorDlg.h"
#include "os/ExeDir.h"
#include "platform/SdlHost.h"
#include "platform/SdlSound.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Press(SDL_Keycode key)
{
    SDL_Event e {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

bool WaitFor(const CVantorDlg& dlg, int stage, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (dlg.draw.stage.load() != stage)
        if (Clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool withSound = argc == 3 && CString(argv[2]) == "--sound";
    if (argc != 2 && !withSound) {
        std::fprintf(stderr, "usage: vantor_frame_period EVENT_DIR [--sound]\n");
        return 2;
    }
    SetExeDirForTesting(CString(argv[1]) + "/");
    CSdlHost host;
    if (!host.IsReady()) {
        std::fprintf(stderr, "vantor_frame_period: no display: %s\n", SDL_GetError());
        return 1;
    }
    CSdlSound sound;
    auto dlg = std::make_unique<CVantorDlg>(host);
    if (withSound)
        dlg->SetSoundHost(sound);
    double idleCores = 0, accelerationMs = 0;
    bool measured = false;
    // The window runs on this thread; the operator's hand and the stopwatch on another.
    std::thread hand([&] {
        if (!WaitFor(*dlg, StageBoard, 120))
            return Press(SDLK_ESCAPE);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double cpu0 = CpuSeconds();
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        idleCores = (CpuSeconds() - cpu0) / std::chrono::duration<double>(Clock::now() - wall0).count();
        Press(SDLK_SPACE);
        if (WaitFor(*dlg, StageReady, 5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Press(SDLK_SPACE);
            if (WaitFor(*dlg, StageAccelerate, 5)) {
                const auto start = Clock::now();
                if (WaitFor(*dlg, StageFullSpeed, 30)) {
                    accelerationMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    measured = true;
                }
            }
        }
        Press(SDLK_ESCAPE);
    });
    host.DoModal(*dlg);
    hand.join();
    if (!measured) {
        std::fprintf(stderr, "vantor_frame_period: the draw did not reach full speed\n");
        return 1;
    }
    const CRect client = host.GetClientRect();
    const size_t strips = std::max<size_t>(1, dlg->draw.reels.size());
    std::printf(
        "%d x %d, %zu %s%s: 56 acceleration ticks in %.0f ms (%.1f ms a tick, %.2f of 33 ms); idle board "
        "%.2f of a core\n",
        client.Width(), client.Height(), strips, strips == 1 ? "strip" : "strips",
        withSound ? (sound.Ready() ? ", sound playing" : ", sound failed") : "", accelerationMs,
        accelerationMs / 56, accelerationMs / 56 / FrameIntervalMs, idleCores);
    return 0;
}
