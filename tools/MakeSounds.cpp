// Makes the default sounds, synthesised here so that they are the project's own:
// vantor_make_sounds <folder> [<source.cpp>] writes roll.wav (a snare roll over a soft drum beat, two seconds
// that loop without a seam) and fanfare.wav (a brass call, a held major chord, a cymbal). Both are mono, 48
// kHz, 16-bit, and kept well below full scale: they play forty times a night. Given a source file's name, it
// also writes the two as byte arrays for the program to carry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr double Pi = std::numbers::pi;

using Samples = std::vector<double>;

// The samples as a WAV file's bytes.
std::vector<unsigned char> WavBytes(const Samples& samples)
{
    std::vector<unsigned char> out;
    const auto u32 = [&out](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(v >> shift));
    };
    const auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    const auto text = [&out](const char* bytes) { out.insert(out.end(), bytes, bytes + std::strlen(bytes)); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    u32(36 + bytes);
    text("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(bytes);
    for (const double s : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

std::string AsString(const std::vector<unsigned char>& bytes) { return { bytes.begin(), bytes.end() }; }

// The program's own copy of the sounds: a C++ source with their bytes, compiled into it, so that a
// copy of the program carried into an event folder plays them with no folder beside it.
std::string BuiltInSource(const std::vector<unsigned char>& roll, const std::vector<unsigned char>& fanfare)
{
    std::string out = "// Made by vantor_make_sounds: the default roll and fanfare, as WAV files.\n"
                      "#include \"platform/BuiltInSounds.h\"\n\nnamespace {\n";
    const auto array = [&out](const char* name, const std::vector<unsigned char>& bytes) {
        out += "const unsigned char ";
        out += name;
        out += "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i) {
            out += i % 24 == 0 ? "\n" : "";
            out += std::to_string(bytes[i]) + ",";
        }
        out += "\n};\n";
    };
    array("Roll", roll);
    array("Fanfare", fanfare);
    out += "} // namespace\n\n"
           "std::span<const unsigned char> BuiltInSound(SoundRole role)\n{\n"
           "    if (role == SoundRoll)\n        return Roll;\n"
           "    if (role == SoundFanfare)\n        return Fanfare;\n"
           "    return {};\n}\n";
    return out;
}

// White noise through a band: a one-pole high-pass then a one-pole low-pass.
class CNoiseBand {
public:
    CNoiseBand(double low, double high, unsigned seed)
        : m_hp(std::exp(-2 * Pi * low / Rate))
        , m_lp(1 - std::exp(-2 * Pi * high / Rate))
        , m_random(seed)
    {
    }
    double Next()
    {
        const double white = m_dist(m_random);
        const double high = m_hp * (m_hpOut + white - m_lastIn);
        m_lastIn = white;
        m_hpOut = high;
        m_lpOut += m_lp * (high - m_lpOut);
        return m_lpOut;
    }

private:
    double m_hp, m_lp;
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_dist { -1.0, 1.0 };
    double m_lastIn = 0, m_hpOut = 0, m_lpOut = 0;
};

// A drum's body: a sine falling in pitch, decaying.
double Drum(double t, double f0, double f1, double decay)
{
    const double phase = 2 * Pi * (f1 * t + (f0 - f1) * (1 - std::exp(-t * 30)) / 30);
    return std::sin(phase) * std::exp(-t / decay);
}

// Two seconds at 120 beats a minute: a snare stroke every 1/24 of a second, accented on each
// eighth, over a soft bass drum on the beats. The loop's length is a whole number of strokes and
// every sound dies within it, so that it repeats without a seam.
Samples Roll()
{
    const int length = 2 * Rate;
    Samples out(static_cast<size_t>(length), 0.0);
    CNoiseBand snare(900, 7000, 7);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(0.85, 1.0);
    const int strokes = 48, stroke = length / strokes;
    Samples noise(static_cast<size_t>(length));
    for (double& n : noise)
        n = snare.Next();
    for (int k = 0; k < strokes; ++k) {
        const double accent = (k % 3 == 0 ? 1.0 : 0.62) * jitter(random);
        for (int i = 0; i < stroke * 2; ++i) {
            const int at = (k * stroke + i) % length;
            const double t = static_cast<double>(i) / Rate;
            const double body = 0.35 * std::sin(2 * Pi * 190 * t) * std::exp(-t / 0.02);
            out[static_cast<size_t>(at)]
                += accent * (noise[static_cast<size_t>(at)] * std::exp(-t / 0.028) + body) * 0.34;
        }
    }
    for (int beat = 0; beat < 4; ++beat) {
        for (int i = 0; i < Rate / 3; ++i) {
            const int at = (beat * Rate / 2 + i) % length;
            const double t = static_cast<double>(i) / Rate;
            out[static_cast<size_t>(at)] += (beat % 2 ? 0.28 : 0.36) * Drum(t, 120, 52, 0.09);
        }
    }
    return out;
}

// A brass voice: odd and even harmonics falling off, a quick swell, a little vibrato once held.
double Brass(double t, double f, double length)
{
    const double attack = std::min(1.0, t / 0.035),
                 release = std::clamp((length - t) / std::min(0.25, length * 0.3), 0.0, 1.0);
    const double vibrato = 1 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t / 0.4);
    const double bright = 0.55 + 0.45 * std::exp(-t * 3);
    double sum = 0;
    for (int n = 1; n <= 8; ++n)
        sum += std::sin(2 * Pi * f * n * vibrato * t) * std::pow(bright, n - 1) / n;
    return sum * attack * release * (0.8 + 0.2 * std::exp(-t * 2));
}

void AddNote(Samples& out, double start, double length, double f, double gain)
{
    const int from = static_cast<int>(start * Rate), count = static_cast<int>(length * Rate);
    for (int i = 0; i < count && from + i < static_cast<int>(out.size()); ++i)
        out[static_cast<size_t>(from + i)] += gain * Brass(static_cast<double>(i) / Rate, f, length);
}

// G4 C5 E5 in quick triplets, then the C major chord held, with a timpani roll and a cymbal.
Samples Fanfare()
{
    Samples out(static_cast<size_t>(4.2 * Rate), 0.0);
    const double G4 = 392.0, C5 = 523.25, E5 = 659.25, G5 = 783.99, C4 = 261.63;
    const double step = 0.13;
    AddNote(out, 0 * step, step * 0.9, G4, 0.2);
    AddNote(out, 1 * step, step * 0.9, C5, 0.2);
    AddNote(out, 2 * step, step * 0.9, E5, 0.2);
    AddNote(out, 3 * step, step * 1.6, G5, 0.2);
    AddNote(out, 5 * step, step * 0.9, E5, 0.19);
    const double held = 6 * step, holdFor = 2.6;
    for (const double f : { C4, G4, C5, E5, G5 })
        AddNote(out, held, holdFor, f, 0.085);
    AddNote(out, held, holdFor, 2 * C5, 0.05);
    // The timpani under the chord, and the cymbal crashing on it.
    for (int i = 0; i < Rate * 2; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const size_t at = static_cast<size_t>(held * Rate) + static_cast<size_t>(i);
        if (at < out.size())
            out[at] += 0.30 * Drum(t, 110, 65, 0.5);
    }
    CNoiseBand cymbal(4000, 14000, 3);
    for (size_t at = static_cast<size_t>(held * Rate); at < out.size(); ++at) {
        const double t = static_cast<double>(at) / Rate - held;
        out[at] += 0.20 * cymbal.Next() * std::exp(-t / 0.9) * std::min(1.0, t / 0.004);
    }
    // The last quarter second fades to nothing.
    const size_t fade = static_cast<size_t>(0.25 * Rate);
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return out;
}

// Peaks at `peak` of full scale.
Samples Normalised(Samples samples, double peak)
{
    double top = 0;
    for (const double s : samples)
        top = std::max(top, std::abs(s));
    if (top > 0)
        for (double& s : samples)
            s *= peak / top;
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vantor_make_sounds <folder> [<source.cpp>]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::filesystem::create_directories(dir);
    // The roll sits under the room's voices; the fanfare stands out over them.
    const std::vector<unsigned char> roll = WavBytes(Normalised(Roll(), 0.45));
    const std::vector<unsigned char> fanfare = WavBytes(Normalised(Fanfare(), 0.7));
    bool ok = WriteFile(dir + "roll.wav", AsString(roll));
    ok &= WriteFile(dir + "fanfare.wav", AsString(fanfare));
    if (argc == 3)
        ok &= WriteFile(argv[2], BuiltInSource(roll, fanfare));
    if (!ok)
        std::fprintf(stderr, "vantor_make_sounds: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
