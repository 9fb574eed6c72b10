// SDL's mixer: the device opened and the files decoded on a thread of their own, then levels and
// starts from the window's tick, each a short lock of the audio thread.
#include "platform/SdlSound.h"

#include "assets/Sounds.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"
#include "platform/BuiltInSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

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

// Decoding is held to what a draw can use: roll and fanfare are decoded whole into memory, so a
// longer one is refused before it is decoded; and no file may keep the decoder for longer than the
// deadline (a file can say it is short and decode for hours).
constexpr double MaxShortSoundSeconds = 5 * 60;
constexpr auto DecodeDeadline = std::chrono::seconds(20);
// What the decoding libraries may write on standard error for one file.
constexpr size_t LibraryLinesKept = 10;

// A file's bytes as the decoders read them: each read past the deadline, or once the program is
// ending, finds the end of the file, and the decoder gives up there.
struct BoundedBytes {
    std::span<const unsigned char> bytes;
    size_t at = 0;
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* stop = nullptr;
    bool cut = false; // a read found the end early

    static BoundedBytes& Of(SDL_RWops* rw) { return *static_cast<BoundedBytes*>(rw->hidden.unknown.data1); }
};

SDL_RWops* OpenBounded(BoundedBytes& source)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &source;
    rw->size
        = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(BoundedBytes::Of(self).bytes.size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        BoundedBytes& b = BoundedBytes::Of(self);
        const Sint64 base = whence == RW_SEEK_SET ? 0
            : whence == RW_SEEK_CUR               ? static_cast<Sint64>(b.at)
                                                  : static_cast<Sint64>(b.bytes.size());
        const Sint64 to = base + offset;
        if (to < 0)
            return SDL_SetError("seek before the start");
        b.at = std::min(static_cast<size_t>(to), b.bytes.size());
        return static_cast<Sint64>(b.at);
    };
    rw->read = [](SDL_RWops* self, void* into, size_t size, size_t count) -> size_t {
        BoundedBytes& b = BoundedBytes::Of(self);
        if (size == 0)
            return 0;
        if ((b.stop && b.stop->load(std::memory_order_relaxed))
            || std::chrono::steady_clock::now() > b.deadline) {
            b.cut = true;
            return 0;
        }
        const size_t whole = std::min(count, (b.bytes.size() - b.at) / size);
        std::memcpy(into, b.bytes.data() + b.at, whole * size);
        b.at += whole * size;
        return whole;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// What the draw plays on every system: the types the Windows mixer carries too. Anything else
// (a tracker module, MIDI) is refused whatever its name says.
bool PlayableType(Mix_MusicType type)
{
    return type == MUS_WAV || type == MUS_OGG || type == MUS_MP3 || type == MUS_FLAC;
}

CString RefusedType() { return Tr("not OGG, MP3, WAV or FLAC inside"); }

struct Decoded {
    Mix_Chunk* chunk = nullptr; // in the mixer's format
    CString failure; // when there is no chunk
    bool stopped = false; // the program ended first
};

// A roll or a fanfare decoded whole, from its file or from the program's own copy.
Decoded DecodeShort(const CString& path, SoundRole role, const std::atomic<bool>* stop)
{
    std::string file;
    std::span<const unsigned char> bytes;
    if (IsBuiltInSound(path))
        bytes = BuiltInSound(role);
    else {
        if (!ReadRegularFile(path, MaxShortSoundBytes + 1, file))
            return { nullptr, Tr("no longer a file that can be read"), false };
        if (file.size() > MaxShortSoundBytes)
            return { nullptr, Tr("more than {0} MB", { std::to_string(MaxShortSoundBytes >> 20) }) };
        bytes = { reinterpret_cast<const unsigned char*>(file.data()), file.size() };
    }
    BoundedBytes source { bytes, 0, std::chrono::steady_clock::now() + DecodeDeadline, stop };
    // The type and the length as the file gives them, before any of it is decoded.
    SDL_RWops* rw = OpenBounded(source);
    Mix_Music* probe = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!probe)
        return { nullptr, Mix_GetError() };
    const Mix_MusicType type = Mix_GetMusicType(probe);
    const double seconds = Mix_MusicDuration(probe);
    Mix_FreeMusic(probe);
    if (!PlayableType(type))
        return { nullptr, RefusedType() };
    if (seconds > MaxShortSoundSeconds)
        return { nullptr,
            Tr("{0} minutes long, more than {1}: a long piece plays as music.ogg",
                { std::to_string(std::lround(seconds / 60)),
                    std::to_string(std::lround(MaxShortSoundSeconds / 60)) }) };
    source.at = 0;
    rw = OpenBounded(source);
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (source.cut) {
        Mix_FreeChunk(chunk);
        if (stop && stop->load())
            return { nullptr, {}, true };
        return {
            nullptr,
            Tr("not decoded within {0} seconds",
                { std::to_string(std::chrono::duration_cast<std::chrono::seconds>(DecodeDeadline).count()) })
        };
    }
    if (!chunk)
        return { nullptr, Mix_GetError() };
    return { chunk, {}, false };
}

