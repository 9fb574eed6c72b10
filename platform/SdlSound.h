// The desktop's sound: SDL's mixer, which mixes on SDL's audio thread; the window's tick only
// sets levels and starts sounds, and never waits for a file or the device.
#pragma once

#include "app/SoundHost.h"

#include <atomic>
#include <thread>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class CSdlSound : public CSoundHost {
public:
    CSdlSound() = default;
    ~CSdlSound() override;
    CSdlSound(const CSdlSound&) = delete;
    CSdlSound& operator=(const CSdlSound&) = delete;

    void Load(const std::array<CString, SoundRoles>& paths) override;
    void Restart(SoundRole role) override;
    void Apply(const SoundLevels& gains) override;
    // Whether the device opened and every file was tried; for the tools.
    bool Ready() const;
    void WaitUntilLoaded();

private:
    void LoadAll(std::array<CString, SoundRoles> paths);
    void SetVolume(SoundRole role, int volume);
    bool Playable(SoundRole role) const { return m_playable[role].load(std::memory_order_acquire); }

    std::thread m_loader;
    // Set at the end: a decoder still at work gives up at its next read.
    std::atomic<bool> m_stop { false };
    // Each sound plays as soon as it is decoded, whatever the others do.
    std::array<std::atomic<bool>, SoundRoles> m_playable {};
    std::atomic<bool> m_done { false }; // the loader has tried every file
    bool m_open = false; // [loader; read once m_done is seen]
    // Each written by the loader before its sound is playable.
    Mix_Chunk* m_roll = nullptr;
    Mix_Chunk* m_fanfare = nullptr;
    Mix_Music* m_music = nullptr;
    // What the mixer was last told, on the UI thread: each sound's volume (0 stopped) and whether
    // the music has started (it pauses rather than stops, and goes on from there).
    std::array<int, SoundRoles> m_volumes {};
    bool m_musicStarted = false;
};

// Decodes sound files as the draw would, within the same bounds, without playing them: for --check.
class CSoundCheck {
public:
    CSoundCheck();
    ~CSoundCheck();
    CSoundCheck(const CSoundCheck&) = delete;
    CSoundCheck& operator=(const CSoundCheck&) = delete;
    SoundVerdict operator()(const CString& path, SoundRole role) const;

private:
    CString m_failure; // the mixer could not be opened
};
