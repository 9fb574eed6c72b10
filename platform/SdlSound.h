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
    // Whether the device is open and the files decoded (those that decode); for the tools.
    bool Ready() const { return m_ready.load(std::memory_order_acquire); }
    void WaitUntilLoaded();

private:
    void LoadAll(std::array<CString, SoundRoles> paths);
    void SetVolume(SoundRole role, int volume);

    std::thread m_loader;
    std::atomic<bool> m_ready { false };
    bool m_open = false; // [loader, then the UI thread once ready]
    Mix_Chunk* m_roll = nullptr;
    Mix_Chunk* m_fanfare = nullptr;
    Mix_Music* m_music = nullptr;
    // What the mixer was last told, on the UI thread: each sound's volume (0 stopped) and whether
    // the music has started (it pauses rather than stops, and goes on from there).
    std::array<int, SoundRoles> m_volumes {};
    bool m_musicStarted = false;
};

// Decodes sound files as the draw would, without playing them: for --check.
class CSoundCheck {
public:
    CSoundCheck();
    ~CSoundCheck();
    CSoundCheck(const CSoundCheck&) = delete;
    CSoundCheck& operator=(const CSoundCheck&) = delete;
    // Empty when the file plays, else why it does not.
    CString operator()(const CString& path, SoundRole role) const;

private:
    CString m_failure; // the mixer could not be opened
};
