// The sounds of the data folder, synthesised as 16-bit mono PCM WAV files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "data/generator/files/Writers.h"

namespace varnel::demo {

namespace {

// One rate serves both for turning time into samples in Render and for the WAV header, so the two
// always agree.
constexpr int kRate = 22050;

// Writes the 44-byte PCM header, then the samples. The RIFF size leaves out the first 8 bytes,
// which gives 36 plus the data size. Every number is written little-endian byte by byte, whatever
// the host's byte order. For example, 1.6 s gives 35280 samples: 70560 data bytes and a RIFF size
// of 70596.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    auto u32 = [&](std::uint32_t v) { out.put(char(v & 0xFF)).put(char((v >> 8) & 0xFF)).put(char((v >> 16) & 0xFF)).put(char(v >> 24)); };
    auto u16 = [&](std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); };
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // block align
    u16(16);         // bits per sample
    out.write("data", 4);
    u32(data);
    // Casting to uint16 keeps the two's complement bit pattern, so negative samples are written
    // correctly.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
}

// Samples of `seconds` length from a function of time returning -1 .. 1.
std::vector<std::int16_t> Render(double seconds, const std::function<double(double)>& f) {
    // The sample count is truncated toward zero. For example, 1.6 s at 22050 Hz gives 35280
    // samples.
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = std::clamp(f(static_cast<double>(i) / kRate), -1.0, 1.0);
        // f's value is clamped first, so a sum of notes that goes beyond -1..1 is flattened rather
        // than wrapped around. Scaling by 30000 instead of 32767 keeps peaks below the int16
        // limit.
        s[i] = static_cast<std::int16_t>(std::lround(v * 30000));
    }
    return s;
}

double Tone(double t, double hz) { return std::sin(2 * std::numbers::pi * hz * t); }

// A decaying note starting at `start`.
double Note(double t, double start, double hz, double decay) {
    if (t < start) return 0;
    const double u = t - start;
    // The min term fades each note in over its first 2.5 ms (400 × 0.0025 = 1), so the note does
    // not start with a click. After that the exponential takes over: with decay 70, the click has
    // fallen to e^-4.2, about 1.5%, after its 0.06 s.
    return Tone(u, hz) * std::exp(-u * decay) * std::min(1.0, u * 400);
}

}  // namespace

void WriteSounds(const DemoContext& c) {
    WriteWav(c.path("sounds/click.wav"), Render(0.06, [](double t) { return Note(t, 0, 1800, 70) * 0.7; }));
    WriteWav(c.path("sounds/startup.wav"), Render(1.6, [](double t) {
                 // Four notes enter 0.18 s apart, each still sounding as the next begins. Their
                 // scaled sum can reach 1.2, which Render clamps.
                 return 0.3 * (Note(t, 0.0, 523.25, 2.5) + Note(t, 0.18, 659.25, 2.5) + Note(t, 0.36, 783.99, 2.2) +
                               Note(t, 0.54, 1046.5, 1.8));
             }));
    WriteWav(c.path("sounds/whoosh1.wav"), Render(0.5, [](double t) {
                 // A rising filtered sweep.
                 const double env = std::sin(std::numbers::pi * t / 0.5);
                 // The frequency argument grows with t, and Tone computes sin(2π·hz·t), so the
                 // pitch rises over the half second. The sine envelope is zero at both ends.
                 return 0.4 * env * Tone(t, 200 + 1600 * t * t) * (0.6 + 0.4 * Tone(t, 37));
             }));
    WriteWav(c.path("sounds/combkgnd.wav"), Render(4.0, [](double t) {
                 // A soft pad of two chords.
                 const bool second = t >= 2.0;
                 const double a = second ? 349.23 : 261.63, b = second ? 440.0 : 329.63, d = second ? 523.25 : 392.0;
                 // The envelope fades in and out over a third of a second around each chord's
                 // 2-second span. For example, at t = 2.1, fmod gives 0.1, and the first factor is
                 // 0.3.
                 const double env = std::min(1.0, std::fmod(t, 2.0) * 3) * std::min(1.0, (2.0 - std::fmod(t, 2.0)) * 3);
                 return 0.18 * env * (Tone(t, a) + Tone(t, b) + Tone(t, d));
             }));
    WriteWav(c.path("sounds/pelmora.wav"), Render(1.2, [](double t) {
                 return 0.35 * (Note(t, 0.0, 659.25, 3) + Note(t, 0.25, 587.33, 3) + Note(t, 0.5, 880.0, 2.4));
             }));
    // Integer division gives 1102 zero samples, which is 0.05 s of silence.
    WriteWav(c.path("sounds/null.wav"), std::vector<std::int16_t>(kRate / 20, 0));
}

}  // namespace varnel::demo