// Whether nothing in the samples could be heard: all within -60 dB of full scale.
bool Silent(const Mix_Chunk& chunk)
{
    const auto* samples = reinterpret_cast<const Sint16*>(chunk.abuf);
    const size_t count = chunk.alen / sizeof(Sint16);
    return std::all_of(samples, samples + count, [](Sint16 s) { return s > -33 && s < 33; });
}

// The music streams from its file as it plays, whatever its length.
Mix_Music* OpenMusic(const CString& path, CString& failure)
{
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        failure = Mix_GetError();
        return nullptr;
    }
    if (!PlayableType(Mix_GetMusicType(music))) {
        Mix_FreeMusic(music);
        failure = RefusedType();
        return nullptr;
    }
    return music;
}

void SaySkipped(const CString& path, const CString& why)
{
    Tell(Tr("{0} does not play ({1}): the draw goes on without it", { path, why }));
}

void SayLinesLeftOut(size_t left)
{
    if (left > 0)
        Tell(TrPlural("{0} more line from the sound decoders left out",
            "{0} more lines from the sound decoders left out", left, { std::to_string(left) }));
}

} // namespace

CSdlSound::~CSdlSound()
{
    m_stop.store(true);
    WaitUntilLoaded();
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

bool CSdlSound::Ready() const { return m_done.load(std::memory_order_acquire) && m_open; }

void CSdlSound::WaitUntilLoaded()
{
    if (m_loader.joinable())
        m_loader.join();
}

void CSdlSound::LoadAll(std::array<CString, SoundRoles> paths)
{
    const auto done = [this] { m_done.store(true, std::memory_order_release); };
    if (std::all_of(paths.begin(), paths.end(), [](const CString& path) { return path.empty(); }))
        return done();
    CString failure;
    if (!OpenMixer(failure)) {
        Tell(Tr("no sound ({0}): the draw runs silent", { failure }));
        return done();
    }
    m_open = true;
    const size_t left = CapLibraryLines(LibraryLinesKept, [&] {
        // The roll first: it is the first heard.
        for (const SoundRole role : { SoundRoll, SoundFanfare }) {
            const CString& path = paths[role];
            if (path.empty() || m_stop.load())
                continue;
            const Decoded decoded = DecodeShort(path, role, &m_stop);
            if (!decoded.chunk) {
                if (!decoded.stopped)
                    SaySkipped(path, decoded.failure);
                continue;
            }
            (role == SoundRoll ? m_roll : m_fanfare) = decoded.chunk;
            m_playable[role].store(true, std::memory_order_release);
        }
        if (const CString& path = paths[SoundMusic]; !path.empty() && !m_stop.load()) {
            if ((m_music = OpenMusic(path, failure)))
                m_playable[SoundMusic].store(true, std::memory_order_release);
            else
                SaySkipped(path, failure);
        }
    });
    SayLinesLeftOut(left);
    done();
}

void CSdlSound::Restart(SoundRole role)
{
    if (role != SoundFanfare || !Playable(SoundFanfare))
        return;
    Mix_Volume(FanfareChannel, m_volumes[SoundFanfare]);
    Mix_PlayChannel(FanfareChannel, m_fanfare, 0);
}

void CSdlSound::Apply(const SoundLevels& gains)
{
    // A sound still being decoded starts at the first tick after it is ready.
    for (const SoundRole role : { SoundRoll, SoundFanfare, SoundMusic })
        if (Playable(role))
            SetVolume(role, MixerVolume(gains[role]));
}

void CSdlSound::SetVolume(SoundRole role, int volume)
{
    int& was = m_volumes[role];
    if (volume == was)
        return;
    switch (role) {
    case SoundRoll:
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

SoundVerdict CSoundCheck::operator()(const CString& path, SoundRole role) const
{
    if (!m_failure.empty())
        return { m_failure };
    SoundVerdict verdict;
    const size_t left = CapLibraryLines(LibraryLinesKept, [&] {
        if (role == SoundMusic) {
            Mix_Music* music = OpenMusic(path, verdict.failure);
            if (!music)
                return;
            // Music of a short roll's length is heard through: one much longer is only opened.
            const double seconds = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
            if (seconds > MaxShortSoundSeconds || !IsFile(path)
                || InspectPath(path).size > MaxShortSoundBytes)
                return;
        }
        const Decoded decoded = DecodeShort(path, role, nullptr);
        if (role != SoundMusic)
            verdict.failure = decoded.failure;
        if (decoded.chunk) {
            verdict.silent = Silent(*decoded.chunk);
            Mix_FreeChunk(decoded.chunk);
        }
    });
    SayLinesLeftOut(left);
    return verdict;
}
