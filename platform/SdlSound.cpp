// SDL's mixer: the device opened and the files decoded on a thread of their own, then levels and
// starts from the window's tick, each a short lock of the audio thread.
#include "platform/SdlSound.h"

#include "assets/Sounds.h"
#include "os/Messages.h"
#include "os/Process.h"
#include "platform/BuiltInSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int RollChannel = 0, FanfareChannel = 1;

// Opens the mixer in one fixed format (48 kHz, 16-bit, stereo); SDL converts for the device.
bool OpenMixer(CString& failure)
{
    QuietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        failure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(2);
    return true;
}

void CloseMixer()
{
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerVolume(double gain)
{
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// A roll or a fanfare decoded whole: from its file, or from the program's own copy.
Mix_Chunk* LoadChunk(const CString& path, SoundRole role)
{
    if (!IsBuiltInSound(path))
        return Mix_LoadWAV(path.c_str());
    const std::span<const unsigned char> bytes = BuiltInSound(role);
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

void SaySkipped(const CString& path, const char* why)
{
    std::fprintf(stderr, "vantor: %s\n",
        Tr("{0} does not play ({1}): the draw goes on without it", { path, why }).c_str());
}

} // namespace

CSdlSound::~CSdlSound()
{
    if (m_loader.joinable())
        m_loader.join();
    if (!m_open)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_FreeChunk(m_roll);
    Mix_FreeChunk(m_fanfare);
    Mix_FreeMusic(m_music);
    CloseMixer();
}

void CSdlSound::Load(const std::array<CString, SoundRoles>& paths)
{
    if (m_loader.joinable())
        return;
    m_loader = std::thread([this, paths] { LoadAll(paths); });
}

void CSdlSound::WaitUntilLoaded()
{
    if (m_loader.joinable())
        m_loader.join();
}

void CSdlSound::LoadAll(std::array<CString, SoundRoles> paths)
{
    if (std::all_of(paths.begin(), paths.end(), [](const CString& path) { return path.empty(); }))
        return;
    CString failure;
    if (!OpenMixer(failure)) {
        std::fprintf(stderr, "vantor: %s\n", Tr("no sound ({0}): the draw runs silent", { failure }).c_str());
        return;
    }
    m_open = true;
    for (const SoundRole role : { SoundRoll, SoundFanfare }) {
        const CString& path = paths[role];
        if (path.empty())
            continue;
        Mix_Chunk* chunk = LoadChunk(path, role);
        if (!chunk)
            SaySkipped(path, Mix_GetError());
        (role == SoundRoll ? m_roll : m_fanfare) = chunk;
    }
    if (!paths[SoundMusic].empty() && !(m_music = Mix_LoadMUS(paths[SoundMusic].c_str())))
        SaySkipped(paths[SoundMusic], Mix_GetError());
    m_ready.store(true, std::memory_order_release);
}

void CSdlSound::Restart(SoundRole role)
{
    if (!Ready() || role != SoundFanfare || !m_fanfare)
        return;
    Mix_Volume(FanfareChannel, m_volumes[SoundFanfare]);
    Mix_PlayChannel(FanfareChannel, m_fanfare, 0);
}

void CSdlSound::Apply(const SoundLevels& gains)
{
    if (!Ready())
        return;
    for (const SoundRole role : { SoundRoll, SoundFanfare, SoundMusic })
        SetVolume(role, MixerVolume(gains[role]));
}

void CSdlSound::SetVolume(SoundRole role, int volume)
{
    int& was = m_volumes[role];
    if (volume == was)
        return;
    switch (role) {
    case SoundRoll:
        if (!m_roll)
            break;
        Mix_Volume(RollChannel, volume);
        if (volume == 0)
            Mix_HaltChannel(RollChannel);
        else if (was == 0)
            Mix_PlayChannel(RollChannel, m_roll, -1);
        break;
    case SoundFanfare:
        Mix_Volume(FanfareChannel, volume);
        if (volume == 0)
            Mix_HaltChannel(FanfareChannel);
        break;
    case SoundMusic:
        if (!m_music)
            break;
        Mix_VolumeMusic(volume);
        if (volume == 0)
            Mix_PauseMusic();
        else if (!m_musicStarted) {
            m_musicStarted = true;
            Mix_PlayMusic(m_music, -1);
        } else if (was == 0)
            Mix_ResumeMusic();
        break;
    default:
        break;
    }
    was = volume;
}

CSoundCheck::CSoundCheck()
{
    // Decoding needs an open mixer, not a device anyone hears: SDL's silent one, whatever
    // SDL_AUDIODRIVER says.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer(m_failure) && m_failure.empty())
        m_failure = "no mixer";
}

CSoundCheck::~CSoundCheck()
{
    if (m_failure.empty())
        CloseMixer();
}

CString CSoundCheck::operator()(const CString& path, SoundRole role) const
{
    if (!m_failure.empty())
        return m_failure;
    if (role == SoundMusic) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music)
            return Mix_GetError();
        Mix_FreeMusic(music);
        return {};
    }
    Mix_Chunk* chunk = LoadChunk(path, role);
    if (!chunk)
        return Mix_GetError();
    Mix_FreeChunk(chunk);
    return {};
}
